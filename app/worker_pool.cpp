#include "app/worker_pool.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace bl {

PoolEnd runWorkerPool(std::uint64_t count, int jobs,
                      const std::function<std::string(std::uint64_t item)>& work,
                      const std::function<void(const std::string& line)>& heard,
                      std::string& error) {
    std::fflush(nullptr);
    std::vector<int> fds;
    std::vector<pid_t> pids;
    for (int w = 0; w < jobs; ++w) {
        int p[2];
        if (pipe(p) != 0) {
            error = std::string("cannot start a worker: ") + std::strerror(errno);
            return PoolEnd::NotStarted;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            error = std::string("cannot start a worker: ") + std::strerror(errno);
            return PoolEnd::NotStarted;
        }
        if (pid == 0) {
            close(p[0]);
            for (int fd : fds) close(fd);
            for (std::uint64_t k = static_cast<std::uint64_t>(w); k < count;
                 k += static_cast<std::uint64_t>(jobs)) {
                const std::string text = work(k);
                for (std::size_t done = 0; done < text.size();) {
                    const ssize_t n = write(p[1], text.data() + done, text.size() - done);
                    if (n <= 0) _exit(3);
                    done += static_cast<std::size_t>(n);
                }
            }
            close(p[1]);
            _exit(0);
        }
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
            if (polls[i].fd < 0 || !(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = read(polls[i].fd, buf, sizeof buf);
            if (n <= 0) {
                close(polls[i].fd);
                polls[i].fd = -1;
                --open;
                continue;
            }
            partial[i].append(buf, static_cast<std::size_t>(n));
            std::size_t nl;
            while ((nl = partial[i].find('\n')) != std::string::npos) {
                heard(partial[i].substr(0, nl));
                partial[i].erase(0, nl + 1);
            }
        }
    }
    PoolEnd end = PoolEnd::Finished;
    for (pid_t pid : pids) {
        int ws = 0;
        waitpid(pid, &ws, 0);
        if (!WIFEXITED(ws) || WEXITSTATUS(ws) != 0) end = PoolEnd::WorkerFailed;
    }
    return end;
}

}  // namespace bl
