/*
 * Checks how long Ref handles stay valid and what component lookups return. A handle to an object,
 * component or transform stays live after Destroy until the world finishes its step, then reads as
 * null for good, even when new objects take the freed slots. The lookup test builds a parent and
 * child and searches on the object itself, downwards and upwards, by exact type and by base type.
 */
#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "runtime/core/world.h"

namespace bl {
namespace {

class Marker : public Behaviour {};

TEST(Handles, ReadNullAfterTheEndOfFrameDestroyAndNeverReviveWhenTheSlotIsReused) {
    World world;
    GameObject& g = world.createObject("G");
    Marker& m = g.addComponent<Marker>();
    Ref<GameObject> go(g);
    Ref<Marker> comp(m);
    Ref<Transform> tr(g.transform());
    Destroy(g);
    // Destroy has only been requested so far; the step below carries it out.
    EXPECT_TRUE(go && comp && tr);
    world.step(0.01f);
    EXPECT_FALSE(go);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(tr);
    // New objects reuse freed slots; the old handles must stay dead.
    for (int i = 0; i < 8; ++i) world.createObject("N").addComponent<Marker>();
    EXPECT_FALSE(go);
    EXPECT_FALSE(comp);
    // A dead handle compares equal to one that never pointed at anything.
    EXPECT_EQ(go, Ref<GameObject>());
}

TEST(Handles, ComponentDestroyLeavesTheObject) {
    World world;
    GameObject& g = world.createObject("G");
    Ref<Marker> m(g.addComponent<Marker>());
    Destroy(*m);
    world.step(0.01f);
    EXPECT_FALSE(m);
    EXPECT_EQ(g.getComponent<Marker>(), nullptr);
    EXPECT_EQ(g.components().size(), 1u);  // the transform
}

TEST(HandlesDeathTest, DereferencingADeadHandleAbortsWithItsType) {
    // The block runs in a child process, which must die with this text in its error output, so the
    // abort does not end the test run.
    EXPECT_DEATH(
        {
            Ref<Marker> none;
            none->enabled();
        },
        "null or destroyed Ref");
}

}  // namespace
}  // namespace bl

namespace bl {
namespace {

struct Base : Behaviour {};
// Final, so a lookup by this type can match only itself, while one by Base has to accept derived
// types too.
struct Leaf final : Base {};
struct Other final : Behaviour {};

// Lookups by an exact (final) type and by a base both find what the object holds, and only that.
TEST(ComponentLookup, FinalAndBaseTypesFindExactlyWhatIsThere) {
    World world;
    GameObject& g = world.createObject("G");
    GameObject& child = world.createObject("Child", &g.transform());
    Leaf& leaf = child.addComponent<Leaf>();
    // The plain lookup does not descend: the leaf sits on the child, so the parent reports null.
    EXPECT_EQ(g.getComponent<Leaf>(), nullptr);
    EXPECT_EQ(child.getComponent<Leaf>(), &leaf);
    EXPECT_EQ(child.getComponent<Base>(), &leaf);
    EXPECT_EQ(child.getComponent<Other>(), nullptr);
    EXPECT_EQ(child.getComponent<Transform>(), &child.transform());
    EXPECT_EQ(g.getComponentInChildren<Leaf>(), &leaf);
    EXPECT_EQ(child.getComponentInParent<Other>(), nullptr);
    Other& other = g.addComponent<Other>();
    // The same upward search found nothing before Other was added to the parent.
    EXPECT_EQ(child.getComponentInParent<Other>(), &other);
    EXPECT_EQ(g.getComponentsInChildren<Base>().size(), 1u);
    EXPECT_TRUE(g.getComponents<Leaf>().empty());
}

}  // namespace
}  // namespace bl
