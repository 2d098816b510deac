/*
 * Checks that transforms report their changes correctly and that their cached world values never
 * go stale. The stamp tests build a new six-node tree per case, run a set-up, take a reading,
 * apply a change and compare a second reading with a table. The world value test instead applies a
 * list of changes one after another to the same tree and compares every read, bit for bit, with a
 * recursive calculation from local values. Watching is varied throughout: it must not affect a
 * transform's own stamp or world values, but it decides whether the shared watched-change stamp
 * moves.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/world.h"

namespace bl {
namespace {

// root ─ a ─ b ─ c        A change stamp must move exactly when the transform or one of its
//      └ d ─ e            ancestors moved or changed parent, whichever of them are watched.
struct Tree {
    World world;
    // Borrowed pointers: the world owns the objects, so they are valid only as long as it is.
    std::map<std::string, Transform*> t;
    Tree() {
        // Parents have to be added before their children: looking up a name not yet in the map
        // would insert a null pointer and quietly make the child a root.
        auto add = [&](const char* name, const char* parent) {
            t[name] = &world.createObject(name, parent ? t[parent] : nullptr).transform();
        };
        add("root", nullptr);
        add("a", "root");
        add("b", "a");
        add("c", "b");
        add("d", "root");
        add("e", "d");
    }
    std::map<std::string, std::uint32_t> stamps() const {
        std::map<std::string, std::uint32_t> s;
        for (const auto& [name, tr] : t) s[name] = tr->changeStamp();
        return s;
    }
};

// One row of a table, used by both stamp tests. The functions get the tree as an argument because
// it is built afresh for each row.
struct StampCase {
    const char* what;
    std::function<void(Tree&)> before;  // set-up not judged
    std::function<void(Tree&)> change;
    // Names of the transforms whose stamp must differ afterwards. The watched-change test only
    // looks at whether the set is empty.
    std::set<std::string> moved;
};

TEST(TransformStamps, MoveExactlyWithTheTransformOrAnAncestorWhateverIsWatched) {
    const std::set<std::string> all{"root", "a", "b", "c", "d", "e"};
    const Vector3 p{1, 2, 3};
    const StampCase cases[] = {
        {"root moves, a leaf watched", [](Tree& x) { x.t["c"]->watch(); },
         [&](Tree& x) { x.t["root"]->setPosition(p); }, all},
        {"a middle one moves, a leaf below it watched",
         [](Tree& x) { x.t["c"]->watch(); },
         [&](Tree& x) { x.t["a"]->setLocalPosition(p); },
         {"a", "b", "c"}},
        {"a branch with nothing watched moves",
         [](Tree& x) { x.t["c"]->watch(); },
         [&](Tree& x) {
             x.t["d"]->setLocalRotation(Quaternion::Euler({0, 30, 0}));
         },
         {"d", "e"}},
        {"watched and unwatched again",
         [](Tree& x) {
             // With the last watch gone, a move of the root must still show in the stamps of
             // everything below it.
             x.t["c"]->watch();
             x.t["c"]->unwatch();
         },
         [&](Tree& x) { x.t["root"]->setLocalScale(p); }, all},
        {"watched twice, unwatched once",
         [](Tree& x) {
             // Watches are counted: two taken and one returned leave c watched.
             x.t["c"]->watch();
             x.t["c"]->watch();
             x.t["c"]->unwatch();
         },
         [&](Tree& x) { x.t["b"]->setPosition(p); },
         {"b", "c"}},
        {"an unwatched leaf changes parent",
         [](Tree& x) { x.t["c"]->watch(); },
         [](Tree& x) { x.t["e"]->setParent(x.t["b"]); },
         {"e"}},
        {"a watched leaf moved under another branch, which then moves",
         [](Tree& x) {
             // The change of parent is part of the set-up, so the stamps it moves are not judged;
             // c must now follow d and no longer a or b.
             x.t["c"]->watch();
             x.t["c"]->setParent(x.t["d"]);
         },
         [&](Tree& x) { x.t["d"]->setPosition(p); },
         {"d", "e", "c"}},
        {"its old branch moves after a watched leaf left it",
         [](Tree& x) {
             // Whatever tied c's watch to its old ancestors must be undone, or a's move would
             // still reach c.
             x.t["c"]->watch();
             x.t["c"]->setParent(x.t["d"]);
         },
         [&](Tree& x) { x.t["a"]->setPosition(p); },
         {"a", "b"}},
        {"watching after an ancestor moved reads as no move",
         [&](Tree& x) { x.t["a"]->setPosition(p); },
         [](Tree& x) {
             // The move happened before the first reading. Starting to watch may not pass it on
             // late as if it were new.
             x.t["c"]->watch();
             x.t["e"]->watch();
         },
         {}},
        {"a watched subtree leaves its parent",
         [](Tree& x) { x.t["e"]->watch(); },
         [](Tree& x) { x.t["d"]->setParent(nullptr); },
         {"d", "e"}},
        {"the former parent of a watched subtree moves",
         [](Tree& x) {
             // Once detached, d and e have no link to the root, so its move must leave both stamps
             // alone.
             x.t["e"]->watch();
             x.t["d"]->setParent(nullptr);
         },
         [&](Tree& x) { x.t["root"]->setPosition(p); },
         {"root", "a", "b", "c"}},
    };
    for (const StampCase& k : cases) {
        Tree x;
        k.before(x);
        // Read after the set-up, so that only the change itself can make the two readings differ.
        const auto before = x.stamps();
        k.change(x);
        const auto after = x.stamps();
        // Goes over all the names, so a stamp that moves without reason fails just like one that
        // stands still.
        for (const std::string& name : all)
            EXPECT_EQ(after.at(name) != before.at(name), k.moved.count(name) == 1)
                << k.what << ": " << name;
    }
}

TEST(TransformStamps, ChangeOfParentIsCountedAndMovesNothingElse) {
    Tree x;
    // These stamps are static, shared by all trees, so only differences between readings mean
    // anything, not their values.
    const std::uint32_t h = Transform::hierarchyStamp();
    const std::uint32_t latest = Transform::latestStamp();
    x.t["root"]->setPosition({0, 0, 0});
    EXPECT_EQ(Transform::hierarchyStamp(), h);
    EXPECT_NE(Transform::latestStamp(), latest);
    // The check above showed that the move left h current, so a difference now comes from this
    // change of parent.
    x.t["e"]->setParent(x.t["a"]);
    EXPECT_NE(Transform::hierarchyStamp(), h);
}

// Mirrors skip their walk while this stamp stands still, so it must move with every change
// that reaches a watched transform and with no other.
TEST(TransformStamps, WatchedChangeStampMovesOnlyWhenAWatchedTransformMoves) {
    const Vector3 p{1, 2, 3};
    // The "yes" entries are not transform names; they only make the set non-empty, meaning that
    // the stamp is expected to move.
    const StampCase cases[] = {
        {"root moves, a leaf watched",
         [](Tree& x) { x.t["c"]->watch(); },
         [&](Tree& x) { x.t["root"]->setPosition(p); },
         {"yes"}},
        {"the watched leaf itself moves",
         [](Tree& x) { x.t["c"]->watch(); },
         [&](Tree& x) { x.t["c"]->setLocalScale(p); },
         {"yes"}},
        {"a branch with nothing watched moves",
         [](Tree& x) { x.t["c"]->watch(); },
         [&](Tree& x) { x.t["e"]->setPosition(p); },
         {}},
        {"an unwatched leaf changes parent",
         [](Tree& x) { x.t["c"]->watch(); },
         [](Tree& x) { x.t["e"]->setParent(x.t["a"]); },
         {}},
        {"a watched subtree changes parent",
         [](Tree& x) { x.t["c"]->watch(); },
         [](Tree& x) { x.t["b"]->setParent(x.t["d"]); },
         {"yes"}},
        {"watched no longer, then moved",
         [](Tree& x) {
             // Once its only watch is returned, c no longer counts, so moving the root must leave
             // the shared stamp still.
             x.t["c"]->watch();
             x.t["c"]->unwatch();
         },
         [&](Tree& x) { x.t["root"]->setPosition(p); },
         {}},
    };
    for (const StampCase& k : cases) {
        Tree x;
        k.before(x);
        const std::uint32_t before = Transform::watchedChangeStamp();
        k.change(x);
        EXPECT_EQ(Transform::watchedChangeStamp() != before, !k.moved.empty()) << k.what;
    }
}

// The walk up the hierarchy that kept world values stand in for, worked out afresh each time.
Vector3 walkPoint(const Transform& t, Vector3 local) {
    // Scale, then rotate, then translate, at each level up to the root. The results are compared
    // by bits, so changing the order of these float operations could break the match.
    const Vector3 p = t.localPosition() + t.localRotation() * Vector3::Scale(t.localScale(), local);
    return t.parent() ? walkPoint(*t.parent(), p) : p;
}
Quaternion walkRotation(const Transform& t) {
    // Groups from the root down, as ((root * a) * b) * c. Float products are not associative, so
    // another grouping could differ in the last bits.
    return t.parent() ? walkRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
template <class T>
bool sameBits(const T& a, const T& b) {
    // Unlike ==, this tells -0.0 from 0.0 and lets a NaN match one with the same bits, which the
    // infinite scale below needs. T must have no padding bytes.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// World values are kept between reads, and carried over a change that leaves them as they were;
// after every kind of change each read must give, bit for bit, what the walk up the hierarchy
// gives, whether or not anything is watched. Points on a transform's own origin go up through
// its kept position, so points at signed zeros are read too.
TEST(TransformWorldValues, ReadsAfterEachChangeMatchTheWalkUpTheHierarchy) {
    // The order matters: each change acts on the tree as the earlier ones left it.
    const std::vector<std::pair<const char*, std::function<void(Tree&)>>> changes = {
        {"negative zeros at the root and on one axis below",
         [](Tree& x) {
             // -0.0 + 0.0 gives 0.0, while -0.0 + -0.0 stays -0.0, so a sign can vanish on the way
             // up and the kept values have to follow suit.
             x.t["root"]->setLocalPosition({-0.0f, -0.0f, -0.0f});
             x.t["a"]->setLocalPosition({0.0f, -0.0f, 0.0f});
             x.t["d"]->setLocalPosition({0.0f, 1.5f, -0.0f});
         }},
        {"root moved",
         [](Tree& x) {
             x.t["root"]->setPosition({1.0f, 2.0f, 3.0f});
         }},
        {"a turned",
         [](Tree& x) {
             x.t["a"]->setLocalEulerAngles({10.0f, 35.0f, -5.0f});
         }},
        {"b scaled",
         [](Tree& x) {
             x.t["b"]->setLocalScale({2.0f, 0.5f, 1.5f});
         }},
        {"c moved in place",
         [](Tree& x) {
             x.t["c"]->setLocalPosition({0.25f, -1.0f, 4.0f});
         }},
        {"c swung in place",
         [](Tree& x) {
             // A turn about its own origin leaves c's position as it was but changes its rotation
             // and the points away from that origin.
             x.t["c"]->setLocalEulerAngles({0.0f, 0.0f, 12.5f});
         }},
        {"c swung, then its grandparent moved",
         [](Tree& x) {
             // Nothing is read between the two changes, so a position carried over the first must
             // still be dropped by the second.
             x.t["c"]->setLocalEulerAngles({0.0f, 0.0f, -7.0f});
             x.t["a"]->setLocalPosition({-2.0f, 0.5f, 1.0f});
         }},
        {"b slid, then its parent turned",
         [](Tree& x) {
             x.t["b"]->setLocalPosition({0.0f, 1.0f, -0.5f});
             x.t["a"]->setLocalEulerAngles({0.0f, -20.0f, 0.0f});
         }},
        {"root turned",
         [](Tree& x) {
             x.t["root"]->setEulerAngles({0.0f, 90.0f, 0.0f});
         }},
        {"e under c", [](Tree& x) { x.t["e"]->setParent(x.t["c"]); }},
        {"e under c, keeping its local values",
         [](Tree& x) { x.t["e"]->setParent(x.t["a"], false); }},
        {"b a root and back",
         [](Tree& x) {
             // Reading c while b is a root caches values that are wrong once b is back under a, so
             // the second change of parent has to discard them.
             x.t["b"]->setParent(nullptr);
             (void)x.t["c"]->position();
             x.t["b"]->setParent(x.t["a"], false);
         }},
        {"b scaled without bound",
         [](Tree& x) {
             // Infinity times 0 is NaN, so b's own origin, read as a point, comes out as NaN,
             // while b's position does not involve its own scale and stays finite. The kept
             // position cannot stand in for that point here.
             x.t["b"]->setLocalScale({std::numeric_limits<float>::infinity(), 1.0f, 1.0f});
         }},
    };
    // The origin, the origin with mixed zero signs, and an ordinary point.
    const Vector3 points[] = {{0.0f, 0.0f, 0.0f}, {-0.0f, 0.0f, -0.0f}, {0.5f, -1.0f, 2.0f}};
    for (bool watchC : {false, true}) {
        SCOPED_TRACE(watchC ? "c watched" : "nothing watched");
        Tree x;
        if (watchC) x.t["c"]->watch();
        for (const auto& [what, change] : changes) {
            SCOPED_TRACE(what);
            // Without these reads a change could meet an empty cache, and a missing invalidation
            // would go unnoticed.
            for (const auto& [name, tr] : x.t) {  // fill every cache first
                (void)tr->position();
                (void)tr->rotation();
            }
            change(x);
            for (const auto& [name, tr] : x.t) {
                // A transform's own rotation and scale do not affect its position, so the walk
                // starts at the parent; a root's position is its local one.
                const Transform* p = tr->parent();
                const Vector3 position =
                    p ? walkPoint(*p, tr->localPosition()) : tr->localPosition();
                EXPECT_TRUE(sameBits(tr->position(), position)) << name;
                EXPECT_TRUE(sameBits(tr->rotation(), walkRotation(*tr))) << name;
                for (const Vector3& local : points)
                    EXPECT_TRUE(sameBits(tr->TransformPoint(local), walkPoint(*tr, local)))
                        << name << " at " << local.x << ", " << local.y << ", " << local.z;
            }
        }
    }
}

}  // namespace
}  // namespace bl
