/*
 * Turns the primary pointer's state into slider values and button clicks, once per input sample. A
 * press fills pressed_ and sliding_ and the release empties them, so they carry the press from one
 * sample to the next. Press, slide and release are handled in that order, so a tap that starts and
 * ends within one sample still clicks.
 */
#include "runtime/input/ui_pointer.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "runtime/ui/ui_layout.h"

namespace bl {

namespace {

Button* owningButton(GameObject* g) {
    for (Transform* t = g ? &g->transform() : nullptr; t; t = t->parent())
        if (Button* b = t->gameObject().getComponent<Button>()) return b;
    return nullptr;
}

void slideTo(Slider& s, const UiRect& r, float x) {
    if (!s.interactable || !s.isActiveAndEnabled() || r.w <= 0.0f) return;
    // Clamped, so dragging past an end holds the limit: x = 150 on a slider from 100 to 300 gives
    // 0.25.
    const float t = std::clamp((x - r.x) / r.w, 0.0f, 1.0f);
    s.setValue(s.minValue + (s.maxValue - s.minValue) * t);
}

}  // namespace

void UiPointer::sampleInput() {
    const bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
    const bool held = Input::GetMouseButton(0);
    if (!down && !up && !(held && sliding_)) return;
    World* world = World::current();
    if (!world) return;
    const Vector3 m = Input::mousePosition();
    const Vector2 p{m.x, m.y};
    const std::vector<UiElement> elements = layoutUi(*world, Screen::width(), Screen::height());
    const UiElement* hit = hitTest(elements, p);

    if (down) {
        pressed_ = hit ? owningButton(hit->object) : nullptr;
        sliding_ = hit ? hit->object->getComponent<Slider>() : nullptr;
    }
    if (sliding_ && (down || held || up)) {
        for (const UiElement& e : elements)
            if (e.object == &sliding_->gameObject() && e.kind == UiKind::Slider) {
                slideTo(*sliding_, e.rect, p.x);
                break;
            }
    }
    if (up) {
        sliding_.reset();
        Button* target = pressed_.get();
        // Cleared before click(), so whatever the click runs finds no press pending.
        pressed_.reset();
        if (target && hit && owningButton(hit->object) == target) target->click();
    }
}

}  // namespace bl
