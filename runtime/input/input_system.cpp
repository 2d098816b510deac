#include "runtime/input/input_system.h"

#include <algorithm>

#include "platform/camera.h"

namespace bl {

namespace {
constexpr std::size_t kEventsRoom = 32;
// Live systems, oldest first. A plain stack of "previous" pointers would hand the statics a
// dead system when two are destroyed out of creation order.
std::vector<InputSystem*>& liveSystems() {
    static std::vector<InputSystem*> live;
    return live;
}

void deliver(GameObject* target, void (Behaviour::*callback)()) {
    if (!target || !target->activeInHierarchy()) return;
    // Index walk: a handler may add components to its own object.
    for (std::size_t i = 0; i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        if (!c->isBehaviour()) continue;
        auto& b = static_cast<Behaviour&>(*c);
        if (b.started() && b.isActiveAndEnabled()) (b.*callback)();
    }
}
}  // namespace

InputSystem::InputSystem() {
    events_.reserve(kEventsRoom);  // a frame's events, so the first swipe takes no heap
    liveSystems().push_back(this);
    installInputFrame(&frame_);
}

InputSystem::~InputSystem() {
    auto& live = liveSystems();
    std::erase(live, this);
    if (installedInputFrame() == &frame_)
        installInputFrame(live.empty() ? nullptr : &live.back()->frame_);
}

void InputSystem::sampleInput() {
    const bool wasHeld = frame_.held(0);
    World* world = World::current();
    frame_.begin(world ? world->frameCount() : 0);
    events_.clear();
    if (backend_) backend_->poll(events_);
    for (const InputEvent& e : events_) frame_.apply(e);

    const bool pressed = frame_.pressed(0);
    const bool released = frame_.released(0);
    if (wasHeld && released) {
        // The press that was running ended in this sample (a new one may follow it).
        deliver(pressTarget_.get(), &Behaviour::OnMouseUp);
        pressTarget_.reset();
    }
    if (pressed) {
        pickPressTarget();
        deliver(pressTarget_.get(), &Behaviour::OnMouseDown);
        if (!frame_.held(0)) {  // down and up within this one sample
            deliver(pressTarget_.get(), &Behaviour::OnMouseUp);
            pressTarget_.reset();
        }
    } else if (wasHeld && frame_.held(0)) {
        deliver(pressTarget_.get(), &Behaviour::OnMouseDrag);
    }
}

void InputSystem::pickPressTarget() {
    pressTarget_.reset();
    Camera* camera = Camera::main();
    if (!picker_ || !camera) return;
    const Vector2 p = frame_.pressPosition(0);
    const float depth = camera->farClipPlane - camera->nearClipPlane;
    pressTarget_ =
        Ref<GameObject>(picker_->pick(camera->ScreenPointToRay({p.x, p.y, 0.0f}), depth));
}

}  // namespace bl
