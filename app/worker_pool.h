// Work shared among worker processes: each worker takes the next item of `count` not yet taken
// (a counter the workers share), writes the text `work(k)` returns down its pipe, and takes
// another, so a worker held up by a long item or a busy core leaves the rest to the others. The
// parent hears every whole line as it comes in (lines of different workers interleave, a line
// never splits); which worker ran an item is not part of its text. Processes rather than
// threads: each worker has its own world, store, handle table and services, so nothing mutable
// is shared and an item runs exactly as it would alone.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace bl {

enum class PoolEnd {
    Finished,      // every worker ended well
    WorkerFailed,  // one died or could not send all it had
    NotStarted,    // a worker could not be started; `error` says why
};

// Flush buffered output before the call: a worker starts with a copy of it. `jobs` is at most
// `count`, and at least 1.
PoolEnd runWorkerPool(std::uint64_t count, int jobs,
                      const std::function<std::string(std::uint64_t item)>& work,
                      const std::function<void(const std::string& line)>& heard,
                      std::string& error);

}  // namespace bl
