// Finish-line gates from a small scene file: rows of two partner gates across the track, a
// lone brain-power gate, and bodies flying through them as a runner would.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/arithmetic/win_math_q.h"
#include "game/common/keys.h"
#include "game/level/play_area.h"
#include "platform/rendering.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "runtime/scene/json_scene_source.h"
#include "tests/support/json_scene.h"
#include "tests/support/race_world.h"
#include "tests/support/sound_rig.h"

namespace bl {
namespace {

// One gate: a trigger across half the track at `x`, `z`, with its label and a renderer whose
// first material the gate swaps when taken.
std::string gate(const std::string& id, const std::string& partner, float x, float z,
                 const std::string& kind) {
    // The scene text is glued together, so `kind` must be bare JSON fields with no trailing comma;
    // the next comma is added here. `txt_` refers back to the gate's own `id`, which makes the
    // TextMesh on the same object its label, and `partner` must be an id in the same scene. The 30
    // degree turn widens the box's reach along x to 0.5 * cos 30 + 0.2 * sin 30 = 0.53 on each
    // side of its centre.
    return R"({ "id": ")" + id + R"(", "name": ")" + id + R"(",
        "transform": { "position": [)" +
           std::to_string(x) + ", 1, " + std::to_string(z) + R"(],
                       "rotation": [0, 30, 0] },
        "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [1, 2, 0.4] },
                        { "type": "TextMesh", "text": "?" },
                        { "type": "MeshRenderer", "materials": ["Plain", "Rim"] },
                        { "type": "Win_Math_Q", )" +
           kind + R"(, "Script_Var": { "ref": ")" + partner +
           R"(" }, "New_Matirial": ["Taken"], "txt_": { "ref": ")" + id + R"(" } } ] })";
}
// A row of two partner gates at `z`, left lane x < 0, right lane x > 0.
std::string row(const std::string& name, float z, const std::string& left,
                const std::string& right) {
    // Each gate names the other as its partner, so "n1" yields n1L pointing at n1R and the
    // reverse. Row names must differ within a scene, because the ids are built from them.
    return gate(name + "L", name + "R", -0.5f, z, left) + ",\n" +
           gate(name + "R", name + "L", 0.5f, z, right);
}
// The kinds below are JSON fields spliced into the gate's Win_Math_Q component.
const std::string kNumber = R"("IS_NUM": true)";
// `symbols` is the text of a JSON array, brackets included. The tests pass one symbol at a time,
// so the operator a gate gets is known in advance.
std::string op(const std::string& symbols) {
    return R"("IS_OPERATOR": true, "All_Operator": )" + symbols;
}
const std::string kMind = R"("IS_MIND_NUM": true)";

// `g` must stay the first member: `sounds` is built from it, and the members declared after it are
// destroyed before the world goes. Check built() before using the gates or the level, since a
// refused scene leaves neither.
struct Finish {
    test::RaceWorld g;
    test::SoundRig sounds{g};
    std::unique_ptr<JsonSceneSource> source;
    std::string error;

