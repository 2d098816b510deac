// `brainlane check` on the shipped assets with one fault put in at a time: each broken level
// file or scene is refused, and the line names the file, where in it, and what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/check_command.h"

namespace bl {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A throwaway copy of the shipped assets that a test may damage. It lives as long as the object,
// so each case starts from whole files and the shipped ones are never touched.
struct Assets {
    fs::path dir;
    Assets() {
        // The object's address is part of the name, so two copies alive at once in one process get
        // different folders.
        dir = fs::temp_directory_path() /
              ("brainlane-check-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        // Leftovers under the same name must go first: fs::copy without an overwrite option fails
        // on a file that already exists.
        fs::remove_all(dir);
        fs::copy(BRAINLANE_ASSET_DIR, dir, fs::copy_options::recursive);
    }
    ~Assets() { fs::remove_all(dir); }
    // Reads the whole file, lets the callback change the document in place, and writes it back
    // under the same name. A missing or unreadable file makes the parse throw, which fails the
    // test instead of checking unedited assets.
    void edit(const std::string& file, const std::function<void(Json&)>& change) {
        std::ifstream in(dir / file);
        Json doc = Json::parse(in);
        // Closed before the same path is opened for writing, which truncates it.
        in.close();
        change(doc);
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the check that follows reads the complete file.
        std::ofstream(dir / file) << doc.dump(2);
    }
};

// A root object of a scene by its id.
Json& root(Json& scene, const std::string& id) {
    // value() with a default lets objects without an id be passed over instead of throwing.
    for (Json& o : scene["objects"])
        if (o.value("id", "") == id) return o;
    // A fatal ASSERT cannot be used in a function that returns a value, so the failure is recorded
    // and the first object is returned just to give the caller a valid reference.
    ADD_FAILURE() << "no root object " << id;
    return scene["objects"][0];
}

// One fault: the file to edit, the edit, and the text it must produce. The file named in that text
// can differ from the edited one, as some faults show only once the scene is checked with its
// prefabs.
struct Broken {
    const char* what;
    const char* file;
    std::function<void(Json&)> change;
    const char* line;  // the start of the line check must print
};

// The baseline for the cases below: with no complaint from the untouched assets, a refusal there
// comes from the fault put in.
TEST(LevelCheck, TheShippedAssetsPass) {
    std::ostringstream out, err;
    EXPECT_EQ(runCheck(BRAINLANE_ASSET_DIR, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
}

TEST(LevelCheck, EachBrokenFileIsRefusedWithItsOwnLine) {
    // Edits and expected lines use fixed positions, ids and numbers from the shipped files, so a
    // change to those levels may need both updated. In the first case, swapping children 3 and 4
    // moves each piece with its own z: Brain_Power_Minus at 33 now comes before
    // Door_Obstacle_System at 26, and the later entry is the one reported.
    const Broken cases[] = {
        {"a piece out of order", "prefabs/Level_01.json",
         [](Json& d) { std::swap(d["children"][3], d["children"][4]); },
         "prefabs/Level_01.json: /children/4: Door_Obstacle_System at z 26 is out of order: it "
         "comes after "
         "Brain_Power_Minus at z 33 (/children/3)"},
        {"a piece on top of the one before", "prefabs/Level_01.json",
         [](Json& d) { d["children"][5]["transform"]["position"][0] = -1.0; },
         "prefabs/Level_01.json: /children/5: Spike_Hazard at z 33 overlaps Brain_Power_Minus at z "
         "33 (/children/4)"},
        {"fewer door sets than questions", "prefabs/Level_01.json",
         [](Json& d) { d["children"].erase(8); },
         "scenes/PlayArea.json: Environment_1: 1 door sets for level 1's 2 questions"},
        {"a right pane on the centre line, where a swipe never stops", "prefabs/Level_01.json",
         [](Json& d) {
             // The panes stay where they are; only the answer flags change, so the right answer
             // passes from rightPane to wrongPane2. The fault is where that pane can then stand:
             // between the lanes at x -1 and +1.
             d["children"][2]["set"] = {{"rightPane", {{"Math_Door_Glass.IS_answer", false}}},
                                        {"wrongPane2", {{"Math_Door_Glass.IS_answer", true}}}};
         },
         "prefabs/Level_01.json: /children/2: Door_Set at z 15: its right pane Glass_Pane can "
         "stand on the centre "
         "line, where no runner can be (runners meet this set on x -1 and x +1)"},
        {"a door set moved one lane over", "prefabs/Level_01.json",
         [](Json& d) { d["children"][2]["transform"]["position"][0] = 1.0; },
         "prefabs/Level_01.json: /children/2: Door_Set at z 15: its right pane Glass_Pane can "
         "stand off every lane, "
         "where no runner can be (runners meet this set on x -1 and x +1) when Door_Obj[0] takes "
         "the offset place"},
        {"a door set with a side pane switched off", "prefabs/Level_02.json",
         [](Json& d) {
             // Switching off one pane leaves a lane empty only in some placements, so the expected
             // line also names the placement in which it happens.
             d["children"][2]["set"] = {{"door2", {{"active", false}}}};
         },
         "prefabs/Level_02.json: /children/2: Door_Set at z 15: has a pane on 1 of the 2 lanes a "
         "runner can be in (x -1 "
         "and x +1): none on x -1 when Door_Obj[0] takes the offset place"},
        {"gates where an unlucky draw leaves no path above zero", "prefabs/Level_03.json",
         [](Json& d) {
             // Every operator gate can now draw only a minus, and every brain gate becomes a
             // number gate. Together they leave no path that pays above zero; the best comes to
             // -1.
             for (Json& c : d["children"]) {
                 // Indexing with [] creates missing keys, so this works whether or not the gate
                 // already has overrides, and replaces its whole operator list.
                 if (c.value("prefab", "") == "Operator_Gate")
                     c["set"][""]["Win_Math_Q.All_Operator"] = Json::array({"-"});
                 if (c.value("prefab", "") == "Brain_Gate") c["prefab"] = "Number_Gate";
             }
         },
         "prefabs/Level_03.json: /children/18: the gates from z 118 can draw values for which "
         "every path pays below "
         "zero (the best folds to -1), so a win would pay nothing however the player chose"},
        {"a right answer that is wrong", "prefabs/Maths_Question_Manager.json",
         [](Json& d) { d["children"][2]["components"][1]["Right_Ans1"][0] = "22"; },
         "scenes/PlayArea.json: Maths_Question_Manager: level 3 question 1 \"12 + 9 = ?\": the "
         "right answer \"22\" is not 21"},
        {"a wrong answer equal to the right one", "prefabs/Maths_Question_Manager.json",
         [](Json& d) { d["children"][3]["components"][3]["Wrong_Ans3"][1] = "18"; },
         "scenes/PlayArea.json: Maths_Question_Manager: level 4 question 2 \"6 x 3 = ?\": a wrong "
         "answer is the right one, \"18\""},
        {"answers short of the questions", "prefabs/Maths_Question_Manager.json",
         [](Json& d) { d["children"][5]["components"][2]["Wrong_Ans2"].erase(3); },
         "prefabs/Maths_Question_Manager.json: /components/0: Maths_Question_Manager: level 6 has "
         "4 questions but "
         "4/3/4 answers"},
        {"a gate whose partner names another", "prefabs/Level_02.json",
         [](Json& d) {
             // Only the right gate of row 1 is edited, yet the line names the left one: its
             // partner is the gate that no longer points back to it.
             for (Json& c : d["children"])
                 if (c.value("id", "") == "row1Right")
                     c["set"][""]["Win_Math_Q.Script_Var"]["ref"] = "row2Left";
         },
         "scenes/PlayArea.json: Level_02_Track/Number_Gate_1_Left: its partner Number_Gate_1_Right "
         "names another gate"},
        {"an operator the fold does not know", "prefabs/Level_06.json",
         [](Json& d) {
             // The plus is valid, so this shows that one unknown operator among a gate's choices
             // is enough to refuse it.
             for (Json& c : d["children"])
                 if (c.value("id", "") == "row2Left")
                     c["set"][""]["Win_Math_Q.All_Operator"] = Json::array({"+", "%"});
         },
         "scenes/PlayArea.json: Level_06_Track/Operator_Gate_2_Left: operator \"%\" is none of + - "
         "* /"},
        {"an opponent side without its target", "prefabs/Ball_Tank_System.json",
         [](Json& d) {
             Json& kids = d["children"][1]["children"];
             // An index loop, because erasing inside a range-based for would invalidate its
             // iterators; the size is read again on each pass, so the shorter list is not overrun.
             for (std::size_t i = 0; i < kids.size(); ++i)
                 if (kids[i].value("id", "") == "enemyTarget") kids.erase(i);
         },
         "scenes/PlayArea.json: Level_01_Track/Ball_Tank_System/Enemy_Side/PlayerStoper: no ball "
         "can reach a target"},
        {"a player's target out of the aim line", "prefabs/Glass_Obstacle_System.json",
         [](Json& d) {
             // Unlike the case before, the target is still there. Only its height changes, to y
             // 4.5, so the check must look at where a target is, not just whether one exists.
             for (Json& k : d["children"][0]["children"])
                 if (k.value("tag", "") == "Target") k["transform"]["position"][1] = 4.5;
         },
         "scenes/PlayArea.json: Level_01_Track/Glass_Obstacle_System/Player_Side/PlayerStoper: no "
         "ball can reach a target"},
        {"the opponent tagged as the player", "scenes/PlayArea.json",
         [](Json& d) { root(d, "enemy")["tag"] = "Player"; },
         "scenes/PlayArea.json: Enemy: the opponent runner is tagged \"Player\", not \"Enemy\""},
        {"nine environments for ten slots", "scenes/PlayArea.json",
         [](Json& d) { root(d, "level")["components"][0]["All_Environment_Obj"].erase(9); },
         "scenes/PlayArea.json: Level_Controller: playArea.All_Environment_Obj has no environment "
         "for level slot 10"},
        {"a click bound to the scene's own sound manager", "scenes/PlayArea.json",
         [](Json& d) {
             // The panel is taken by position but the button by name. The expected line still
             // spells out the button's position (child 6), so reordering the panel's children
             // changes the text to match.
             Json& fail = root(d, "ui")["children"][3];
             for (Json& b : fail["children"])
                 if (b.value("name", "") == "Skip_Level_Button")
                     b["components"][1]["onClick"][0] = {{"target", "sound"},
                                                         {"component", "Sound_Manager"},
                                                         {"method", "BT_CLICK_Sound"}};
         },
         "scenes/PlayArea.json: /objects/5/children/3/children/6/components/1/onClick/0: target "
         "\"sound\" is this "
         "scene's own Sound_Manager, which destroys itself as the scene loads"},
    };
    // A fresh copy for each case keeps one fault from hiding or adding to the next. EXPECT rather
    // than ASSERT lets the remaining cases run after one fails.
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        Assets assets;
        assets.edit(c.file, c.change);
        std::ostringstream out, err;
        EXPECT_EQ(runCheck(assets.dir.string(), out, err), 1);
        // Searches for the text anywhere in the output, so further words or other complaints
        // around it do not fail the case.
        EXPECT_NE(err.str().find(c.line), std::string::npos) << err.str();
        // A refused check writes its complaints to err alone.
        EXPECT_EQ(out.str(), "");
    }
}

// Here a fault receives the whole asset folder instead of one parsed document, since some of them
// overwrite or delete a file, which a JSON edit cannot do.
TEST(LevelCheck, BrokenModelsAndThemesAreRefusedWithTheirFileAndPointer) {
    struct Bad {
        const char* what;
        std::function<void(Assets&)> change;
        const char* line;
    };
    const Bad cases[] = {
        {"a model that is not glTF",
         [](Assets& a) { std::ofstream(a.dir / "models" / "Rock.glb") << "rock"; },
         "models/Rock.glb: /: not a readable glTF 2.0 file"},
        {"a model far too large",
         [](Assets& a) {
             // 3 << 20 is 3,145,728 bytes, above the limit of 2 MiB (2,097,152). Spaces are not
             // glTF either, so the expected line also shows that the size gets reported for such a
             // file.
             std::ofstream(a.dir / "models" / "Rock.glb") << std::string(3 << 20, ' ');
         },
         "models/Rock.glb: /: larger than 2 MiB"},
        {"a theme's model missing", [](Assets& a) { fs::remove(a.dir / "models" / "Cactus.glb"); },
         "themes/desert.json: /scenery/0/model: no model file models/Cactus.glb"},
        {"a level naming a place with no file",
         [](Assets& a) {
             // The level file is the one blamed, at the field holding the name, because the theme
             // file it asks for does not exist.
             a.edit("prefabs/Level_04.json",
                    [](Json& d) { d["components"][0]["theme"] = "jungle"; });
         },
         "prefabs/Level_04.json: /components/0/theme: no theme file themes/jungle.json"},
        {"a theme's fog the wrong way round",
         [](Assets& a) { a.edit("themes/snow.json", [](Json& d) { d["fog"]["end"] = 5; }); },
         "themes/snow.json: /fog/end: must be farther than start"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        Assets assets;
        // Runs after the copy is made and before the check reads it.
        c.change(assets);
        std::ostringstream out, err;
        EXPECT_EQ(runCheck(assets.dir.string(), out, err), 1);
        EXPECT_NE(err.str().find(c.line), std::string::npos) << err.str();
    }
}

}  // namespace
}  // namespace bl
