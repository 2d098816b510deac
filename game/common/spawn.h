// Spawning the effect templates code asks for by name. A template missing from the build is
// logged and skipped: an absent sparkle must never stop a level.
#pragma once

#include <string>
#include <string_view>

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

}  // namespace bl
