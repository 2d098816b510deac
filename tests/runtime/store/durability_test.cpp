// A write is durable once the commit that carries it returns: a writer process is killed with
// SIGKILL at varying moments, and every value it acknowledged must be in the store when it is
// reopened, with the twin key its commit carried. Early kills also land inside the store's
// creation, which must never leave a file that is refused.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "runtime/store/sqlite_settings_store.h"
#include "tests/runtime/store/temp_dir.h"

namespace bl {
namespace {

constexpr int kTrials = 50;

std::string keyFor(int trial, int i) {
    return "trial_" + std::to_string(trial) + "_" + std::to_string(i);
}

std::string twinFor(int trial, int i) {
    return keyFor(trial, i) + "_twin";
}

// Runs in the child: writes keys 1, 2, 3, ... of its trial, each with its twin in the same
// commit, and reports each only after the commit returned true.
[[noreturn]] void writeUntilKilled(const std::string& path, int trial, int out) {
    StoreOpenResult opened = SqliteSettingsStore::open(path);
    if (!opened.store) _exit(3);
    for (int i = 1;; ++i) {
        if (!opened.store->setInt(keyFor(trial, i), i) ||
            !opened.store->setInt(twinFor(trial, i), -i) || !opened.store->commit()) {
            _exit(4);
        }
        char line[16];
        int n = std::snprintf(line, sizeof line, "%d\n", i);
        if (::write(out, line, static_cast<std::size_t>(n)) != n) _exit(5);
    }
}

// Appends what the child wrote until `stopAtNewline` is satisfied or the pipe closes.
void readFrom(int in, std::string& text, bool stopAtNewline) {
    char buf[4096];
    ssize_t n;
    while ((!stopAtNewline || text.find('\n') == std::string::npos) &&
           (n = ::read(in, buf, sizeof buf)) > 0) {
        text.append(buf, static_cast<std::size_t>(n));
    }
}

// The last complete line the child wrote, or 0.
int lastAcknowledged(const std::string& text) {
    std::size_t end = text.rfind('\n');
    if (end == std::string::npos) return 0;
    std::size_t begin = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
    begin = begin == std::string::npos ? 0 : begin + 1;
    return std::stoi(text.substr(begin, end - begin));
}

TEST(SqliteSettingsStoreDurability, AcknowledgedWritesSurviveSigkill) {
    test::TempDir dir;
    const std::string path = dir.file("settings.db");
    std::size_t settled = 0;  // entries written by earlier trials

    for (int trial = 0; trial < kTrials; ++trial) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            writeUntilKilled(path, trial, fds[1]);
        }
        ::close(fds[1]);
        // Every fifth trial kills blindly, often inside the first open; the others wait for
        // the first acknowledged write and then kill somewhere in the write loop.
        const bool blind = trial % 5 == 0;
        std::string text;
        if (!blind) readFrom(fds[0], text, true);
        ::usleep(static_cast<useconds_t>(blind ? 100 * (trial / 5) : 500 * (trial % 5)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        readFrom(fds[0], text, false);
        ::close(fds[0]);
        const int acked = lastAcknowledged(text);
        if (!blind) {
            EXPECT_GE(acked, 1) << "trial " << trial;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself (exit " << WEXITSTATUS(status) << ") in trial "
            << trial;

        StoreOpenResult reopened = SqliteSettingsStore::open(path);
        ASSERT_NE(reopened.store, nullptr) << "trial " << trial << ": " << reopened.error;
        for (int i = 1; i <= acked; ++i) {
            ASSERT_EQ(reopened.store->getInt(keyFor(trial, i)), i)
                << "trial " << trial << " lost acknowledged write " << i << " of " << acked;
        }
        // The write under way when the kill came may or may not have committed, but never
        // one key without its twin.
        for (int i = 1; i <= acked + 1; ++i) {
            ASSERT_EQ(reopened.store->getInt(twinFor(trial, i)),
                      -reopened.store->getInt(keyFor(trial, i)))
                << "trial " << trial << " split commit " << i;
        }
        // Nothing else may appear, and nothing earlier trials wrote may vanish.
        const std::size_t total = reopened.store->entries().size();
        const bool extra = reopened.store->getInt(keyFor(trial, acked + 1)) == acked + 1;
        EXPECT_EQ(total, settled + 2 * (static_cast<std::size_t>(acked) + (extra ? 1 : 0)))
            << "trial " << trial;
        settled = total;
    }
}

}  // namespace
}  // namespace bl
