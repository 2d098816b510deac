// Spawning the effect templates code asks for by name. A template missing from the build is
// logged and skipped: an absent sparkle must never stop a level.
#pragma once

#include <string>
#include <string_view>

#include "game/common/vocabulary.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace bl {

inline GameObject* spawnTemplate(std::string_view name, Vector3 position, Quaternion rotation) {
    const Prefab* prefab = Resources::Load(name);
    if (!prefab) {
        Debug::Log("no template named " + std::string(name) + " to spawn");
        return nullptr;
    }
    return &Instantiate(*prefab, position, rotation);
}

// Reads every effect template before the run starts, so the first shard or sparkle of a level
// does not read and check a file in the middle of play. A refused one is logged here as well
// as at each spawn; a missing one stays quiet until something wants it.
inline void preloadTemplates() {
    for (std::string_view name : templates::all) (void)Resources::Load(name);
}

}  // namespace bl
