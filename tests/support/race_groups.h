// Red/green obstacle groups for game tests, built the way the scene loader builds them: the
// designer's values are in place before the group wakes, so it records its scene colour.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/obstacles/obstacle.h"
#include "game/obstacles/obstacle_system.h"
#include "platform/rendering.h"
#include "runtime/core/world.h"

namespace bl::test {

// Remembers every state it is told, so a test can see when (and whether) a group told it.
class ToldObstacle final : public Obstacle {
  public:
    std::vector<bool> told;
    void ChangeState(bool isRed) override { told.push_back(isRed); }
};

// The four colours a group can paint, plus the look its parts have in the scene.
struct GroupPaints {
    Material sceneLook, red, green, red2, green2;
    GroupPaints() {
        sceneLook.name = "SceneLook";
        red.name = "Red";
        green.name = "Green";
        red2.name = "Red2";
        green2.name = "Green2";
    }
};

struct GroupRig {
    GameObject* object = nullptr;
    ObstacleSystem* system = nullptr;
    MeshRenderer* part = nullptr;   // in `body`
    MeshRenderer* part2 = nullptr;  // in `body_2`

    const std::string& partLook() const { return part->material()->name; }
    const std::string& part2Look() const { return part2->material()->name; }
};

// A group told `obstacle`; `paints` null leaves every material unset. The group is enabled
// (and its reset begins) when this returns.
inline GroupRig buildGroup(World& w, bool startRed, Obstacle& obstacle, GroupPaints* paints,
                           const std::string& name = "Group") {
    GroupRig g;
    g.object = &w.createObject(name, nullptr, false);
    GameObject& p1 = w.createObject(name + "Part", &g.object->transform(), false);
    GameObject& p2 = w.createObject(name + "Part2", &g.object->transform(), false);
    g.part = &p1.addComponent<MeshRenderer>();
    g.part2 = &p2.addComponent<MeshRenderer>();
    g.system = &g.object->addComponent<ObstacleSystem>();
    g.system->isCurrentlyRed = startRed;
    g.system->obstacle = obstacle;
    g.system->body = {*g.part};
    g.system->body_2 = {*g.part2};
    if (paints) {
        g.part->setMaterial(&paints->sceneLook);
        g.part2->setMaterial(&paints->sceneLook);
        g.system->redColor = &paints->red;
        g.system->greenColor = &paints->green;
        g.system->B2_redColor = &paints->red2;
        g.system->B2_greenColor = &paints->green2;
    }
    w.bringToLife(*g.object);
    return g;
}

// A plain obstacle on its own object, for groups with nothing to move.
inline Obstacle& plainObstacle(World& w, const std::string& name = "Obstacle") {
    return w.createObject(name).addComponent<Obstacle>();
}

}  // namespace bl::test
