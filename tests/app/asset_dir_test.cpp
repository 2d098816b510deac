// Finding the asset folder: a broken folder is named with its fault in one line, a given folder
// is the only one tried, an installed folder wins over the source tree, and a broken installed
// folder is reported rather than passed over.
#include "app/asset_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/build_info.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

// Gives each test its own scratch root, emptied before and removed after, so the folders one test
// builds cannot be found by another.
class AssetDir : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test name and process id keep tests that run at the same time in separate processes
        // out of each other's folders.
        root = fs::temp_directory_path() /
               ("brainlane-assets-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        // Only one test makes a folder called "locked". The error code overload lets the call fail
        // quietly in the others, where the throwing form would end the teardown. The rights must
        // come back before remove_all, which cannot list a folder it may not read.
        std::error_code ec;
        fs::permissions(root / "locked", fs::perms::owner_all, ec);
        fs::remove_all(root);
    }

    // A folder under the test's root whose marker reads `marker` (no marker when null).
    fs::path folder(const std::string& name, const char* marker) {
        const fs::path dir = root / name;
        fs::create_directories(dir);
        // The stream is a temporary, so the marker is written out and closed by the end of this
        // statement, before the folder is checked.
        if (marker) std::ofstream(dir / kAssetMarkerName) << marker;
        return dir;
    }

    // Must stay declared above `good`, which is built from it: members are initialised in the
    // order of declaration.
    const std::string version = buildVersion();
    const std::string good = "brainlane assets " + version + "\n";
    fs::path root;
};

