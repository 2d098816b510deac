#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/scene.h"
#include "tests/runtime/physics/physics_rig.h"

namespace bl::test {
namespace {

std::vector<std::string> withoutRepeats(std::vector<std::string> v) {
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

std::vector<std::string> linesOf(const std::vector<std::string>& log, const std::string& self) {
    std::vector<std::string> out;
    for (const auto& l : log)
        if (l.rfind(self + " ", 0) == 0) out.push_back(l);
    return out;
}

TEST(ContactEvents, BallFallsThroughGateThenLandsInOrder) {
    PhysicsRig rig;
    rig.box("Ground", {0, 0, 0}, {10, 1, 10});
    BoxCollider& gate = rig.box("Gate", {0, 3, 0}, {4, 0.5f, 4}, true);
    Rigidbody& ball = rig.ball("Ball", {0, 5, 0});
    rig.record(ball.gameObject(), false);
    rig.record(gate.gameObject(), false);
    rig.steps(150);

    EXPECT_EQ(withoutRepeats(linesOf(rig.log, "Ball")),
              (std::vector<std::string>{"Ball trigger enter Gate", "Ball trigger stay Gate",
                                        "Ball trigger exit Gate", "Ball collision enter Ground",
                                        "Ball collision stay Ground"}));
    EXPECT_EQ(withoutRepeats(linesOf(rig.log, "Gate")),
              (std::vector<std::string>{"Gate trigger enter Ball", "Gate trigger stay Ball",
                                        "Gate trigger exit Ball"}));
    // Resting on the ground: no flicker between exit and enter.
    EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "Ball collision enter Ground"), 1);
    EXPECT_NEAR(ball.transform().position().y, 0.75f, 0.02f);
}

// Pairs nobody listens to send no stays; a listener that arrives while the pair touches hears
// it from the next step, on its own object and on the body's object above a child collider.
TEST(ContactEvents, ListenerAddedDuringAContactHearsItsStays) {
    PhysicsRig rig;
    BoxCollider& ground = rig.box("Ground", {0, 0, 0}, {10, 1, 10});
    Rigidbody& ball = rig.ball("Ball", {0, 0.75f, 0});
    GameObject& carrier = rig.object("Carrier", {3, 1.5f, 0});
    carrier.addComponent<Rigidbody>();
    GameObject& foot = rig.object("Foot", {3, 0.75f, 0});
    foot.transform().setParent(&carrier.transform());
    foot.addComponent<SphereCollider>().setRadius(0.25f);
    rig.steps(20);
    ASSERT_TRUE(rig.log.empty());
    rig.record(carrier, false);
    rig.steps(1);
    EXPECT_EQ(rig.log, (std::vector<std::string>{"Carrier collision stay Ground"}));
    rig.log.clear();
    rig.record(ground.gameObject(), false);
    rig.steps(1);
    EXPECT_EQ(rig.log,
              (std::vector<std::string>{"Ground collision stay Ball", "Ground collision stay Foot",
                                        "Carrier collision stay Ground"}));
    (void)ball;
}

TEST(ContactEvents, BothSidesHearEachEventTheTriggerSideFirstByCreation) {
    PhysicsRig rig;
    BoxCollider& zone = rig.box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Rigidbody& ball = rig.ball("Ball", {0, 0, 0});
    ball.useGravity = false;
    rig.record(zone.gameObject());
    rig.record(ball.gameObject());
    rig.steps(2);
    // The zone's collider was created first, so its side is told first.
    EXPECT_EQ(rig.log,
              (std::vector<std::string>{"Zone trigger enter Ball", "Ball trigger enter Zone"}));
}

// Where the other side is when each event arrives.
class DepthWatch final : public Behaviour {
  public:
    float enteredAt = -1, exitedAt = -1;
    void OnTriggerEnter(Collider& o) override { enteredAt = o.transform().position().z; }
    void OnTriggerExit(Collider& o) override { exitedAt = o.transform().position().z; }
};

TEST(ContactEvents, KinematicBodyMovedByItsTransformEntersTrigger) {
    PhysicsRig rig;
    BoxCollider& zone = rig.box("Zone", {0, 0, 5.1f}, {2, 2, 2}, true);  // z from 4.1 to 6.1
    auto& watch = zone.gameObject().addComponent<DepthWatch>();
    GameObject& mover = rig.object("Mover", {0, 0, 0});  // a unit cube
    mover.addComponent<BoxCollider>();
    mover.addComponent<Rigidbody>().isKinematic = true;
    rig.record(zone.gameObject());
    for (int i = 0; i < 40; ++i) {
        mover.transform().Translate({0, 0, 0.25f});
        rig.steps(1);
    }
    EXPECT_EQ(rig.log,
              (std::vector<std::string>{"Zone trigger enter Mover", "Zone trigger exit Mover"}));
    // In the step of the first overlap and the first step clear of it, not a step late.
    EXPECT_FLOAT_EQ(watch.enteredAt, 3.75f);
    EXPECT_FLOAT_EQ(watch.exitedAt, 6.75f);
    EXPECT_NEAR(mover.transform().position().z, 10.0f, 1e-4f);  // kinematic: not moved by physics
}

// A trigger needs a rigidbody on one side; kinematic counts.
TEST(ContactEvents, TriggerPairNeedsARigidbodyOnOneSide) {
    struct Case {
        const char* name;
        bool rigidbody, kinematic;
        std::size_t events;
    };
    for (const Case& c : {Case{"static", false, false, 0}, Case{"kinematic", true, true, 2},
                          Case{"dynamic", true, false, 2}}) {
        SCOPED_TRACE(c.name);
        PhysicsRig rig;
        BoxCollider& zone = rig.box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        BoxCollider& other = rig.box("Other", {0, 0, 0}, {1, 1, 1});
        if (c.rigidbody) {
            auto& rb = other.gameObject().addComponent<Rigidbody>();
            rb.isKinematic = c.kinematic;
            rb.useGravity = false;
        }
        rig.record(zone.gameObject());
        rig.record(other.gameObject());
        rig.steps(3);
        EXPECT_EQ(rig.log.size(), c.events);
    }
}

// Taking either side out of play ends the contact at once, told to whoever is still in play.
TEST(ContactEvents, DisablingOrDestroyingASideGivesExit) {
    enum class Action { DisableCollider, Deactivate, Destroy, DisableRigidbody };
    struct Case {
        const char* name;
        bool actOnBall;
        Action action;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"ball collider disabled",
         true,
         Action::DisableCollider,
         {"Zone trigger exit Ball", "Ball trigger exit Zone"}},
        {"ball deactivated", true, Action::Deactivate, {"Zone trigger exit Ball"}},
        {"ball destroyed", true, Action::Destroy, {"Zone trigger exit Ball"}},
        {"zone collider disabled",
         false,
         Action::DisableCollider,
         {"Zone trigger exit Ball", "Ball trigger exit Zone"}},
        {"zone destroyed", false, Action::Destroy, {"Ball trigger exit Zone"}},
        // Without its rigidbody the pair has none: the contact ends at the next step.
        {"ball rigidbody disabled",
         true,
         Action::DisableRigidbody,
         {"Zone trigger exit Ball", "Ball trigger exit Zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsRig rig;
        BoxCollider& zone = rig.box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        Rigidbody& ball = rig.ball("Ball", {0, 0, 0});
        ball.isKinematic = true;
        rig.record(zone.gameObject());
        rig.record(ball.gameObject());
        rig.steps(2);
        ASSERT_EQ(rig.log.size(), 2u);
        rig.log.clear();

        GameObject& target = c.actOnBall ? ball.gameObject() : zone.gameObject();
        switch (c.action) {
            case Action::DisableCollider:
                target.getComponent<Collider>()->setEnabled(false);
                break;
            case Action::Deactivate:
                target.setActive(false);
                break;
            case Action::Destroy:
                Destroy(target);
                break;
            case Action::DisableRigidbody:
                ball.setEnabled(false);
                break;
        }
        rig.steps(4);
        EXPECT_EQ(rig.log, c.expected);
    }
}

TEST(ContactEvents, DestroyingTheGroundEndsTheBallsCollision) {
    PhysicsRig rig;
    BoxCollider& ground = rig.box("Ground", {0, 0, 0}, {10, 1, 10});
    Rigidbody& ball = rig.ball("Ball", {0, 0.8f, 0});
    rig.record(ball.gameObject());
    rig.steps(20);
    ASSERT_EQ(rig.log, std::vector<std::string>{"Ball collision enter Ground"});
    Destroy(ground.gameObject());
    rig.steps(1);
    EXPECT_EQ(rig.log, (std::vector<std::string>{"Ball collision enter Ground",
                                                 "Ball collision exit Ground"}));
    rig.steps(20);
    EXPECT_LT(ball.transform().position().y, 0.0f);  // nothing under it any more
}

// A callback that destroys the other side's collider mid-delivery: the later events that name
// it are dropped, its exit arrives once.
class DisableOnEnter final : public Behaviour {
  public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& other) override {
        log->push_back("enter " + other.gameObject().name);
        other.setEnabled(false);
    }
    void OnTriggerExit(Collider& other) override {
        log->push_back("exit " + other.gameObject().name);
    }
};

TEST(ContactEvents, ColliderDisabledByAnEnterCallbackIsNotToldLaterEvents) {
    PhysicsRig rig;
    GameObject& zone = rig.box("Zone", {0, 0, 0}, {2, 2, 2}, true).gameObject();
    zone.addComponent<DisableOnEnter>().log = &rig.log;
    Rigidbody& ball = rig.ball("Ball", {0, 0, 0});
    ball.useGravity = false;
    rig.record(ball.gameObject());
    rig.steps(3);
    // The ball side's enter was pending when its collider left: it hears only the exit.
    EXPECT_EQ(rig.log,
              (std::vector<std::string>{"enter Ball", "exit Ball", "Ball trigger exit Zone"}));
}

// The other side's rigidbody in a report is the one its collider is attached to, wherever on
// the hierarchy that rigidbody sits, and also when it is disabled (the collider is then static).
TEST(ContactEvents, CollisionNamesTheRigidbodyTheOtherColliderIsAttachedTo) {
    struct Seen : Behaviour {
        Rigidbody* other = nullptr;
        int enters = 0;
        void OnCollisionEnter(Collision& c) override {
            other = c.rigidbody;
            ++enters;
        }
    };
    for (const bool disabledBody : {false, true}) {
        SCOPED_TRACE(disabledBody ? "disabled body above a static collider"
                                  : "collider on a child of the body");
        PhysicsRig rig;
        Rigidbody* dropped = nullptr;
        Seen* seen = nullptr;
        if (!disabledBody) {
            rig.box("Ground", {0, 0, 0}, {10, 1, 10});
            GameObject& body = rig.object("Body", {0, 2, 0});
            dropped = &body.addComponent<Rigidbody>();
            GameObject& shell = rig.world.createObject("Shell", &body.transform());
            shell.addComponent<SphereCollider>().setRadius(0.25f);
            seen = &FindGameObject("Ground")->addComponent<Seen>();
        } else {
            GameObject& holder = rig.object("Holder", {0, 0, 0});
            dropped = &holder.addComponent<Rigidbody>();
            dropped->setEnabled(false);
            GameObject& floor = rig.world.createObject("Floor", &holder.transform());
            floor.addComponent<BoxCollider>().setSize({10, 1, 10});
            Rigidbody& ball = rig.ball("Ball", {0, 2, 0});
            seen = &ball.gameObject().addComponent<Seen>();
        }
        rig.steps(60);
        ASSERT_EQ(seen->enters, 1);
        EXPECT_EQ(seen->other, dropped);
    }
}

TEST(ContactEvents, CollisionCarriesOtherSideAndNormalTowardsReceiver) {
    struct Seen : Behaviour {
        Collision last;
        int enters = 0;
        void OnCollisionEnter(Collision& c) override {
            last = c;
            ++enters;
        }
    };
    PhysicsRig rig;
    BoxCollider& ground = rig.box("Ground", {0, 0, 0}, {10, 1, 10});
    Rigidbody& ball = rig.ball("Ball", {0, 2, 0});
    auto& onBall = ball.gameObject().addComponent<Seen>();
    auto& onGround = ground.gameObject().addComponent<Seen>();
    rig.steps(60);
    ASSERT_EQ(onBall.enters, 1);
    ASSERT_EQ(onGround.enters, 1);
    EXPECT_EQ(onBall.last.collider, &ground);
    EXPECT_EQ(onBall.last.rigidbody, nullptr);
    EXPECT_EQ(onGround.last.rigidbody, &ball);
    ASSERT_GT(onBall.last.contactCount(), 0);
    EXPECT_GT(onBall.last.GetContact(0).normal.y, 0.99f);     // from the ground up to the ball
    EXPECT_LT(onGround.last.GetContact(0).normal.y, -0.99f);  // from the ball down to the ground
    // The ball was falling: seen from the ground it comes down, seen from the ball the ground
    // comes up.
    EXPECT_LT(onGround.last.relativeVelocity.y, -1.0f);
    EXPECT_GT(onBall.last.relativeVelocity.y, 1.0f);
}

// The solver leaves a resting body a hair above the ground from one step to the next; Bullet
// still reports the pair, with its deepest point a few millimetres apart. Such a body keeps
// its contact (one enter, no exit) until it is lifted clear. The crate floats (no gravity) so
// the test sets each step's gap itself: 5 mm every other step, between the distance that
// starts a contact and the one that keeps it.
class GapRecorder final : public Behaviour {
  public:
    float widestStay = 0.0f;
    void OnCollisionStay(Collision& c) override {
        float deepest = c.contacts.empty() ? 1.0f : c.contacts[0].separation;
        for (const ContactPoint& p : c.contacts) deepest = std::min(deepest, p.separation);
        widestStay = std::max(widestStay, deepest);
    }
};

TEST(ContactEvents, ABodyRestingAHairAboveTheGroundDoesNotFlicker) {
    PhysicsRig rig;
    rig.box("Ground", {0, 0, 0}, {10, 1, 10});  // top face at y = 0.5
    BoxCollider& crate = rig.box("Crate", {0, 1, 0}, {1, 1, 1});
    auto& body = crate.gameObject().addComponent<Rigidbody>();
    body.useGravity = false;
    rig.record(crate.gameObject());
    auto& gaps = crate.gameObject().addComponent<GapRecorder>();
    rig.steps(2);
    ASSERT_EQ(rig.log, (std::vector<std::string>{"Crate collision enter Ground"}));

    constexpr float kGap = 0.005f;
    static_assert(kGap > 0.001f && kGap < 0.01f, "between the enter and the stay distances");
    for (int step = 0; step < 20; ++step) {
        crate.transform().setPosition({0, 1.0f + (step % 2 ? kGap : 0.0f), 0});
        body.setVelocity({});
        rig.steps(1);
    }
    EXPECT_EQ(rig.log, (std::vector<std::string>{"Crate collision enter Ground"}))
        << "no exit and enter again while it rests";
    EXPECT_GT(gaps.widestStay, 0.004f) << "the gap was seen";

    crate.transform().setPosition({0, 1.1f, 0});  // lifted clear
    body.setVelocity({});
    rig.steps(2);
    EXPECT_EQ(rig.log, (std::vector<std::string>{"Crate collision enter Ground",
                                                 "Crate collision exit Ground"}));
}

// A body of several solids touches the ground with each of them: each is a pair of its own,
// and its report carries the points of that solid and of no other, however Bullet files them.
TEST(ContactEvents, EachSolidOfABodyReportsItsOwnPoints) {
    struct Points : Behaviour {
        int enters = 0, most = 0;
        float lowestX = 1e9f, highestX = -1e9f, lowestNormalY = 1.0f;
        Collider* other = nullptr;
        void take(Collision& c) {
            other = c.collider;
            most = std::max(most, c.contactCount());
            for (const ContactPoint& p : c.contacts) {
                lowestX = std::min(lowestX, p.point.x);
                highestX = std::max(highestX, p.point.x);
                lowestNormalY = std::min(lowestNormalY, p.normal.y);
            }
        }
        void OnCollisionEnter(Collision& c) override {
            ++enters;
            take(c);
        }
        void OnCollisionStay(Collision& c) override { take(c); }
    };
    PhysicsRig rig;
    BoxCollider& ground = rig.box("Ground", {0, 0, 0}, {10, 1, 10});  // top face at y = 0.5
    GameObject& body = rig.object("Body", {0, 1.2f, 0});
    Points* seen[2] = {};
    const float sides[2] = {-1.5f, 1.5f};
    for (int i = 0; i < 2; ++i) {
        GameObject& part = rig.world.createObject(i ? "Right" : "Left", &body.transform());
        part.transform().setLocalPosition({sides[i], 0, 0});
        part.addComponent<BoxCollider>();
        seen[i] = &part.addComponent<Points>();
    }
    body.addComponent<Rigidbody>();
    rig.steps(60);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i ? "right" : "left");
        EXPECT_EQ(seen[i]->enters, 1);
        EXPECT_EQ(seen[i]->other, &ground);
        EXPECT_GE(seen[i]->most, 2) << "a face resting flat has several points";
        // Under its own unit box and nowhere near the other one.
        EXPECT_GT(seen[i]->lowestX, sides[i] - 0.6f);
        EXPECT_LT(seen[i]->highestX, sides[i] + 0.6f);
        EXPECT_GT(seen[i]->lowestNormalY, 0.99f) << "from the ground up to the receiver";
    }
}

// Events reach the behaviours of the rigidbody's object too when the collider is on a child.
TEST(ContactEvents, ChildColliderReportsToItsRigidbodysObject) {
    PhysicsRig rig;
    BoxCollider& zone = rig.box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject& body = rig.object("Body", {0, 0, 0});
    auto& rb = body.addComponent<Rigidbody>();
    rb.isKinematic = true;
    GameObject& part = rig.world.createObject("Part", &body.transform());
    part.addComponent<SphereCollider>();
    rig.record(body);
    rig.record(part);
    rig.record(zone.gameObject());
    rig.steps(2);
    EXPECT_EQ(rig.log,
              (std::vector<std::string>{"Zone trigger enter Part", "Part trigger enter Zone",
                                        "Body trigger enter Zone"}));
}

}  // namespace
}  // namespace bl::test
