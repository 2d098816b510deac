// The input system: at the frame's input sample point (after the fixed steps, before Update)
// it drains the backend into the frame state the Input statics read, and tells the behaviours
// of the object under a press about it.
//
// Design note. The object a press goes to is chosen once, when the primary button goes down:
// the picker is asked about the ray from the main camera through the press position. That
// object's started, enabled behaviours get OnMouseDown in the press frame, OnMouseDrag in every
// later frame the button is still held, wherever the pointer has moved, and OnMouseUp in the
// release frame. A press and release inside one sample give Down then Up; a release and a new
// press inside one sample end the old press before the new one begins. All of it happens at the
// sample point, so it comes before Update like the rest of the input. The target is held as a
// Ref: an object destroyed mid-press simply hears nothing more.
//
// The system does not add itself to a world: the front end calls world.addSystem(&input) and
// removes it before destroying it.
#pragma once

#include <vector>

#include "runtime/core/world.h"
#include "runtime/input/input_events.h"
#include "runtime/input/input_frame.h"
#include "runtime/input/pointer_picker.h"

namespace bl {

class InputSystem final : public WorldSystem {
  public:
    // The newest live input system is the one the Input statics read; when it is destroyed,
    // the newest one still alive takes over (none: everything reads idle).
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Neither is owned; null turns input off, or picking off.
    void setBackend(InputBackend* backend) { backend_ = backend; }
    void setPicker(PointerPicker* picker) { picker_ = picker; }

    void sampleInput() override;

    const InputFrame& frame() const { return frame_; }
    // The object the current press began over, or null.
    GameObject* pressTarget() const { return pressTarget_.get(); }

  private:
    void pickPressTarget();

    InputFrame frame_;
    InputBackend* backend_ = nullptr;
    PointerPicker* picker_ = nullptr;
    std::vector<InputEvent> events_;
    Ref<GameObject> pressTarget_;
};

}  // namespace bl
