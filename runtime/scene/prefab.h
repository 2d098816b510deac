// A named template from assets/prefabs: a validated plan that Instantiate builds as a live copy.
// Prefabs belong to the scene source that read them and live as long as it does. A prefab is
// known by name before its file is read (so fields may name it, itself included); the source
// hands out only prefabs whose plan was read and found sound.
#pragma once

#include <string>

#include "runtime/scene/scene_plan.h"

namespace bl {

class JsonSceneSource;

class Prefab {
  public:
    Prefab(std::string name, const JsonSceneSource* owner)
        : name_(std::move(name)), owner_(owner) {}
    const std::string& name() const { return name_; }
    const scene::ScenePlan& plan() const { return plan_; }
    const JsonSceneSource* owner() const { return owner_; }
    bool ready() const { return ready_; }

  private:
    friend class JsonSceneSource;
    std::string name_;
    scene::ScenePlan plan_;
    const JsonSceneSource* owner_;
    bool ready_ = false;
};

}  // namespace bl
