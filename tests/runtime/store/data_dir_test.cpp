// Where the data folder comes from, that it is created when missing, and that a path that
// cannot serve as the folder is one line naming it and its source.
#include "runtime/store/data_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/runtime/store/temp_dir.h"

namespace bl {
namespace {

struct Source {
    const char* name;
    std::optional<std::string> cli;  // "@" stands for the test's folder
    const char* xdg;
    const char* home;
    const char* expected;  // relative to the test's folder
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const Source& c, std::ostream* os) {
    *os << c.name;
}

const Source kSources[] = {
    {"CliWins", "@/cli/deep", "@/xdg", "@/home", "/cli/deep"},
    {"CliTrailingSlash", "@/cli/", nullptr, nullptr, "/cli"},
    {"XdgDataHome", std::nullopt, "@/xdg", "@/home", "/xdg/brainlane"},
    {"RelativeXdgIgnored", std::nullopt, "relative/xdg", "@/home", "/home/.local/share/brainlane"},
    {"EmptyXdgIgnored", std::nullopt, "", "@/home", "/home/.local/share/brainlane"},
    {"HomeFallback", std::nullopt, nullptr, "@/home/", "/home/.local/share/brainlane"},
};

std::string expand(const std::string& text, const std::string& root) {
    return text.starts_with('@') ? root + text.substr(1) : text;
}

class DataDirSource : public ::testing::TestWithParam<Source> {};

TEST_P(DataDirSource, ResolvesAndCreatesTheFolder) {
    const Source& s = GetParam();
    test::TempDir dir;
    std::optional<std::string> cli;
    if (s.cli) cli = expand(*s.cli, dir.path());
    std::string xdg = s.xdg ? expand(s.xdg, dir.path()) : "";
    std::string home = s.home ? expand(s.home, dir.path()) : "";
    DataDirResult r =
        resolveDataDir(cli, s.xdg ? xdg.c_str() : nullptr, s.home ? home.c_str() : nullptr);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.path, dir.path() + s.expected);
    EXPECT_TRUE(std::filesystem::is_directory(r.path));
    EXPECT_EQ(settingsStorePath(r.path), r.path + "/settings.db");
}

INSTANTIATE_TEST_SUITE_P(Table, DataDirSource, ::testing::ValuesIn(kSources),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataDir, UnusablePathsAreOneLineNamingPathAndSource) {
    test::TempDir dir;
    const std::string file = dir.file("plain-file");
    test::writeBytes(file, "x");
    const std::string before = test::readBytes(file);

    DataDirResult notDir = resolveDataDir(file, nullptr, nullptr);
    EXPECT_EQ(notDir.error, file + ": exists but is not a directory (data folder from --data-dir)");

    DataDirResult underFile = resolveDataDir(std::nullopt, file.c_str(), nullptr);
    EXPECT_EQ(underFile.error.rfind(file + "/brainlane: cannot create the folder (", 0), 0u)
        << underFile.error;
    EXPECT_NE(underFile.error.find("(data folder from XDG_DATA_HOME)"), std::string::npos);

    EXPECT_EQ(resolveDataDir(std::string(), nullptr, nullptr).error,
              "--data-dir: the folder name is empty");
    EXPECT_EQ(resolveDataDir(std::nullopt, nullptr, "").error,
              "data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir");
    for (const DataDirResult* r : {&notDir, &underFile}) EXPECT_TRUE(r->path.empty());
    EXPECT_EQ(test::readBytes(file), before);
}

}  // namespace
}  // namespace bl

namespace bl {
namespace {

// More ".." than the working folder is deep stops at the root, as the system reads it; the
// store is then made and opened under the folder's real name.
TEST(DataDir, ARelativeFolderIsResolvedByTheSystem) {
    test::TempDir dir;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    std::string dots;
    for (int i = 0; i < 40; ++i) dots += "../";
    DataDirResult r = resolveDataDir(dots + dir.path().substr(1) + "/data");
    std::filesystem::current_path(before);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.path, std::filesystem::canonical(dir.file("data")).string());
}

}  // namespace
}  // namespace bl
