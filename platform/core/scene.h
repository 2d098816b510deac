// Creating, finding and destroying objects, named templates, and scene loading. Destroys and
// scene loads take effect at the end of the frame; creations exist at once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"

namespace bl {

class Prefab;  // a validated template from assets/prefabs, built by the runtime's loader

namespace detail {
World& currentWorld();
void forEachLiveComponent(void (*visit)(Component&, void*), void* context);
// The first component of an active object, in scene order, that passes `test`.
Component* firstLiveComponent(bool (*test)(Component&));
}  // namespace detail

class Resources {
  public:
    // The named template, or null when the catalogue has none by that name.
    static const Prefab* Load(std::string_view name);
};

GameObject& Instantiate(const Prefab& prefab);
GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
GameObject& Instantiate(const Prefab& prefab, Transform& parent);
GameObject& CreateGameObject(std::string_view name, Transform* parent = nullptr);

void Destroy(GameObject& object);
void Destroy(GameObject& object, float delaySeconds);
void Destroy(Component& component);
void DontDestroyOnLoad(GameObject& object);

// Active objects only, in scene order.
template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    detail::forEachLiveComponent(
        [](Component& c, void* ctx) {
            if (auto* t = detail::componentAs<T>(&c))
                static_cast<std::vector<T*>*>(ctx)->push_back(t);
        },
        &out);
    return out;
}
template <class T>
T* FindObjectOfType() {
    Component* first = detail::firstLiveComponent(
        [](Component& c) { return detail::componentAs<T>(&c) != nullptr; });
    return first ? detail::componentAs<T>(first) : nullptr;
}
// First active object with this name.
GameObject* FindGameObject(std::string_view name);

class SceneManager {
  public:
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    static std::string activeSceneName();
    static int activeSceneBuildIndex();
};

}  // namespace bl
