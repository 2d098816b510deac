/*
 * Turns the object tree into a flat list of widget rectangles in drawing order, and finds which of
 * them a press lands on. layoutUi starts at the root objects; from there Layout recurses, with
 * place and placeExactly emitting an object's own widgets before children divides the remaining
 * area. Parents therefore come before their children in the list and are drawn beneath them.
 * hitTest reads the same list backwards, so what is drawn last is pressed first.
 */
#include "runtime/desktop/ui_layout.h"

#include <algorithm>
#include <optional>

#include "platform/ui.h"
#include "runtime/core/world.h"

namespace bl {

namespace {

constexpr float kPanelInset = 0.05f;
constexpr float kMaxRowShare = 0.1f;
constexpr float kWidgetShare = 0.8f;

bool isWidget(const Component& c) {
    return dynamic_cast<const Text*>(&c) || dynamic_cast<const Image*>(&c) ||
           dynamic_cast<const RawImage*>(&c) || dynamic_cast<const Button*>(&c) ||
           dynamic_cast<const Slider*>(&c);
}

bool hasWidget(const GameObject& g) {
    for (const auto& c : g.components())
        if (isWidget(*c)) return true;
    return false;
}

// An inactive object hides its whole subtree here, so it neither takes a row nor turns its parent
// into a group.
bool holdsWidget(const GameObject& g) {
    if (!g.activeInHierarchy()) return false;
    if (hasWidget(g)) return true;
    const Transform& t = g.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (holdsWidget(t.child(i).gameObject())) return true;
    return false;
}

// The part of `area` a designer gave the object, if it has an enabled ScreenRect.
std::optional<UiRect> placedRect(const GameObject& g, const UiRect& area) {
    const auto* r = g.getComponent<ScreenRect>();
    if (!r || !r->enabled()) return std::nullopt;
    // The rectangle's edges are shares of the area: xMin 0.25 and xMax 0.75 in an area 400 wide
    // starting at 0 give x = 100 and w = 200.
    return UiRect{area.x + area.w * r->xMin, area.y + area.h * r->yMin, area.w * (r->xMax - r->xMin),
                  area.h * (r->yMax - r->yMin)};
}

// Does not look at whether the object itself is active; the callers here test holdsWidget first.
bool isLeaf(const GameObject& g) {
    if (!hasWidget(g)) return false;
    const Transform& t = g.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (holdsWidget(t.child(i).gameObject())) return false;
    return true;
}

struct Layout {
    std::vector<UiElement>& out;
    float screenHeight;

    // Adds one element per enabled widget component, in component order and all with the same
    // rectangle, so a text listed after an image on one object is drawn over it.
    void emit(GameObject& g, const UiRect& r) {
        for (const auto& c : g.components()) {
            const auto* b = dynamic_cast<const Behaviour*>(c.get());
            if (!b || !b->enabled()) continue;
            UiElement e;
            e.object = &g;
            e.rect = r;
            if (auto* text = dynamic_cast<const Text*>(b)) {
                e.kind = UiKind::Text;
                e.color = text->color;
                e.text = text->text;
            } else if (auto* image = dynamic_cast<const Image*>(b)) {
                e.kind = UiKind::Image;
                e.color = image->color;
                e.fill = image->fillAmount();
                e.takesPresses = true;
            } else if (auto* raw = dynamic_cast<const RawImage*>(b)) {
                e.kind = UiKind::RawImage;
                e.color = raw->color;
                e.takesPresses = true;
            } else if (dynamic_cast<const Button*>(b)) {
                // A button draws through its image when it has one; alone it is a plain key.
                const auto* image = g.getComponent<Image>();
                const auto* raw = g.getComponent<RawImage>();
                // The image already draws the key and takes its presses for this same object, so a
                // second element would only cover it.
                if ((image && image->enabled()) || (raw && raw->enabled())) continue;
                e.kind = UiKind::Button;
                e.color = {0.85f, 0.85f, 0.85f, 1.0f};
                e.takesPresses = true;
            } else if (auto* slider = dynamic_cast<const Slider*>(b)) {
                e.kind = UiKind::Slider;
                e.color = {0.3f, 0.6f, 1.0f, 1.0f};
                const float span = slider->maxValue - slider->minValue;
                // With a range of 0 to 10, a value of 4 fills 0.4 of the width. An empty range
                // gives 0 instead of a division by zero.
                e.fill = span != 0.0f ? std::clamp((slider->value() - slider->minValue) / span, 0.0f, 1.0f)
                                      : 0.0f;
                e.takesPresses = true;
            } else {
                continue;
            }
            out.push_back(std::move(e));
        }
    }

