// `brainlane sim --levels` on a data folder whose store is not a store: the file is kept aside
// and the run says so in one line, as every front end does, then plays on a fresh store.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace bl::test {
namespace {

namespace fs = std::filesystem;

TEST(SimLevelsStore, AStoreKeptAsideIsOneLine) {
    std::string tmpl = (fs::temp_directory_path() / "brainlane-notice-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    { std::ofstream(dir / "settings.db") << "not a store"; }
    const fs::path errFile = dir / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> args{BRAINLANE_EXE, "sim", "--autopilot", "skilled",
                                  "--levels",    "1",   "--data-dir",  dir.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::ifstream in(errFile);
    const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    const std::string head = "brainlane sim: " + (dir / "settings.db").string() +
                             ": not a settings store (not a SQLite database); kept as " +
                             (dir / "settings.db.damaged-").string();
    EXPECT_EQ(err.rfind(head, 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace bl::test
