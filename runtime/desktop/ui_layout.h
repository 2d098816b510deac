// Where the window puts the screen widgets. Scene files give widgets no rectangles, so the
// window lays them out by one rule a designer can predict from the object tree:
//
// - Every root object that holds a widget (Text, Image, RawImage, Button, Slider) somewhere
//   below it is a canvas covering the whole screen; canvases overlay each other in scene order.
// - Under an object, each active child that holds a widget is either a leaf (a widget object
//   with no widget-holding child of its own) or a group (anything else).
// - A group covers its parent's area: the whole area for an object without a widget (a plain
//   container such as a screen or a dialog root), or inset by 5% of its shorter side for a
//   widget object (a panel with a background, whose children sit on it).
// - The leaves under one parent are rows of equal height, stacked top to bottom in scene order
//   and centred vertically in the parent's area: each row is the area's height divided by the
//   number of leaves, but at most a tenth of the screen's height; a widget takes 80% of its
//   row's width and height, centred.
// - An object with an enabled ScreenRect takes exactly that part of its parent's area instead
//   (its children share it with no inset) and is not one of the rows.
// - Drawing follows scene order, depth first, so later objects draw over earlier ones.
// - Text is drawn centred in its rectangle, scaled to fit it; an Image's fill amount shows as
//   the part of its width filled from the left; a Slider shows its value the same way.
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
};

// Every drawn widget of the world's active objects, in drawing order, for a screen of
// width x height pixels.
std::vector<UiElement> layoutUi(const World& world, int width, int height);

// The topmost element that takes presses at `p`, or null.
const UiElement* hitTest(const std::vector<UiElement>& elements, Vector2 p);

}  // namespace bl
