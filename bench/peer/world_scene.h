// The peer world as a scene of ours: the behaviours it runs and the generated scene file.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics.h"
#include "platform/reflection.h"

namespace bl::peer {

// What the stock engine's per-step script does: moves the runners, relaunches the balls.
class PeerDriver final : public Behaviour {
  public:
    BL_TYPE(PeerDriver)
    void Start() override;
    void FixedUpdate() override;
    static void describe(Fields<PeerDriver>&) {}

  private:
    std::vector<Transform*> runners_;
    std::vector<Rigidbody*> balls_;
};

// Counts the bodies that enter its trigger, as the stock engine's "body entered" signal does.
class EntryCounter final : public Behaviour {
  public:
    BL_TYPE(EntryCounter)
    void OnTriggerEnter(Collider&) override;
    static void describe(Fields<EntryCounter>&) {}
};

// The trivial per-frame behaviour of the stock engine's world.
class TrivialBehaviour final : public Behaviour {
  public:
    BL_TYPE(TrivialBehaviour)
    float acc = 0.0f;
    int ticks = 0;
    void Update() override;
    static void describe(Fields<TrivialBehaviour>&) {}
};

// The stock engine's chase camera of its drawn mode: above and behind the first runner.
class ChaseCamera final : public Behaviour {
  public:
    BL_TYPE(ChaseCamera)
    void Start() override;
    void LateUpdate() override;
    static void describe(Fields<ChaseCamera>&) {}

  private:
    Transform* runner_ = nullptr;
};

void registerPeerTypes();

// The asset files of the scene "PeerWorld" (relative path -> text): a "Driver" root, then one
// root per body and behaviour the flags ask for; and the prefabs it places. `drawn` adds what
// the stock engine's vis=1 mode adds: a renderer on every body but the triggers, and a chase
// camera.
std::map<std::string, std::string> peerWorldFiles(bool bodies, bool behaviours, bool drawn = false);

}  // namespace bl::peer