    explicit Finish(const std::string& gates) {
        // The gates end the object list and the comma before them is already written, so `gates`
        // needs at least one object and no comma at its end.
        const std::string scene = R"({ "scene": "Finish", "objects": [
            { "name": "Level", "components": [ { "type": "playArea" } ] },
            { "name": "Haptics", "components": [ { "type": "HapticManager" } ] }, )" +
                                  gates + "] }";
        // The catalogue has to name every material the gates mention, and the prefab is the
        // sparkle that effects() counts by name.
        SceneSourceOpenResult opened = JsonSceneSource::fromFiles({
            {"catalogue.json", R"({ "materials": { "Plain": {}, "Rim": {}, "Taken": {} } })"},
            {"scenes/build.json", R"({"scenes": ["Finish"]})"},
            {"scenes/Finish.json", scene},
            {"prefabs/Collect_Effect.json", R"({ "name": "Collect_Effect" })"},
        });
        // The single frame lets the components start, because tests read labels right after
        // construction. `loaded` is still in scope in the else branch, which keeps the refusal
        // text for the tests to inspect instead of failing here.
        if (const auto loaded = test::loadJsonScene(g.world, std::move(opened), "Finish", source);
            loaded)
            g.frames(1);
        else
            error = loaded.message();
    }
    bool built() const { return source && error.empty(); }
    playArea& level() const { return *playArea::instance; }
    // Compares names exactly and returns the first match, active or not. at() and label()
    // dereference the result unchecked, so they may only be given names that are in the scene.
    GameObject* find(const std::string& name) const {
        for (const auto& o : g.world.objects())
            if (o->name == name) return o.get();
        return nullptr;
    }
    Win_Math_Q& at(const std::string& name) const {
        return *find(name)->getComponent<Win_Math_Q>();
    }
    std::string label(const std::string& name) const {
        return find(name)->getComponent<TextMesh>()->text;
    }
    // Counts by the template's exact name, so it relies on a spawned effect keeping that name.
    int effects() const {
        int n = 0;
        for (const auto& o : g.world.objects()) n += o->name == "Collect_Effect" ? 1 : 0;
        return n;
    }
    // A body down a lane at runner speed, through every row, and the time to pass them.
    void run(float x, float seconds = 2.5f) {
        // The ball starts at z = 0 and covers 12 units a second: it meets rows at z = 5, 10 and 15
        // after about 0.4, 0.8 and 1.25 s. The default 2.5 s carries it 30 units, past them all,
        // while 1 s is enough for a single row at z = 5.
        test::flyingBall(g.world, "Ball", {x, 1.0f, 0.0f}, {0.0f, 0.0f, 12.0f});
        g.seconds(seconds);
    }
};

// Has to stay below kNumber: globals in one source file are initialised in the order they are
// defined, and this one reads it. The left lane subtracts and the right one divides.
const std::string kThreeRows = row("n1", 5, kNumber, kNumber) + ",\n" +
                               row("op", 10, op(R"(["-"])"), op(R"(["/"])")) + ",\n" +
                               row("n2", 15, kNumber, kNumber);

TEST(Gates, EachLaneFoldsTheLabelsItRanThroughLeftToRight) {
    struct Case {
        float lane;
        const char* side;
    };
    // A new scene for each lane, since gates taken or locked by the first ball would spoil the
    // second run.
    for (const Case c : {Case{-0.5f, "L"}, Case{0.5f, "R"}}) {
        SCOPED_TRACE(c.side);
        Finish f(kThreeRows);
        ASSERT_TRUE(f.built()) << f.error;
        const std::string s = c.side;
        // The digits are drawn by the gates, so the expected result is worked out from the labels
        // instead of being fixed here.
        const int a = std::stoi(f.label("n1" + s));
        const int b = std::stoi(f.label("n2" + s));
        // The lower bound matters as well as the upper one: a drawn 0 would make the division in
        // the right lane meaningless.
        EXPECT_GE(a, 1);
        EXPECT_LE(a, 9);
        EXPECT_EQ(f.at("n1" + s).Win_QUS, f.label("n1" + s));
        f.run(c.lane);
        EXPECT_EQ(f.level().NUMBER, (std::vector<int>{a, b}));
        EXPECT_EQ(f.level().OPERATOR.size(), 1u);
        // With labels 7 and 2 the left lane gives 7 - 2 = 5 and the right lane 7 / 2 = 3, as the
        // total is an int and the fraction is dropped.
        EXPECT_EQ(f.level().WIN_ANS_TOTAL, s == "L" ? a - b : a / b);
        for (const char* r : {"n1", "op", "n2"}) {
            EXPECT_TRUE(f.at(r + s).IS_ENTER);
            const std::string other = std::string(r) + (s == "L" ? "R" : "L");
            EXPECT_FALSE(f.at(other).IS_ENTER) << other << " is the partner, locked but not taken";
        }
    }
}

