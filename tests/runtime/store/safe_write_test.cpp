// Files the user names (a replay, a report, a screenshot) are written whole through a temporary
// made exclusively beside the target: a link planted at the target or at an old temporary name
// is never written through, a target that is not a plain file is refused and left alone, and a
// write that fails leaves the old file as it was and no temporary behind.
#include "runtime/store/safe_write.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/runtime/store/temp_dir.h"

namespace bl {
namespace {

using test::listing;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

TEST(SafeWrite, WritesTheWholeFileAndLeavesNothingElse) {
    TempDir dir;
    const std::string path = dir.file("report.json");
    std::string error;
    ASSERT_TRUE(writeFileSafely(path, "first", error)) << error;
    ASSERT_TRUE(writeFileSafely(path, "second", error)) << error;
    EXPECT_EQ(readBytes(path), "second");
    EXPECT_EQ(listing(dir.path()), std::set<std::string>{"report.json"});
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST(SafeWrite, NeverWritesThroughALinkAndRefusesWhatIsNotAPlainFile) {
    TempDir dir;
    const std::string victim = dir.file("victim");
    writeBytes(victim, "keep me");
    // A link at the name an older writer used for its temporary file.
    std::filesystem::create_symlink(victim, dir.file("replay.txt.part"));
    std::string error;
    ASSERT_TRUE(writeFileSafely(dir.file("replay.txt"), "replay", error)) << error;
    EXPECT_EQ(readBytes(victim), "keep me");
    EXPECT_EQ(readBytes(dir.file("replay.txt")), "replay");

    std::filesystem::create_symlink(victim, dir.file("linked.txt"));
    std::filesystem::create_directory(dir.file("folder"));
    struct Case {
        std::string path;
        std::string fault;
    } cases[] = {
        {dir.file("linked.txt"),
         dir.file("linked.txt") + ": exists and is not a regular file; refused"},
        {dir.file("folder"), dir.file("folder") + ": exists and is not a regular file; refused"},
        {"/dev/full", "/dev/full: exists and is not a regular file; refused"},
        {"/dev/null", "/dev/null: exists and is not a regular file; refused"},
        {dir.file("missing/x.txt"),
         dir.file("missing/x.txt") + ": the folder for it does not exist"},
        {"", "the file name is empty"},
    };
    const std::set<std::string> before = listing(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(writeFileSafely(c.path, "x", error));
        EXPECT_EQ(error, c.fault);
    }
    EXPECT_EQ(readBytes(victim), "keep me");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("linked.txt")));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"))
        << "the device node is still a device";
    EXPECT_EQ(listing(dir.path()), before);
}

// A write cut short (here by a file-size limit, as a full disk would) keeps the old file.
TEST(SafeWrite, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    TempDir dir;
    const std::string path = dir.file("replay.txt");
    writeBytes(path, "old replay");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const bool ok = writeFileSafely(path, std::string(100000, 'x'), error);
        _exit(!ok && error.rfind(path + ": cannot write (File too large)", 0) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write was not refused with its reason";
    EXPECT_EQ(readBytes(path), "old replay");
    EXPECT_EQ(listing(dir.path()), std::set<std::string>{"replay.txt"});
}

}  // namespace
}  // namespace bl
