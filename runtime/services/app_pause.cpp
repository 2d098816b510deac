#include "runtime/services/app_pause.h"

#include <vector>

#include "platform/core/scene.h"

namespace bl {

void sendApplicationPause(bool paused) {
    // Collected first: a handler may create or destroy objects while the others wait.
    std::vector<Ref<Behaviour>> listeners;
    detail::forEachLiveComponent(
        [](Component& c, void* out) {
            if (c.isBehaviour())
                static_cast<std::vector<Ref<Behaviour>>*>(out)->emplace_back(
                    static_cast<Behaviour*>(&c));
        },
        &listeners);
    for (const Ref<Behaviour>& b : listeners)
        if (b && b->isActiveAndEnabled()) b->OnApplicationPause(paused);
}

}  // namespace bl