TEST(Gates, TakingAGatePlaysSwapsVibratesAndSparklesOnce) {
    Finish f(row("n1", 5, kNumber, kNumber));
    ASSERT_TRUE(f.built()) << f.error;
    f.run(-0.5f, 1.0f);
    f.run(0.5f, 1.0f);   // the partner is locked now
    f.run(-0.5f, 1.0f);  // and the taken gate stays closed
    // Three balls passed the row, yet one number is recorded: neither the partner nor the taken
    // gate answers again.
    EXPECT_EQ(f.level().NUMBER.size(), 1u);
    EXPECT_EQ(f.g.audio.plays("Plus"), 1);
    EXPECT_EQ(f.g.haptics.events, std::vector<HapticKind>{HapticKind::Vibrate});
    ASSERT_EQ(f.effects(), 1);
    // The count asserted above guarantees that this body runs, and runs once. The sparkle takes
    // over the gate's place and its turn; the angle is compared with a tolerance because it has
    // gone through a rotation and back.
    for (const auto& o : f.g.world.objects())
        if (o->name == "Collect_Effect") {
            EXPECT_EQ(o->transform().position(), Vector3(-0.5f, 1.0f, 5.0f));
            EXPECT_NEAR(o->transform().eulerAngles().y, 30.0f, 1e-3f);
        }
    // Only the first material slot changes. The rim in slot 1 has to survive the swap, and the
    // partner keeps its plain look although it is locked.
    const Renderer& taken = *f.find("n1L")->getComponent<Renderer>();
    const Renderer& partner = *f.find("n1R")->getComponent<Renderer>();
    ASSERT_EQ(taken.materials.size(), 2u);
    EXPECT_EQ(taken.materials[0]->name, "Taken");
    EXPECT_EQ(taken.materials[1]->name, "Rim");
    EXPECT_EQ(partner.materials[0]->name, "Plain");
}

TEST(Gates, VibratesOnlyWhileVibrationIsOn) {
    Finish f(row("n1", 5, kNumber, kNumber));
    ASSERT_TRUE(f.built()) << f.error;
    // A stored 1 means vibration is off. It is written after the scene has started, so a gate that
    // remembered the setting from its start would fail here.
    Settings::SetInt(keys::VibrateOnOff, 1);
    f.run(-0.5f, 1.0f);
    // Shows that the gate really was taken, so the empty haptics list below means silence and not
    // a miss.
    EXPECT_EQ(f.level().NUMBER.size(), 1u);
    EXPECT_TRUE(f.g.haptics.events.empty());
}

TEST(Gates, PartnersEnteredInTheSameStepGiveOnlyOneValue) {
    Finish f(row("n1", 5, kNumber, kNumber));
    ASSERT_TRUE(f.built()) << f.error;
    // The turned boxes sit at x = -0.5 and 0.5 and each reach 0.53 sideways, so they overlap
    // around x = 0 and the ball enters both.
    f.run(0.0f, 1.0f);  // down the seam: both triggers at once
    EXPECT_EQ(f.level().NUMBER.size(), 1u);
    // On two bools this means exactly one is set; which partner wins is left open.
    EXPECT_NE(f.at("n1L").IS_ENTER, f.at("n1R").IS_ENTER);
    EXPECT_EQ(f.g.audio.plays("Plus"), 1);
    EXPECT_EQ(f.effects(), 1);
}

TEST(Gates, MultiplicationShowsACrossButRecordsTheOperator) {
    Finish f(row("n1", 5, kNumber, kNumber) + ",\n" +
             row("op", 10, op(R"(["*"])"), op(R"(["+"])")) + ",\n" +
             row("n2", 15, kNumber, kNumber));
    ASSERT_TRUE(f.built()) << f.error;
    EXPECT_EQ(f.label("opL"), "x");
    EXPECT_EQ(f.label("opR"), "+");
    const int a = std::stoi(f.label("n1L"));
    const int b = std::stoi(f.label("n2L"));
    f.run(-0.5f);
    // The cross is for display only. The level must receive "*", the symbol it folds with: labels
    // 3 and 4 give 12.
    EXPECT_EQ(f.level().OPERATOR, std::vector<std::string>{"*"});
    EXPECT_EQ(f.level().WIN_ANS_TOTAL, a * b);
}