    void children(GameObject& g, const UiRect& area) {
        const Transform& t = g.transform();
        int leaves = 0;
        for (std::size_t i = 0; i < t.childCount(); ++i) {
            GameObject& c = t.child(i).gameObject();
            // This must count exactly the children that reach the row branch below, or the rows
            // would not be centred.
            if (holdsWidget(c) && isLeaf(c) && !placedRect(c, area)) ++leaves;
        }
        // Three leaves in an area 960 high on a screen of the same height get rows of min(320, 96)
        // = 96. The block is then 288 high, top is 480 + 144 = 624, and the first row starts at y
        // = 528. The check for zero leaves avoids a division by zero.
        const float rowH = leaves > 0 ? std::min(area.h / static_cast<float>(leaves), screenHeight * kMaxRowShare)
                                      : 0.0f;
        const float top = area.y + area.h * 0.5f + rowH * static_cast<float>(leaves) * 0.5f;
        int row = 0;
        for (std::size_t i = 0; i < t.childCount(); ++i) {
            GameObject& c = t.child(i).gameObject();
            if (!holdsWidget(c)) continue;
            if (const auto placed = placedRect(c, area)) {
                placeExactly(c, *placed);
            } else if (isLeaf(c)) {
                // The origin is at the bottom, so rows step downwards from top and y is the lower
                // edge of the row.
                const float y = top - rowH * static_cast<float>(row + 1);
                ++row;
                const float w = area.w * kWidgetShare, h = rowH * kWidgetShare;
                emit(c, {area.x + (area.w - w) * 0.5f, y + (rowH - h) * 0.5f, w, h});
            } else {
                // A group overlays the parent's whole area and uses up no row, so it can overlap
                // the leaves beside it.
                place(c, area);
            }
        }
    }

    // A designer's rectangle: the object fills it and its children share it, with no inset.
    void placeExactly(GameObject& g, const UiRect& rect) {
        emit(g, rect);
        children(g, rect);
    }

    // A group: it covers `area`, inset when it draws a background of its own.
    void place(GameObject& g, const UiRect& area) {
        UiRect inner = area;
        if (hasWidget(g)) {
            emit(g, area);
            // The shorter side sets the same margin on all four edges: a 400 x 200 panel is inset
            // by 10, which leaves 380 x 180.
            const float m = kPanelInset * std::min(area.w, area.h);
            inner = {area.x + m, area.y + m, area.w - 2 * m, area.h - 2 * m};
        }
        children(g, inner);
    }
};

}  // namespace

std::vector<UiElement> layoutUi(const World& world, int width, int height) {
    std::vector<UiElement> out;
    Layout layout{out, static_cast<float>(height)};
    const UiRect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    for (const auto& object : world.objects()) {
        // Objects with a parent are reached through their root; laying them out here too would
        // draw them twice.
        if (object->transform().parent() || !holdsWidget(*object)) continue;
        if (const auto placed = placedRect(*object, screen)) layout.placeExactly(*object, *placed);
        else if (isLeaf(*object)) layout.emit(*object, screen);
        else layout.place(*object, screen);
    }
    return out;
}

const UiElement* hitTest(const std::vector<UiElement>& elements, Vector2 p) {
    // The result points into `elements`, so it is valid only while that vector is alive and
    // unchanged.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (it->takesPresses && it->rect.contains(p)) return &*it;
    return nullptr;
}

}  // namespace bl
