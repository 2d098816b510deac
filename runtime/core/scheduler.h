// Timed sequences, scheduled repeats, one-shot invokes and delayed destroys on the scaled
// clock.
//
// Design note. Jobs live in a slot vector with a serial per slot; the wait queue and the timer
// list hold (slot, serial) pairs, so an entry whose job was cancelled (and whose slot may have
// been reused) is recognised as stale without searching. The wait queue is kept in the order
// the waits began: a resumed sequence that waits again is appended, so one pass resumes due
// sequences in wait order and never resumes the same one twice in a frame. A job that is
// running when its owner dies is only flagged; it is destroyed once control returns here, so
// a coroutine frame is never destroyed under its own feet. Steady state allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/sequence.h"

namespace bl {

class Scheduler {
  public:
    // Room for the jobs a level keeps at once, so the first to end mid-level takes no heap.
    Scheduler() { free_.reserve(kFreeRoom); }
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Clock the waits are measured on (the world's scaled time and frame number).
    void setClock(const double* time, const std::uint64_t* frame) {
        time_ = time;
        frame_ = frame;
    }

    void startSequence(Behaviour& owner, Sequence::Handle handle);
    void suspendFor(std::uint32_t job, float seconds);
    void suspendFrame(std::uint32_t job);
    void addRepeat(Behaviour& owner, void (*fn)(Behaviour&), float firstDelay, float period);
    void addInvoke(Behaviour& owner, void (*fn)(Behaviour&), float delay);
    void addDelayedDestroy(GameObject& target, float delay);

    void cancelSequences(Behaviour& owner);
    void cancelTimers(Behaviour& owner);
    void cancelAll(Behaviour& owner) {
        cancelSequences(owner);
        cancelTimers(owner);
    }

    // The sequence step of the frame: due sequences in wait order, then due timers.
    void tick();

    std::size_t liveJobs() const { return live_; }

  private:
    enum class Kind : std::uint8_t { Free, Sequence, Repeat, Invoke, Destroy };
    struct Job {
        Kind kind = Kind::Free;
        bool running = false;
        bool cancelled = false;
        bool frameWait = false;
        std::uint32_t serial = 0;
        Behaviour* owner = nullptr;
        Sequence::Handle handle{};
        void (*fn)(Behaviour&) = nullptr;
        Ref<GameObject> target;
        double start = 0, wait = 0, period = 0;
        std::uint64_t fired = 0, frame = 0;
    };
    struct Entry {
        std::uint32_t job;
        std::uint32_t serial;
    };

    std::uint32_t allocate(Kind kind, Behaviour* owner);
    void release(std::uint32_t job);
    void resume(std::uint32_t job);
    void fireTimer(std::uint32_t job);
    bool due(const Job& j) const;
    bool isLive(const Entry& e) const {
        return jobs_[e.job].serial == e.serial && jobs_[e.job].kind != Kind::Free;
    }
    void cancelOwned(Behaviour& owner, bool sequences);

    std::vector<Job> jobs_{1};  // slot 0 stays free: job 0 means "not started"
    static constexpr std::size_t kFreeRoom = 256;
    std::vector<std::uint32_t> free_;
    std::vector<Entry> waiting_, timers_;
    std::size_t live_ = 0;
    const double* time_ = nullptr;
    const std::uint64_t* frame_ = nullptr;
};

}  // namespace bl