TEST(Gates, BrainPowerGateFollowsTheMeterButKeepsTheValueTaken) {
    // A gate without a neighbour names itself as partner, because the reference is required.
    Finish f(gate("mind", "mind", 0.0f, 12.0f, kMind));
    ASSERT_TRUE(f.built()) << f.error;
    EXPECT_EQ(f.label("mind"), "1") << "brain power at level start";
    f.level().Cur_Brain_Power = 3.0f;
    // The extra 0.05 s is slack for frame steps around the 1 s mark.
    f.g.seconds(1.05f);  // the first refresh is due 1 s after creation
    EXPECT_EQ(f.label("mind"), "3");
    // The ball reaches z = 12 after about 1 s, while the meter stands at 3. The later change to 4
    // must move the label but not the number already recorded.
    f.run(0.0f, 1.5f);
    f.level().Cur_Brain_Power = 4.0f;
    f.g.seconds(0.25f);
    EXPECT_EQ(f.label("mind"), "4");
    EXPECT_EQ(f.level().NUMBER, std::vector<int>{3});
}

TEST(Gates, DividingByABrainPowerOfZeroGivesZero) {
    Finish f(gate("five", "five", 0.0f, 5.0f, kNumber) + ",\n" +
             gate("div", "div", 0.0f, 10.0f, op(R"(["/"])")) + ",\n" +
             gate("mind", "mind", 0.0f, 15.0f, kMind));
    ASSERT_TRUE(f.built()) << f.error;
    f.level().Cur_Brain_Power = 0.0f;
    // The wait lets the gate's label catch up with the changed meter before the ball sets off.
    f.g.seconds(1.05f);
    EXPECT_EQ(f.label("mind"), "0");
    f.run(0.0f);
    EXPECT_EQ(f.level().NUMBER.back(), 0);
    // The fold is 5 / 0, which is undefined for ints in C++, so the level has to catch a zero
    // divisor itself and give 0.
    EXPECT_EQ(f.level().WIN_ANS_TOTAL, 0);
}

TEST(Gates, UnsoundGatesAreRefusedWithOneLine) {
    struct Case {
        const char* what;
        std::string gates;
        const char* fault;
    };
    // `fault` is the part of the message that points to the broken rule. The last case is written
    // out by hand because gate() always supplies a partner.
    const Case cases[] = {
        {"two kinds", gate("g", "g", 0, 5, R"("IS_NUM": true, "IS_MIND_NUM": true)"),
         "exactly one"},
        {"no kind", gate("g", "g", 0, 5, R"("IS_NUM": false)"), "exactly one"},
        {"no operators to draw", gate("g", "g", 0, 5, op("[]")), "All_Operator"},
        {"no partner",
         R"({ "name": "g", "components": [ { "type": "Win_Math_Q", "IS_NUM": true } ] })",
         "Script_Var"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Finish f(c.gates);
        EXPECT_FALSE(f.built());
        EXPECT_NE(f.error.find("Win_Math_Q"), std::string::npos) << f.error;
        EXPECT_NE(f.error.find(c.fault), std::string::npos) << f.error;
        EXPECT_EQ(f.error.find('\n'), std::string::npos) << f.error;
        // The level object is listed ahead of the gates, so its absence shows that the scene is
        // checked as a whole before anything is created. Only find() is usable here, as level()
        // would dereference a missing instance.
        EXPECT_EQ(f.find("Level"), nullptr) << "a refused scene builds nothing";
    }
}

}  // namespace
}  // namespace bl
