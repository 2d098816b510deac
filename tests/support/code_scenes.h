// A scene source defined in code: each scene is a function that builds its objects. Lets
// runtime and game tests exercise deferred loads without scene files.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/world.h"

namespace bl::test {

class CodeScenes final : public SceneSource {
  public:
    using Builder = std::function<void(World&)>;
    std::vector<std::pair<std::string, Builder>> scenes;
    std::vector<std::string> loads;  // every scene built, in order

    void add(std::string name, Builder b) { scenes.emplace_back(std::move(name), std::move(b)); }
    int sceneCount() const override { return static_cast<int>(scenes.size()); }
    std::string sceneName(int i) const override {
        return i >= 0 && i < sceneCount() ? scenes[static_cast<std::size_t>(i)].first
                                          : std::string();
    }
    int buildIndexOf(const std::string& n) const override {
        for (int i = 0; i < sceneCount(); ++i)
            if (scenes[static_cast<std::size_t>(i)].first == n) return i;
        return -1;
    }
    std::unique_ptr<PreparedScene> prepare(const std::string& n, std::string& error) override {
        const int i = buildIndexOf(n);
        if (i < 0) {
            error = "no scene " + n;
            return nullptr;
        }
        struct Built final : PreparedScene {
            CodeScenes* owner;
            std::string name;
            Builder builder;
            void build(World& w) override {
                owner->loads.push_back(name);
                builder(w);
            }
        };
        auto b = std::make_unique<Built>();
        b->owner = this;
        b->name = n;
        b->builder = scenes[static_cast<std::size_t>(i)].second;
        return b;
    }
};

}  // namespace bl::test
