// Where the window puts the screen widgets. Scene files give widgets no rectangles, so the
// window lays them out by one rule a designer can predict from the object tree:
//
// - Every root object that holds a widget (Text, Image, RawImage, Button, Slider) somewhere
//   below it is a canvas covering the screen's canvas area (canvasArea); canvases overlay each
//   other in scene order.
// - The canvas area is the whole screen up to a width of 3/4 of its height; a wider window
//   (a desktop's) gets a centred column of that width, so widgets keep the shapes they have on
//   a phone held upright instead of stretching with the window.
// - Under an object, each active child that holds a widget is either a leaf (a widget object
//   with no widget-holding child of its own) or a group (anything else).
// - A group covers its parent's area: the whole area for an object without a widget (a plain
//   container such as a screen or a dialog root), or inset by 5% of its shorter side for a
//   widget object (a panel with a background, whose children sit on it).
// - The leaves under one parent are rows of equal height, stacked top to bottom in scene order
//   and centred vertically in the parent's area: each row is the area's height divided by the
//   number of leaves, but at most a tenth of the screen's height; a widget takes 80% of its
//   row's width and height, centred.
// - A grid (a plain container whose more than five widget children are all picture buttons,
//   such as a shop's item cells) takes one row per five cells among its siblings' rows and
//   shows its cells as squares, five to a row.
// - A widget with an enabled FlyTo moves, with everything on it, from its place towards its
//   target's as the flight goes (see platform/ui.h); with its target not on screen, up and out
//   over the canvas's top edge. It draws over everything, dialogs included.
// - Among rows, a group with a widget of its own is a block of rows, one per widget child.
// - Dialogs (see UiElement::panel) and everything on them draw over the widgets that follow
//   them in the tree, so an open dialog is never covered by its screen's later buttons.
// - An object with an enabled ScreenRect takes exactly that part of its parent's area instead
//   (its children share it with no inset) and is not one of the rows.
// - Drawing follows scene order, depth first, so later objects draw over earlier ones.
// - An image turned about z (its local rotation) is drawn turned about the
//   bottom centre of its rectangle; the rectangle itself, and where it takes presses, do not move.
// - Text is drawn centred in its rectangle, scaled to fit it; an Image's fill amount shows as
//   the part of its width filled from the left, over a dim track of the whole; a Slider
//   shows its value the same way.
// - An image or raw image draws its texture's picture (see texture_cache.h) tinted by its
//   colour. A button shows its word and icon (see buttonLabel) on its face; a face whose
//   picture is a switch ("Switch_On"/"Switch_Off") is a settings row: icon and word on the
//   left, the switch on the right.
//
// Presses go to the topmost image, raw image, button or slider under the pointer (text lets
// presses through); see ui_pointer.h.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"

namespace bl {

class World;
class GameObject;

struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;  // pixels, origin at the bottom left
    bool contains(Vector2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

enum class UiKind { Image, RawImage, Button, Slider, Text };

struct UiElement {
    GameObject* object = nullptr;
    UiKind kind = UiKind::Image;
    UiRect rect;
    Color color;
    float fill = 1.0f;  // images and sliders: the filled share of the width
    std::string text;   // text only
    bool takesPresses = false;
    std::string picture;  // image and raw image: the texture's name, empty for none
    // A button's own face: an image, raw image or bare button of an object with a Button.
    bool button = false;
    // A dialog's card: an object placed with a ScreenRect that holds widgets and a button,
    // smaller than the canvas and in no other dialog. One without a widget of its own gets a card
    // as well, so every dialog has a panel behind its widgets; the card takes the presses that miss
    // them.
    bool panel = false;
    // What a button face shows besides its picture when no text under it says anything (see
    // buttonLabel): its caption and an icon's texture name.
    std::string label;
    std::string icon;
    // Images: the object's own turn about the screen's normal, degrees
    // counter-clockwise, about the rectangle's bottom centre (a needle swings on its foot).
    float angle = 0.0f;
};

// A button's word and icon: the word is its caption, written in the scene data (never made from
// the object's name, which is the designer's handle, not the player's word); the icon is the
// picture of the first part of the name between underscores that names one (play, shop,
// setting, sound, music, vibrate, rate, share, pause, close, home, resume). Both empty when
// text under the button already labels it.
void buttonLabel(const GameObject& button, std::string& label, std::string& icon);

// The part of a width x height screen the canvases cover.
UiRect canvasArea(int width, int height);

// Every drawn widget of the world's active objects, in drawing order, for a screen of
// width x height pixels.
std::vector<UiElement> layoutUi(const World& world, int width, int height);

// The topmost element that takes presses at `p`, or null.
const UiElement* hitTest(const std::vector<UiElement>& elements, Vector2 p);

}  // namespace bl
