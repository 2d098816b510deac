// A game world with the runner's collaborators installed: the scripted pointer behind the
// input system (and, in RunnerTrackWorld, physics), and a runner fixture built the way the scene
// loader builds one (dormant, then brought to life with its behaviour disabled until the match
// starts it).
#pragma once

#include <string>
#include <vector>

#include "game/runner/player.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "runtime/input/input_system.h"
#include "runtime/input/scripted/scripted_input.h"
#include "runtime/physics/physics_types.h"
#include "runtime/physics/physics_world.h"
#include "tests/support/game_world.h"

namespace bl::test {

struct RunnerWorld : GameWorld {
    InputSystem input;
    ScriptedInput pointer;

    RunnerWorld() {
        registerPhysicsTypes();
        input.setBackend(&pointer);
        world.addSystem(&input);
    }
    ~RunnerWorld() { world.removeSystem(&input); }
};

// With bodies and contacts simulated; the physics leaves before the world it joined.
struct RunnerTrackWorld : RunnerWorld {
    PhysicsWorld physics{world};
};

// A runner with every optional part present, so a test can see each effect of an ending.
struct RunnerRig {
    GameObject* object = nullptr;
    Player* player = nullptr;
    Animator* animator = nullptr;
    Animation* skin = nullptr;
    ParticleSystem* levelUp = nullptr;
    ParticleSystem* revive = nullptr;
    GameObject* gun = nullptr;

    // Starts the run, as the match manager does at the start button.
    void start() { player->setEnabled(true); }
    Vector3 position() const { return object->transform().position(); }
};

struct RunnerOptions {
    std::string name = "Player";
    std::string tag = "Player";
    Vector3 position{0.0f, 0.0f, 0.0f};
    bool mainPlayer = true;
    float initialSpeed = 2.0f;
};

// `addParts` runs on the dormant object before it comes to life (a body, a collider).
template <class AddParts>
RunnerRig buildRunner(World& world, const RunnerOptions& o, AddParts addParts) {
    RunnerRig r;
    r.object = &world.createObject(o.name, nullptr, false);
    r.object->tag = o.tag;
    r.object->transform().setPosition(o.position);
    addParts(*r.object);
    r.animator = &r.object->addComponent<Animator>();
    GameObject& skin = world.createObject("Skin", &r.object->transform(), false);
    r.skin = &skin.addComponent<Animation>();
    r.skin->clips = {"idel", "run_aim", "death", "dance_fail", "dance_win1", "dance_win2"};
    GameObject& effects = world.createObject("Effects", &r.object->transform(), false);
    r.levelUp = &effects.addComponent<ParticleSystem>();
    r.revive =
        &world.createObject("Revive", &effects.transform(), false).addComponent<ParticleSystem>();
    r.gun = &world.createObject("Gun", &r.object->transform(), false);
    r.player = &r.object->addComponent<Player>();
    r.player->initialSpeed = o.initialSpeed;
    r.player->IS_Main_Player = o.mainPlayer;
    r.player->animator = r.animator;
    r.player->Player_Anim_Obj = r.skin;
    r.player->LevelUP_Effect = r.levelUp;
    r.player->Revive_Effect = r.revive;
    r.player->All_Gun_Obj = *r.gun;
    r.player->setEnabled(false);
    world.bringToLife(*r.object);
    return r;
}

inline RunnerRig buildRunner(World& world, const RunnerOptions& o = {}) {
    return buildRunner(world, o, [](GameObject&) {});
}

// A runner standing on the track as the level has it: a dynamic body that only its behaviour
// moves sideways and forward, turned by nothing.
inline RunnerRig buildBodiedRunner(World& world, const RunnerOptions& o) {
    return buildRunner(world, o, [](GameObject& g) {
        Rigidbody& body = g.addComponent<Rigidbody>();
        body.constraints = RigidbodyConstraints::FreezeRotation;
        CapsuleCollider& capsule = g.addComponent<CapsuleCollider>();
        capsule.setRadius(0.3f);
        capsule.setHeight(1.6f);
    });
}

// A straight track along +z from z = -10 to z = 190, its top at y = 0.
inline GameObject& buildTrack(World& world) {
    GameObject& track = world.createObject("Track", nullptr, false);
    track.transform().setPosition({0.0f, -0.5f, 90.0f});
    track.addComponent<BoxCollider>().setSize({6.0f, 1.0f, 200.0f});
    world.bringToLife(track);
    return track;
}

}  // namespace bl::test
