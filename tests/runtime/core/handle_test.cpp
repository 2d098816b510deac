#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A freed object's long name keeps its buffer for the next long-named copy: whatever the old
// name was, the new object reads exactly its own name, longer, shorter or short.
TEST(ObjectNames, ACopyNamedInAFreedNamesBufferReadsItsOwnName) {
    World world;
    const std::string old = "Break_Door_Glass_with_a_long_name";
    GameObject& first = world.createObject(old);
    const char* oldBuffer = first.name.data();
    Destroy(first);
    world.step(0.01f);
    const std::string shorter = "Break_Door_Glass";
    GameObject& reused = world.createObject(shorter);
    EXPECT_EQ(reused.name, shorter);
    EXPECT_EQ(reused.name.data(), oldBuffer) << "the freed name's buffer was not reused";
    const char* names[] = {"", "N", "Fifteen_chars__",
                           "A_name_longer_than_any_freed_one_so_far_123", "Break_Door_Glass"};
    for (int round = 0; round < 2; ++round) {
        std::vector<GameObject*> made;
        for (const char* n : names) made.push_back(&world.createObject(n));
        for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i]->name, names[i]);
        for (GameObject* g : made) Destroy(*g);
        world.step(0.01f);
    }
    EXPECT_EQ(reused.name, shorter);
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

// A class whose Component part does not start the object, and an interface that is no
// component at all: the remembered answers must still give the pointer the cast gives.
struct Tally {
    virtual ~Tally() = default;
    int count = 7;
};
struct Counted final : Tally, Base {};
struct Plain : Behaviour {};

// Every look-up agrees with dynamic_cast, asked in an order that has each class answered
// first for one type and then for another, and scene searches keep scene order.
TEST(ComponentLookup, AnswersAgreeWithTheCastAndSearchesKeepSceneOrder) {
    World world;
    GameObject& a = world.createObject("A");
    GameObject& hidden = world.createObject("Hidden");
    GameObject& b = world.createObject("B");
    Plain& plainA = a.addComponent<Plain>();
    Counted& counted = a.addComponent<Counted>();
    hidden.addComponent<Leaf>();
    hidden.setActive(false);
    Leaf& leaf = b.addComponent<Leaf>();
    Counted& countedB = b.addComponent<Counted>();

    for (int round = 0; round < 2; ++round) {
        for (GameObject* g : {&a, &hidden, &b}) {
            for (const auto& c : g->components()) {
                Component* p = c.get();
                EXPECT_EQ(detail::componentAs<Base>(p), dynamic_cast<Base*>(p));
                EXPECT_EQ(detail::componentAs<Counted>(p), dynamic_cast<Counted*>(p));
                EXPECT_EQ(detail::componentAs<Tally>(p), dynamic_cast<Tally*>(p));
                EXPECT_EQ(detail::componentAs<Behaviour>(p), dynamic_cast<Behaviour*>(p));
                EXPECT_EQ(detail::componentAs<Plain>(p), dynamic_cast<Plain*>(p));
                EXPECT_EQ(detail::componentAs<const Leaf>(p), dynamic_cast<const Leaf*>(p));
            }
        }
    }
    EXPECT_EQ(a.getComponent<Counted>()->count, 7);
    EXPECT_EQ(a.getComponent<Tally>(), static_cast<Tally*>(&counted));
    EXPECT_EQ(a.getComponent<Base>(), static_cast<Base*>(&counted));

    EXPECT_EQ(FindObjectOfType<Leaf>(), &leaf);  // the hidden one is passed over
    EXPECT_EQ(FindObjectOfType<Base>(), static_cast<Base*>(&counted));
    EXPECT_EQ(FindObjectOfType<Other>(), nullptr);
    const std::vector<Base*> bases = FindObjectsOfType<Base>();
    const std::vector<Base*> want = {&counted, &leaf, &countedB};
    EXPECT_EQ(bases, want);
    const std::vector<Behaviour*> all = FindObjectsOfType<Behaviour>();
    const std::vector<Behaviour*> wantAll = {&plainA, &counted, &leaf, &countedB};
    EXPECT_EQ(all, wantAll);
    hidden.setActive(true);
    EXPECT_EQ(FindObjectsOfType<Leaf>().size(), 2u);
}

}  // namespace
}  // namespace bl
