// Decoration that spins about one local axis by a fixed number of degrees each frame, so the
// spin rate follows the frame rate. Spinners stand still while the game is paused or slowed.
#pragma once

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

class Spinner : public Behaviour {
  public:
    bool Left = true;    // spin in the positive direction
    bool right = false;  // spin in the negative direction, when not Left
    float Value = 5.0f;  // degrees per frame
    Vector3 angle;       // current local Euler angles

    void Awake() override;
    void Update() override;

  protected:
    explicit Spinner(int axis, float degreesPerFrame) : Value(degreesPerFrame), axis_(axis) {}
    template <class T>
    static void describeSpinner(Fields<T>& f) {
        f.field("Left", &Spinner::Left)
            .field("right", &Spinner::right)
            .field("Value", &Spinner::Value);
    }

  private:
    int axis_;  // 0 x, 1 y, 2 z
};

class Rotate_OBJ_X final : public Spinner {
  public:
    BL_TYPE(Rotate_OBJ_X)
    Rotate_OBJ_X() : Spinner(0, 5.0f) {}
    static void describe(Fields<Rotate_OBJ_X>& f) { describeSpinner(f); }
};

class Rotate_OBJ_Y final : public Spinner {
  public:
    BL_TYPE(Rotate_OBJ_Y)
    Rotate_OBJ_Y() : Spinner(1, 5.0f) {}
    static void describe(Fields<Rotate_OBJ_Y>& f) { describeSpinner(f); }
};

class Rotate_OBJ_Z final : public Spinner {
  public:
    BL_TYPE(Rotate_OBJ_Z)
    Rotate_OBJ_Z() : Spinner(2, 4.0f) {}
    static void describe(Fields<Rotate_OBJ_Z>& f) { describeSpinner(f); }
};

}  // namespace bl
