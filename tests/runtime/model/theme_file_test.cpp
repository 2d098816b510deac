// Theme files: the ten shipped places read and differ, and a bad theme is refused with its
// file and pointer.
#include "runtime/model/theme_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace bl {
namespace {

namespace fs = std::filesystem;

TEST(ThemeFile, TheShippedPlacesReadAndEachHasItsOwnSkyGroundAndScenery) {
    const fs::path assets = BRAINLANE_ASSET_DIR;
    EXPECT_TRUE(themeFolderFaults(assets).empty());
    // Equal entries collapse in a set, so ten entries from ten themes means that no two are alike.
    std::set<std::string> skies, grounds, scenery;
    int count = 0;
    for (const auto& e : fs::directory_iterator(assets / "themes")) {
        Theme t;
        std::string error;
        ASSERT_TRUE(readThemeFile(e.path(), e.path().filename().string(), t, error)) << error;
        EXPECT_FALSE(t.scenery.empty()) << e.path();
        EXPECT_GT(t.fogEnd, t.fogStart);
        // Cuts each channel into steps of a twentieth, so that shades too close to tell apart do
        // not count as different. Red 0.51 and 0.54 both give 10, while 0.56 gives 11.
        auto key = [](Color c) {
            return std::to_string(int(c.r * 20)) + "," + std::to_string(int(c.g * 20)) + "," +
                   std::to_string(int(c.b * 20));
        };
        // Both sky colours go into one entry, so two places may share a horizon as long as their
        // tops differ.
        skies.insert(key(t.skyTop) + "/" + key(t.skyHorizon));
        grounds.insert(key(t.groundColor));
        std::string rows;
        // Joins model and colour of each row in file order. Spacing and distance are left out, so
        // two themes that differ only in those would count as the same scenery.
        for (const SceneryRow& r : t.scenery) rows += r.model + key(r.color) + ";";
        scenery.insert(rows);
        ++count;
    }
    // Pins the number of files too; otherwise a lost theme would show only as a smaller set.
    EXPECT_EQ(count, 10);
    EXPECT_EQ(skies.size(), 10u) << "a sky of its own for each place";
    EXPECT_EQ(grounds.size(), 10u);
    EXPECT_EQ(scenery.size(), 10u);
}

TEST(ThemeFile, BadThemesAreRefusedWithTheirFileAndPointer) {
    const fs::path dir = fs::temp_directory_path() / ("bl_themes_" + std::to_string(::getpid()));
    fs::create_directories(dir / "themes");
    // The models folder stands beside themes, because the folder check at the end looks there for
    // the models that rows name.
    fs::create_directories(dir / "models");
    std::ofstream(dir / "models" / "Rock.glb")
        << "x";  // present: the folder check reads models elsewhere
    struct Case {
        const char* what;
        std::string text;
        // Expected start of the error: the file, a pointer to the faulty field, then the reason.
        const char* line;
    };
    const Case cases[] = {
        {"not JSON", "{", "themes/t.json: /: not valid JSON"},
        {"an unknown field", R"({"skye": {}})", "themes/t.json: /skye: unknown field"},
        {"fog that ends before it starts", R"({"fog": {"start": 50, "end": 20}})",
         "themes/t.json: /fog/end: must be farther than start"},
        {"a colour out of range", R"({"sky": {"top": [0.2, 1.5, 0.3]}})",
         "themes/t.json: /sky/top/1: must lie between 0 and 1"},
        {"no light at all", R"({"light": {"direction": [0, 0, 0]}})",
         "themes/t.json: /light/direction: must not be zero"},
        {"a model name that is a path", R"({"scenery": [{"model": "../Rock"}]})",
         "themes/t.json: /scenery/0/model: must name a model"},
        {"rows too dense", R"({"scenery": [{"model": "Rock", "every": 0.1}]})",
         "themes/t.json: /scenery/0/every: must lie between 1 and 200"},
        {"scenery on the road", R"({"scenery": [{"model": "Rock", "near": 1}]})",
         "themes/t.json: /scenery/0/near: must lie between 2.5 and 200"},
        {"the far side nearer than the near",
         R"({"scenery": [{"model": "Rock", "near": 9, "far": 5}]})",
         "themes/t.json: /scenery/0/far: must not be nearer than near"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same file, and the temporary stream closes it before the read
        // below.
        std::ofstream(dir / "themes" / "t.json") << c.text;
        Theme t;
        // A marker value set before the read; finding it unchanged afterwards shows that the
        // failed read did not write to fogEnd.
        t.fogEnd = 123;
        std::string error;
        EXPECT_FALSE(readThemeFile(dir / "themes" / "t.json", "themes/t.json", t, error));
        EXPECT_EQ(error.rfind(c.line, 0), 0u) << error;
        EXPECT_EQ(t.fogEnd, 123) << "the theme read before is kept";
    }
    // The JSON itself is well formed and Rock has a model file, so the one fault is the second
    // row's Cactus, at index 1.
    std::ofstream(dir / "themes" / "t.json")
        << R"({"scenery": [{"model": "Rock"}, {"model": "Cactus"}]})";
    const auto faults = themeFolderFaults(dir);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "themes/t.json: /scenery/1/model: no model file models/Cactus.glb");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace bl
