#include "runtime/core/scheduler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/core/scene.h"

namespace bl {

namespace {
// Frame times are binary fractions of decimal waits (0.1 s is six 1/60 s frames that sum to a
// hair under 0.1 in floating point); this tolerance keeps such waits on their intended frame.
constexpr double kWaitTolerance = 1e-6;
}  // namespace

// Behaviour keeps a count of its jobs so that cancelling for a behaviour with none is free.
struct SchedulerAccess {
    static void add(Behaviour& b, int delta) {
        b.scheduledJobs_ = static_cast<std::uint16_t>(b.scheduledJobs_ + delta);
    }
    static bool none(const Behaviour& b) { return b.scheduledJobs_ == 0; }
};

namespace {
void accountJob(Behaviour* owner, int delta) {
    if (owner) SchedulerAccess::add(*owner, delta);
}
}  // namespace

Scheduler::~Scheduler() {
    for (auto& j : jobs_)
        if (j.kind == Kind::Sequence && j.handle) j.handle.destroy();
}

std::uint32_t Scheduler::allocate(Kind kind, Behaviour* owner) {
    std::uint32_t id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<std::uint32_t>(jobs_.size());
        jobs_.emplace_back();
    }
    Job& j = jobs_[id];
    const std::uint32_t serial = j.serial + 1;
    j = Job{};
    j.serial = serial;
    j.kind = kind;
    j.owner = owner;
    j.start = *time_;
    j.frame = *frame_;
    accountJob(owner, +1);
    ++live_;
    return id;
}

void Scheduler::release(std::uint32_t id) {
    Job& j = jobs_[id];
    if (j.kind == Kind::Free) return;
    if (j.kind == Kind::Sequence && j.handle) j.handle.destroy();
    accountJob(j.owner, -1);
    const std::uint32_t serial = j.serial;
    j = Job{};
    j.serial = serial + 1;  // stale queue entries no longer match
    free_.push_back(id);
    --live_;
}

void Scheduler::startSequence(Behaviour& owner, Sequence::Handle handle) {
    const std::uint32_t id = allocate(Kind::Sequence, &owner);
    jobs_[id].handle = handle;
    handle.promise().job = id;
    resume(id);  // runs at once up to its first wait, like a plain call would
}

void Scheduler::resume(std::uint32_t id) {
    Job& before = jobs_[id];
    before.running = true;
    Sequence::Handle h = before.handle;
    h.resume();
    // The vector may have grown inside resume(): index again.
    Job& j = jobs_[id];
    j.running = false;
    if (j.cancelled || h.done()) release(id);
}

void Scheduler::suspendFor(std::uint32_t id, float seconds) {
    if (id == 0 || id >= jobs_.size()) {
        std::fprintf(stderr, "sequence awaited outside StartSequence\n");
        std::abort();
    }
    Job& j = jobs_[id];
    j.start = *time_;
    j.frame = *frame_;
    j.wait = seconds;
    j.frameWait = false;
    waiting_.push_back({id, j.serial});
}

void Scheduler::suspendFrame(std::uint32_t id) {
    suspendFor(id, 0.0f);
    jobs_[id].frameWait = true;
}

void Scheduler::addRepeat(Behaviour& owner, void (*fn)(Behaviour&), float firstDelay,
                          float period) {
    const std::uint32_t id = allocate(Kind::Repeat, &owner);
    jobs_[id].fn = fn;
    jobs_[id].wait = firstDelay;
    jobs_[id].period = period;
    timers_.push_back({id, jobs_[id].serial});
}

void Scheduler::addInvoke(Behaviour& owner, void (*fn)(Behaviour&), float delay) {
    const std::uint32_t id = allocate(Kind::Invoke, &owner);
    jobs_[id].fn = fn;
    jobs_[id].wait = delay;
    timers_.push_back({id, jobs_[id].serial});
}

void Scheduler::addDelayedDestroy(GameObject& target, float delay) {
    const std::uint32_t id = allocate(Kind::Destroy, nullptr);
    jobs_[id].target = Ref<GameObject>(target);
    jobs_[id].wait = delay;
    timers_.push_back({id, jobs_[id].serial});
}

void Scheduler::cancelOwned(Behaviour& owner, bool sequences) {
    if (SchedulerAccess::none(owner)) return;
    for (std::uint32_t id = 1; id < jobs_.size(); ++id) {
        Job& j = jobs_[id];
        if (j.owner != &owner || j.kind == Kind::Free) continue;
        if ((j.kind == Kind::Sequence) != sequences) continue;
        if (j.running)
            j.cancelled = true;
        else
            release(id);
    }
}

void Scheduler::cancelSequences(Behaviour& owner) {
    cancelOwned(owner, true);
}
void Scheduler::cancelTimers(Behaviour& owner) {
    cancelOwned(owner, false);
}

bool Scheduler::due(const Job& j) const {
    if (*frame_ <= j.frame) return false;  // never in the frame the wait began
    if (j.kind == Kind::Sequence && j.frameWait) return true;
    double at = j.wait;
    if (j.kind == Kind::Repeat) at += j.period * static_cast<double>(j.fired);
    return *time_ - j.start + kWaitTolerance >= at;
}

void Scheduler::fireTimer(std::uint32_t id) {
    Job& j = jobs_[id];
    if (j.kind == Kind::Destroy) {
        if (GameObject* target = j.target.get()) Destroy(*target);
        release(id);
        return;
    }
    j.running = true;
    ++j.fired;
    Behaviour* owner = j.owner;
    auto fn = j.fn;
    fn(*owner);
    Job& after = jobs_[id];
    after.running = false;
    if (after.cancelled || after.kind == Kind::Invoke) release(id);
}

void Scheduler::tick() {
    const std::size_t waitingNow = waiting_.size();
    for (std::size_t i = 0; i < waitingNow; ++i) {
        const Entry e = waiting_[i];
        if (!isLive(e)) continue;
        if (!due(jobs_[e.job])) continue;
        waiting_[i].serial = ~0u;  // consumed: the sequence re-queues itself if it waits again
        resume(e.job);
    }
    std::erase_if(waiting_, [this](const Entry& e) { return e.serial == ~0u || !isLive(e); });

    const std::size_t timersNow = timers_.size();
    for (std::size_t i = 0; i < timersNow; ++i) {
        const Entry e = timers_[i];
        // A repeat whose period is shorter than the frame catches up, bounded so a zero
        // period cannot spin.
        for (int guard = 0; guard < 64 && isLive(e) && due(jobs_[e.job]); ++guard) {
            fireTimer(e.job);
            if (jobs_[e.job].period <= 0.0) break;
        }
    }
    std::erase_if(timers_, [this](const Entry& e) { return !isLive(e); });
}

}  // namespace bl
