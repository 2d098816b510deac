/*
 * Forks the workers, lets them draw item numbers from one shared counter, and gathers their text
 * over one pipe each. The counter has to be mapped before the first fork so that parent and
 * children see the same memory. The parent then polls the read ends until every pipe has closed,
 * and only afterwards collects the exit statuses that decide the result.
 */
#include "app/worker_pool.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace bl {

namespace {

// The next item no worker has taken, in a page the workers share after the fork.
class SharedCounter {
  public:
    using Count = std::atomic<std::uint64_t>;
    static_assert(Count::is_always_lock_free, "a counter shared between processes must not lock");

    // If the mapping fails, next_ stays null and errno still holds the reason for the caller's
    // message.
    SharedCounter() {
        void* page =
            mmap(nullptr, sizeof(Count), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (page != MAP_FAILED) next_ = new (page) Count(0);
    }
    ~SharedCounter() {
        if (next_) munmap(next_, sizeof(Count));
    }
    SharedCounter(const SharedCounter&) = delete;
    SharedCounter& operator=(const SharedCounter&) = delete;

    bool ok() const { return next_ != nullptr; }
    // Relaxed order is enough: the atomic add alone gives each caller a different number, and no
    // other data is handed over through it.
    std::uint64_t take() { return next_->fetch_add(1, std::memory_order_relaxed); }

  private:
    Count* next_ = nullptr;
};

}  // namespace

PoolEnd runWorkerPool(std::uint64_t count, int jobs,
                      const std::function<std::string(std::uint64_t item)>& work,
                      const std::function<void(const std::string& line)>& heard,
                      std::string& error) {
    std::fflush(nullptr);
    SharedCounter next;
    if (!next.ok()) {
        error = std::string("cannot start a worker: ") + std::strerror(errno);
        return PoolEnd::NotStarted;
    }
    std::vector<int> fds;
    std::vector<pid_t> pids;
    // Workers already started would otherwise play on, unheard, after the run was refused.
    auto notStarted = [&] {
        // Read errno first, since the kill, waitpid and close calls below may overwrite it.
        error = std::string("cannot start a worker: ") + std::strerror(errno);
        for (pid_t pid : pids) kill(pid, SIGKILL);
        for (pid_t pid : pids) waitpid(pid, nullptr, 0);
        for (int fd : fds) close(fd);
        return PoolEnd::NotStarted;
    };
    for (int w = 0; w < jobs; ++w) {
        int p[2];
        if (pipe(p) != 0) return notStarted();
        const pid_t pid = fork();
        if (pid < 0) {
            const int why = errno;
            close(p[0]);
            close(p[1]);
            errno = why;
            return notStarted();
        }
        if (pid == 0) {
            close(p[0]);
            // These are the read ends of earlier workers' pipes, inherited through the fork; a
            // worker has no use for them.
            for (int fd : fds) close(fd);
            // The counter runs past `count`: with 3 items and 2 workers, items 0 to 2 are handed
            // out, then 3 and 4 end the two loops.
            for (std::uint64_t k = next.take(); k < count; k = next.take()) {
                const std::string text = work(k);
                // A pipe may accept only part of the text, so writing goes on from `done`.
                for (std::size_t done = 0; done < text.size();) {
                    const ssize_t n = write(p[1], text.data() + done, text.size() - done);
                    if (n <= 0) _exit(3);
                    done += static_cast<std::size_t>(n);
                }
            }
            close(p[1]);
            _exit(0);
        }
        // The parent must drop its copy of the write end, or read would never report the end of
        // the pipe and the loop below would not finish. It also keeps later workers from
        // inheriting it.
        close(p[1]);
        fds.push_back(p[0]);
        pids.push_back(pid);
    }
    std::vector<std::string> partial(fds.size());
    std::vector<pollfd> polls;
    for (int fd : fds) polls.push_back({fd, POLLIN, 0});
    std::size_t open = fds.size();
    char buf[65536];
    while (open > 0) {
        if (poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t i = 0; i < polls.size(); ++i) {
            // poll skips negative descriptors, which is how a closed pipe leaves the set while its
            // index still matches `partial`.
            if (polls[i].fd < 0 || !(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = read(polls[i].fd, buf, sizeof buf);
            if (n <= 0) {
                close(polls[i].fd);
                polls[i].fd = -1;
                --open;
                continue;
            }
            // One read can end mid-line: "a\nb" then "c\n" is heard as "a" and "bc". Text from
            // `work` needs a final newline, or it runs into that worker's next item.
            partial[i].append(buf, static_cast<std::size_t>(n));
            std::size_t nl;
            while ((nl = partial[i].find('\n')) != std::string::npos) {
                heard(partial[i].substr(0, nl));
                partial[i].erase(0, nl + 1);
            }
        }
    }
    PoolEnd end = PoolEnd::Finished;
    // Waiting comes after the pipes are drained because a worker blocked on a full pipe could not
    // exit. One bad status marks the whole run, though lines already heard stay heard.
    for (pid_t pid : pids) {
        int ws = 0;
        waitpid(pid, &ws, 0);
        if (!WIFEXITED(ws) || WEXITSTATUS(ws) != 0) end = PoolEnd::WorkerFailed;
    }
    return end;
}

}  // namespace bl
