// Input for a world with no window: a scripted backend feeding an input system that is added
// to the world for the rig's lifetime. Tests and the headless front end drive `script`; a
// picker (the physics raycast, or a test's own) turns presses into OnMouseDown/Drag/Up.
#pragma once

#include "runtime/core/world.h"
#include "runtime/input/input_system.h"
#include "runtime/input/scripted/scripted_input.h"

namespace bl {

struct HeadlessInput {
    explicit HeadlessInput(World& w, PointerPicker* picker = nullptr) : world(w) {
        system.setBackend(&script);
        system.setPicker(picker);
        world.addSystem(&system);
    }
    ~HeadlessInput() { world.removeSystem(&system); }
    HeadlessInput(const HeadlessInput&) = delete;
    HeadlessInput& operator=(const HeadlessInput&) = delete;

    World& world;
    ScriptedInput script;
    InputSystem system;
};

}  // namespace bl
