#include "game/runner/left_right_swipe_manage.h"

#include "game/runner/swipe_input.h"
#include "platform/input.h"

namespace bl {

namespace {
constexpr float kShortestSwipe = 0.00001f;
}  // namespace

void Left_Right_Swipe_Manage::Swipe() {
    // On a keyboard the left and right keys are the swipes.
    if (Input::GetKeyDown(KeyCode::LeftArrow) && SwipeInput::Instance)
        SwipeInput::Instance->BT_LEFT_Swipe();
    if (Input::GetKeyDown(KeyCode::RightArrow) && SwipeInput::Instance)
        SwipeInput::Instance->BT_Right_Swipe();
    if (Input::GetMouseButtonDown(0)) {
        const Vector3 p = Input::mousePosition();
        firstPressPos = {p.x, p.y};
    }
    if (!Input::GetMouseButtonUp(0)) return;
    const Vector3 p = Input::mousePosition();
    secondPressPos = {p.x, p.y};
    currentSwipe = secondPressPos - firstPressPos;
    const float length = currentSwipe.magnitude();
    currentSwipe = length > kShortestSwipe ? currentSwipe * (1.0f / length) : Vector2{};
    if (currentSwipe.x < 0.0f && currentSwipe.y > -1.0f && SwipeInput::Instance)
        SwipeInput::Instance->BT_LEFT_Swipe();
    if (currentSwipe.x > 0.0f && currentSwipe.y > -1.0f && SwipeInput::Instance)
        SwipeInput::Instance->BT_Right_Swipe();
}

// The press positions are the manager's own working state; a scene sets nothing here.
void Left_Right_Swipe_Manage::describe(Fields<Left_Right_Swipe_Manage>& f) {
    f.method("Swipe", &Left_Right_Swipe_Manage::Swipe);
}

}  // namespace bl
