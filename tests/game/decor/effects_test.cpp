// The push-up piece and the self-removing effect.
#include <gtest/gtest.h>

#include "game/common/keys.h"
#include "game/decor/collider_off.h"
#include "game/decor/destroy_particle.h"
#include "platform/audio.h"
#include "platform/core/time.h"
#include "platform/physics.h"
#include "platform/settings.h"
#include "tests/support/race_world.h"

namespace bl::test {
namespace {

// Angles, body and collider are all in place before bringToLife, so the behaviour meets a finished
// object when it wakes. Gravity is off so that a velocity read later comes from the push alone.
GameObject& piece(World& w, Vector3 euler, bool withBody) {
    GameObject& o = w.createObject("Piece", nullptr, false);
    o.transform().setEulerAngles(euler);
    if (withBody) o.addComponent<Rigidbody>().useGravity = false;
    o.addComponent<BoxCollider>();
    o.addComponent<collider_off>();
    w.bringToLife(o);
    return o;
}

TEST(PushUpPiece, IsPushedAlongItsOwnUpOnce) {
    struct Case {
        Vector3 euler;
        Vector3 velocity;  // a force of 50 on a mass of 1 for one 0.02 s step
    };
    // A force of 50 on a mass of 1 for 0.02 s gives 50 * 0.02 / 1 = 1 unit/s. A roll of 90 about z
    // carries the up axis to -x, and a pitch of 90 about x carries it to +z.
    const Case cases[] = {
        {{0, 0, 0}, {0, 1, 0}}, {{0, 0, 90}, {-1, 0, 0}}, {{90, 0, 0}, {0, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.z);
        RaceWorld g;
        GameObject& o = piece(g.world, c.euler, true);
        // Six frames span several physics steps, so a push repeated on each step would read well
        // above 1.
        g.frames(6);
        const Vector3 v = o.getComponent<Rigidbody>()->velocity();
        EXPECT_NEAR(v.x, c.velocity.x, 1e-4f);
        EXPECT_NEAR(v.y, c.velocity.y, 1e-4f);
        EXPECT_NEAR(v.z, c.velocity.z, 1e-4f);
    }
}

TEST(PushUpPiece, StopsCollidingAfterFourTenthsOfASecondOfGameTime) {
    RaceWorld g;
    GameObject& o = piece(g.world, {}, true);
    GameObject& bare = piece(g.world, {}, false);  // no body: no push, still stops colliding
    g.seconds(0.35f);
    EXPECT_TRUE(o.getComponent<BoxCollider>()->enabled());
    // 0.35 s of the wait has passed. If the wait ran on real time, the second spent paused would
    // end it; on game time the last 0.1 s brings it to 0.45 s, just past 0.4.
    Time::setTimeScale(0.0f);
    g.seconds(1.0f);
    EXPECT_TRUE(o.getComponent<BoxCollider>()->enabled()) << "a pause holds the wait";
    Time::setTimeScale(1.0f);
    g.seconds(0.1f);
    EXPECT_FALSE(o.getComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(bare.getComponent<BoxCollider>()->enabled());
}

TEST(SelfRemovingEffect, ItsSoundFollowsTheSoundKey) {
    // Only 0 means on. The -4 shows that any other value counts as off, not just 1.
    const std::pair<int, bool> cases[] = {{0, true}, {1, false}, {-4, false}};
    for (const auto& [sound, enabled] : cases) {
        SCOPED_TRACE(sound);
        GameWorld g;
        Settings::SetInt(keys::SOUND, sound);
        // Listed before its sound, the effect settles the switch before the sound could start.
        GameObject& o = g.world.createObject("Effect", nullptr, false);
        o.addComponent<destroy_Particle>();
        AudioSource& source = o.addComponent<AudioSource>();
        source.playOnAwake = true;
        // The source starts in the opposite state, so the check below can pass only if the effect
        // itself wrote the switch.
        source.setEnabled(!enabled);
        g.world.bringToLife(o);
        EXPECT_EQ(source.enabled(), enabled);
        EXPECT_EQ(g.audio.plays("Effect"), enabled ? 1 : 0);
    }
}

TEST(SelfRemovingEffect, RemovesItselfAfterThreeSecondsOfGameTime) {
    GameWorld g;
    GameObject& silent = g.world.createObject("Effect", nullptr, false);
    silent.addComponent<destroy_Particle>();  // no audio source: only the removal
    g.world.bringToLife(silent);
    // The Ref turns false once the object is gone, while the plain reference must not be used
    // after the removal.
    const Ref<GameObject> effect = silent;
    g.seconds(2.0f);
    Time::setTimeScale(0.0f);
    g.seconds(5.0f);
    EXPECT_TRUE(effect) << "a pause holds the removal";
    Time::setTimeScale(1.0f);
    // 2.0 + 0.9 = 2.9 s of game time leaves the effect alive, and 0.15 s more makes 3.05 s.
    g.seconds(0.9f);
    EXPECT_TRUE(effect);
    g.seconds(0.15f);
    EXPECT_FALSE(effect);
}

}  // namespace
}  // namespace bl::test
