// A short lane of the arithmetic challenge from a small scene file: the level controller with
// its reaction pools, a question bank of three levels, one door set, a next-question trigger,
// a green and a red pickup, a hazard and the four bound labels. The match, both runners (with
// kinematic bodies a test teleports onto what they should touch) and the sound manager are
// added in code after the scene is built.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/arithmetic/door_answer_manage.h"
#include "game/arithmetic/maths_question_manager.h"
#include "game/common/keys.h"
#include "game/level/play_area.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "runtime/core/log.h"
#include "runtime/scene/json_scene_source.h"
#include "tests/support/json_scene.h"
#include "tests/support/race_match.h"
#include "tests/support/race_world.h"
#include "tests/support/sound_rig.h"

namespace bl::test {

// Not valid JSON as it stands: BANK_FIELDS is a marker that laneFiles() must replace. Each bank
// level is one object holding a question list and three answer lists, hence the same refs in all
// four bank arrays; entries belong together by index, so "1 + 1" goes with 2, 3 and 1. The levels
// hold three, two and one questions. The four reaction objects must start inactive, because
// Lane::reaction() reads their active state. DoorA and DoorB start on the same spot and are the
// two listed in Door_Obj; DoorC is not listed.
inline const char* kLaneScene = R"({
  "scene": "Lane",
  "objects": [
    { "id": "level", "name": "Level",
      "components": [ { "type": "playArea",
        "Right_Ans_Effect": [ { "ref": "rightA" }, { "ref": "rightB" } ],
        "Wrong_Ans_Effect": [ { "ref": "wrongA" }, { "ref": "wrongB" } ] } ],
      "children": [ { "id": "rightA", "name": "RightA", "active": false },
                    { "id": "rightB", "name": "RightB", "active": false },
                    { "id": "wrongA", "name": "WrongA", "active": false },
                    { "id": "wrongB", "name": "WrongB", "active": false } ] },
    { "name": "Haptics", "components": [ { "type": "HapticManager" } ] },
    { "id": "question", "name": "Question_TXT", "components": [ { "type": "Text", "text": "scene" } ] },
    { "name": "Bank",
      "components": [ { "type": "Maths_Question_Manager" BANK_FIELDS,
        "levels_Q": [ { "ref": "l1" }, { "ref": "l2" }, { "ref": "l3" } ],
        "LVL_Answer1": [ { "ref": "l1" }, { "ref": "l2" }, { "ref": "l3" } ],
        "LVL_Answer2": [ { "ref": "l1" }, { "ref": "l2" }, { "ref": "l3" } ],
        "LVL_Answer3": [ { "ref": "l1" }, { "ref": "l2" }, { "ref": "l3" } ],
        "Question_TXT": { "ref": "question" } } ],
      "children": [
        { "id": "l1", "name": "Level_1", "components": [
          { "type": "Level_Question", "Que_String": ["1 + 1", "2 + 2", "3 + 3"] },
          { "type": "Answer1", "Right_Ans1": ["2", "4", "6"] },
          { "type": "Answer2", "Wrong_Ans2": ["3", "5", "7"] },
          { "type": "Answer3", "Wrong_Ans3": ["1", "3", "5"] } ] },
        { "id": "l2", "name": "Level_2", "components": [
          { "type": "Level_Question", "Que_String": ["5 - 1", "9 - 3"] },
          { "type": "Answer1", "Right_Ans1": ["4", "6"] },
          { "type": "Answer2", "Wrong_Ans2": ["3", "7"] },
          { "type": "Answer3", "Wrong_Ans3": ["5", "5"] } ] },
        { "id": "l3", "name": "Level_3", "components": [
          { "type": "Level_Question", "Que_String": ["2 x 5"] },
          { "type": "Answer1", "Right_Ans1": ["10"] },
          { "type": "Answer2", "Wrong_Ans2": ["12"] },
          { "type": "Answer3", "Wrong_Ans3": ["7"] } ] } ] },
    { "name": "Doors", "transform": { "position": [0, 0, 10] },
      "components": [ { "type": "Door_Answer_Manage",
        "txt_1": { "ref": "label1" }, "txt_2": { "ref": "label2" }, "txt_3": { "ref": "label3" },
        "Door_Obj": [ { "ref": "doorA" }, { "ref": "doorB" } ] } ],
      "children": [
        { "id": "doorA", "name": "DoorA", "transform": { "position": [5, 0, 0] }, "children": [
          { "id": "paneRight", "name": "PaneRight", "components": [
            { "type": "BoxCollider", "size": [0.9, 2, 0.2], "isTrigger": true },
            { "type": "Math_Door_Glass", "IS_answer": true } ],
            "children": [ { "id": "label1", "name": "Label1", "components": [ { "type": "TextMesh", "text": "a" } ] } ] } ] },
        { "id": "doorB", "name": "DoorB", "transform": { "position": [5, 0, 0] }, "children": [
          { "id": "paneWrong", "name": "PaneWrong", "components": [
            { "type": "BoxCollider", "size": [0.9, 2, 0.2], "isTrigger": true },
            { "type": "Math_Door_Glass" } ],
            "children": [ { "id": "label2", "name": "Label2", "components": [ { "type": "TextMesh", "text": "b" } ] } ] } ] },
        { "name": "DoorC", "transform": { "position": [-1.068, 0, 0] }, "children": [
          { "name": "PaneWrong2", "components": [
            { "type": "BoxCollider", "size": [0.9, 2, 0.2], "isTrigger": true },
            { "type": "Math_Door_Glass" } ],
            "children": [ { "id": "label3", "name": "Label3", "components": [ { "type": "TextMesh", "text": "c" } ] } ] } ] } ] },
    { "name": "NextQuestion", "transform": { "position": [0, 0, 20] },
      "components": [ { "type": "BoxCollider", "size": [3, 2, 0.2], "isTrigger": true },
                      { "type": "Next_Question_Trigger" } ] },
    { "name": "PlusPickup", "transform": { "position": [0, 0, 30], "rotation": [0, 30, 0] },
      "components": [ { "type": "BoxCollider", "size": [0.3, 0.3, 0.1], "isTrigger": true },
                      { "type": "Collect_Object", "IS_Positive": true } ] },
    { "name": "MinusPickup", "transform": { "position": [0, 0, 36], "rotation": [0, 0, -4] },
      "components": [ { "type": "BoxCollider", "size": [0.3, 0.3, 0.1], "isTrigger": true },
                      { "type": "Collect_Object", "IS_Positive": false } ] },
    { "name": "Hazard", "transform": { "position": [0, 0, 42] },
      "components": [ { "type": "BoxCollider", "size": [1, 1, 0.2], "isTrigger": true },
                      { "type": "Nagative_Obstacle" } ] },
    { "name": "Total_Coin_TXT", "components": [ { "type": "Text" }, { "type": "TEXT_Update_Label" } ] },
    { "name": "WIN_ANS_TOTAL_TXT", "components": [ { "type": "TextMesh" }, { "type": "TEXT_Update_Label" } ] },
    { "name": "BRAIN_TOTAL_TXT", "components": [ { "type": "Text" }, { "type": "TEXT_Update_Label" } ] },
    { "name": "LVL_TROPHY_TOTAL_TXT", "components": [ { "type": "TextMesh" }, { "type": "TEXT_Update_Label" } ] },
    { "name": "Brain_Total_TXT", "components": [ { "type": "Text", "text": "kept" }, { "type": "TEXT_Update_Label" } ] }
  ] })";

