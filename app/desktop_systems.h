// The window front end's systems, shared by the desktop window and the browser page: they join
// the world in frame order after the run set-up's physics (input, widget presses, then the
// picture) and leave before the world goes.
#pragma once

#include "platform/camera.h"
#include "platform/ui.h"
#include "runtime/core/world.h"
#include "runtime/desktop/desktop_view.h"
#include "runtime/desktop/desktop_window.h"
#include "runtime/input/input_system.h"
#include "runtime/input/physics_picker.h"
#include "runtime/input/scripted/scripted_input.h"
#include "runtime/input/sdl/sdl_input.h"
#include "runtime/input/ui_pointer.h"
#include "runtime/physics/physics_world.h"

namespace bl {

struct DesktopSystems {
    World& world;
    SdlInput input;
    ScriptedInput scripted;  // the autopilot's hands, when it plays
    InputSystem inputSystem;
    UiPointer uiPointer;
    DesktopView& view;

    DesktopSystems(World& w, PhysicsPicker& picker, DesktopView& v, bool autopilot)
        : world(w), view(v) {
        if (autopilot)
            inputSystem.setBackend(&scripted);
        else
            inputSystem.setBackend(&input);
        inputSystem.setPicker(&picker);
        world.addSystem(&inputSystem);
        world.addSystem(&uiPointer);
        world.addSystem(&view);
    }
    ~DesktopSystems() {
        world.removeSystem(&view);
        world.removeSystem(&uiPointer);
        world.removeSystem(&inputSystem);
    }
    DesktopSystems(const DesktopSystems&) = delete;
    DesktopSystems& operator=(const DesktopSystems&) = delete;
};

// A window shrunk to nothing keeps the last real size for the game and draws nothing.
inline void fitScreen(const DesktopWindow& window, SdlInput& input, DesktopView& view) {
    const int w = window.drawableWidth(), h = window.drawableHeight();
    const bool drawable = w > 0 && h > 0;
    if (drawable) Screen::setSize(w, h);
    view.setDrawing(drawable);
    input.setSizes(window.windowWidth(), window.windowHeight(), w, h);
}

}  // namespace bl