TEST_F(AssetDir, EveryBrokenFolderIsNamedWithItsFaultOnOneLine) {
    std::ofstream(root / "plain-file") << "not a folder";
    // A folder that bears the marker's name, so that the marker exists but cannot be read as a
    // file.
    fs::create_directories(root / "marker-is-a-folder" / kAssetMarkerName);
    struct Case {
        fs::path dir;
        std::string fault;
    };
    // The "newer" marker is this version with ".1" added, so a comparison that looked only at the
    // leading characters would wrongly accept it.
    const Case cases[] = {
        {root / "absent", "no such asset folder"},
        {root / "plain-file", "not a folder"},
        {folder("no-marker", nullptr), "not a Brainlane asset folder (it has no version.txt)"},
        {root / "marker-is-a-folder", "not a file"},
        {folder("other-game", "some other game 0.1\n"), "not a Brainlane asset marker"},
        {folder("empty-marker", ""), "not a Brainlane asset marker"},
        {folder("older", "brainlane assets 0.0\n"),
         "assets of Brainlane 0.0, but this is Brainlane " + version},
        {folder("newer", ("brainlane assets " + version + ".1").c_str()),
         "assets of Brainlane " + version + ".1, but"},
    };
    // Three things are held for each error: it names the folder, it names the fault, and it has no
    // line break.
    for (const Case& c : cases) {
        const std::string error = checkAssetDir(c.dir, version);
        EXPECT_NE(error.find(c.dir.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST_F(AssetDir, AFolderOfThisVersionPassesWhateverItsLineEnd) {
    EXPECT_EQ(checkAssetDir(folder("unix", good.c_str()), version), "");
    EXPECT_EQ(
        checkAssetDir(folder("dos", ("brainlane assets " + version + "\r\n").c_str()), version),
        "");
    EXPECT_EQ(
        checkAssetDir(folder("no-line-end", ("brainlane assets " + version).c_str()), version), "");
    EXPECT_EQ(checkAssetDir(BRAINLANE_ASSET_DIR, version), "") << "the checkout's own assets";
}

TEST_F(AssetDir, AnUnreadableFolderIsNamed) {
    const fs::path dir = folder("locked", good.c_str());
    fs::permissions(dir, fs::perms::none);
    // Rights do not hold back the root user, so the folder would still be readable and the
    // expected error would not come. The skip leaves the test here, and TearDown still runs.
    if (::access(dir.c_str(), R_OK) == 0)
        GTEST_SKIP() << "permissions do not bind this user (root)";
    const std::string error = checkAssetDir(dir, version);
    EXPECT_NE(error.find(dir.string() + ": cannot read the asset folder"), std::string::npos)
        << error;
}

TEST_F(AssetDir, TheFirstFolderThatExistsIsTheOneUsed) {
    const fs::path installed = folder("installed", good.c_str());
    const fs::path source = folder("source", good.c_str());
    const fs::path stale = folder("stale", "brainlane assets 0.0\n");
    const fs::path given = folder("given", good.c_str());
    // An unset `given` means no folder was asked for, while an empty string is a request without a
    // name and is an error. In the same way an unset `beside` is no place to look, while root /
    // "absent" is a place with nothing in it.
    struct Case {
        const char* what;
        std::optional<std::string> given;
        std::optional<fs::path> beside, sourceTree;
        // One of these two is empty in each case: a path is expected on success, a piece of the
        // error on failure.
        std::string path, fault;
    };
    const Case cases[] = {
        {"a given folder wins", given.string(), installed, source, given.string(), ""},
        {"a broken given folder is not passed over", (root / "nowhere").string(), installed, source,
         "", (root / "nowhere").string() + ": no such asset folder"},
        {"an empty --assets", std::string(), installed, source, "", "--assets needs a folder name"},
        {"the installed folder wins over the source tree",
         {},
         installed,
         source,
         installed.string(),
         ""},
        {"a stale installed folder is reported, not skipped",
         {},
         stale,
         source,
         "",
         stale.string() + ": assets of Brainlane 0.0"},
        {"no installed folder: the source tree", {}, root / "absent", source, source.string(), ""},
        {"an installed binary has no source tree",
         {},
         installed,
         std::nullopt,
         installed.string(),
         ""},
        {"nothing anywhere names the places tried",
         {},
         root / "absent",
         root / "gone",
         "",
         "no asset folder found; tried " + (root / "absent").string() + ", " +
             (root / "gone").string()},
        {"no executable path and no source tree",
         {},
         std::nullopt,
         std::nullopt,
         "",
         "--assets DIR"},
    };
    for (const Case& c : cases) {
        const AssetDirResult r =
            findAssetDir(c.given, AssetLookup{version, c.beside, c.sourceTree});
        // Checked for failures as well, where the path must be empty, so a rejected folder does
        // not leak out beside its error.
        EXPECT_EQ(r.path, c.path) << c.what;
        if (c.fault.empty())
            EXPECT_TRUE(r.ok()) << c.what << ": " << r.error;
        else
            EXPECT_NE(r.error.find(c.fault), std::string::npos) << c.what << ": " << r.error;
    }
}

TEST(ThisBinaryAssetLookup, LooksBesideTheExecutableAndInTheSourceTreeOnlyFromTheBuildFolder) {
    const std::optional<fs::path> exe = thisExecutable();
    // An assertion that stops the test, because the path is dereferenced further down.
    ASSERT_TRUE(exe);
    const AssetLookup lookup = thisBinaryAssetLookup("../share/brainlane/assets");
    EXPECT_EQ(lookup.version, buildVersion());
    ASSERT_TRUE(lookup.besideExe);
    // The ".." is folded by text alone, so the folder need not exist: for /a/bin/prog the result
    // is /a/share/brainlane/assets.
    EXPECT_EQ(*lookup.besideExe,
              (exe->parent_path() / "../share/brainlane/assets").lexically_normal());
#ifdef BRAINLANE_EXPECT_SOURCE_ASSETS
    // This test runs from inside its build folder.
    ASSERT_TRUE(lookup.sourceTree);
    EXPECT_EQ(*lookup.sourceTree, fs::path(BRAINLANE_ASSET_DIR));
#else
    EXPECT_FALSE(lookup.sourceTree);
#endif
}

}  // namespace
}  // namespace bl