// The lane's scene files with the effect templates beside it; `bankFields` adds fields to the
// question bank (",\"Cur_Q_NO\": 1").
inline std::map<std::string, std::string> laneFiles(const std::string& bankFields = "") {
    // Works on a copy, so each lane can have its own bank fields.
    std::string scene = kLaneScene;
    // 11 is the length of the marker. The new text lands between the component's type and an
    // existing comma, so it must be empty or begin with a comma and must not end with one. If the
    // marker were renamed in the scene alone, find() would return npos and replace() would throw.
    scene.replace(scene.find("BANK_FIELDS"), 11, bankFields);
    std::map<std::string, std::string> files{{"scenes/build.json", R"({"scenes": ["Lane"]})"},
                                             {"scenes/Lane.json", scene}};
    // A template needs no more than a name, since the tests look effects up and count them by it.
    for (const char* name : {"Collect_Effect", "Break_Door_Glass", "M_ShieldGreen", "M_ShieldRED"})
        files[std::string("prefabs/") + name + ".json"] =
            std::string(R"({ "name": ")") + name + R"(" })";
    return files;
}

// `g` comes first so that the world outlives the rigs and the source, which are destroyed before
// it. `level` and `bank` own nothing: they point into the scene and must not be used once a test
// has destroyed those objects. If the scene fails to load, both stay null, and so do `sounds` and
// `match`.
struct Lane {
    RaceWorld g;
    LogCapture log;
    std::unique_ptr<JsonSceneSource> source;
    std::unique_ptr<SoundRig> sounds;
    std::unique_ptr<MatchRig> match;
    playArea* level = nullptr;
    Maths_Question_Manager* bank = nullptr;

    // `savedLevel` is the level slot of the saved progress the scene starts from.
    explicit Lane(int savedLevel = 1, const std::string& bankFields = "", std::uint64_t seed = 1) {
        // Seeding and saved progress come before the load, so that components find them in place
        // when they wake and random draws repeat from run to run.
        Random::InitState(seed);
        Settings::SetInt(keys::GAME_LEVEL, savedLevel);
        Settings::SetInt(keys::DISPLAY_LVL_NUMBER, savedLevel);
        Settings::SetInt(keys::GAME_LEVEL_Direct1, keys::kOneTimeDone);
        if (const auto loaded = loadJsonScene(g.world, laneFiles(bankFields), "Lane", source);
            !loaded) {
            // GoogleTest's ASSERT macros cannot be used in a constructor, so the failure is
            // recorded by hand. The test body still runs after this return, with the pointers
            // below left null.
            ADD_FAILURE() << loaded.message();
            return;
        }
        // Taken before any frame has run, so both components must register their instance while
        // the scene is being built.
        level = playArea::instance.get();
        bank = Maths_Question_Manager::instance.get();
        sounds = std::make_unique<SoundRig>(g);  // runs the first frame: every Start has run
        // Runners well away from everything until a test puts them somewhere.
        match = std::make_unique<MatchRig>(g.world, Vector3{0.0f, 0.0f, -50.0f},
                                           Vector3{3.0f, 0.0f, -50.0f}, kinematicRunnerParts);
        // The match and its runners were added after the first frame, so they get one of their own
        // to start in. The clear has to follow it, so that sounds played while starting up do not
        // count in a test; the log and the haptics are not cleared.
        g.frames(1);
        g.audio.clear();
    }

    // Sees only objects that are active together with all their parents, and returns the first of
    // that name. Null therefore means either gone or switched off, which is what lets tests use it
    // to check that a pane has shattered.
    GameObject* find(const std::string& name) const {
        for (const auto& o : g.world.objects())
            if (o->name == name && o->activeInHierarchy()) return o.get();
        return nullptr;
    }
    // Uses the same active-only rule as find(), so a spawned effect that has been switched off no
    // longer counts.
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& o : g.world.objects())
            if (o->name == name && o->activeInHierarchy()) ++n;
        return n;
    }
    // Puts a runner onto an object's place and lets physics see the contact.
    void touch(RunnerRig& runner, const std::string& name) {
        // A failed ASSERT leaves only this helper, not the calling test, which carries on with the
        // runner unmoved.
        GameObject* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        // Takes the world position, so nested objects work too: PaneWrong2 sits under DoorC and
        // Doors, which the scene puts at (-1.068, 0, 10). The runner is left standing there, still
        // in contact, until leave() or another touch() moves it.
        runner.object->transform().setPosition(o->transform().position());
        g.frames(3);
    }
    // The frames let physics notice the exit before the next touch(). Either runner is sent to the
    // same spot, the player's starting place, so the opponent does not return to its own x = 3.
    void leave(RunnerRig& runner) {
        runner.object->transform().setPosition({0.0f, 0.0f, -50.0f});
        g.frames(2);
    }
    // Missing things come back as marker strings and not as a test failure, so a failed comparison
    // shows whether the object or its label was absent. Both component types are tried because the
    // scene mixes them: BRAIN_TOTAL_TXT is a Text, WIN_ANS_TOTAL_TXT a TextMesh.
    std::string text(const std::string& name) const {
        GameObject* o = find(name);
        if (!o) return "<absent>";
        if (auto* t = o->getComponent<Text>()) return t->text;
        if (auto* t = o->getComponent<TextMesh>()) return t->text;
        return "<no label>";
    }
    // Which reactions the level controller shows now: "right", "wrong" or "".
    std::string reaction() const {
        // One active object of a pair is enough, so it does not matter which of the two was shown.
        // Right is tested first and would hide a wrong reaction active at the same time.
        if (find("RightA") || find("RightB")) return "right";
        if (find("WrongA") || find("WrongB")) return "wrong";
        return "";
    }
    // Joins the labels in a fixed order; as written in the scene they would read "a b c". A label
    // that is gone leaves "<absent>" in its place, so the other two keep their positions.
    std::string answers() const {
        return text("Label1") + " " + text("Label2") + " " + text("Label3");
    }
};

}  // namespace bl::test
