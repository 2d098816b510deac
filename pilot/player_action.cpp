/*
 * Carries out player actions: input goes into the scripted queue, while a click is resolved from
 * its path to a Button and pressed at once. Only a click can fail, and `error` is written only
 * then.
 */
#include "pilot/player_action.h"

#include "platform/ui.h"
#include "runtime/core/world.h"
#include "runtime/input/scripted/scripted_input.h"

namespace bl {

namespace {

// The object at a root-first path "Canvas/Home_Screen/Play_Button", active or not.
GameObject* objectAtPath(World& world, const std::string& path) {
    const std::size_t slash = path.find('/');
    const std::string root = path.substr(0, slash);
    for (const auto& o : world.objects()) {
        // Several roots may share a name, so a path not found under one is tried under the next.
        if (o->name != root || o->transform().parent()) continue;
        if (slash == std::string::npos) return o.get();
        if (Transform* t = o->transform().find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

}  // namespace

bool performAction(World& world, ScriptedInput& input, const PlayerAction& action,
                   std::string& error) {
    if (action.kind == PlayerAction::Kind::Input) {
        input.queue(action.event, action.samplesAhead);
        return true;
    }
    GameObject* o = objectAtPath(world, action.button);
    Button* b = o ? o->getComponent<Button>() : nullptr;
    if (!b || !b->click()) {
        error = "no active, interactable button at \"" + action.button + "\"";
        return false;
    }
    return true;
}

}  // namespace bl
