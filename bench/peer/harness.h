// The frame loop, arguments and report shared by the programs that run the peer world. It
// times frames the way the stock engine's script does: a frame is the time between the ends of
// two frames, the physics share runs from the start of the per-step script to the end of the
// frame, the first 100 frames are warm-up. Include from a program's main file only (it brings
// the allocation counter, which replaces operator new).
#pragma once

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/peer/counters.h"
#include "bench/peer/layout.h"

namespace bl::peer {

struct Args {
    std::string mode = "full";  // full | nobehav | behavonly | empty | load, and save for ours
    int frames = 5000;
    std::string assets = "/tmp/brainlane-peer-world";  // where save writes and load reads
    bool bodies() const {
        return mode == "full" || mode == "nobehav" || mode == "load" || mode == "save";
    }
    bool behaviours() const {
        return mode == "full" || mode == "behavonly" || mode == "load" || mode == "save";
    }
};

// key=value arguments, as the stock engine's script takes them; a bad one is one line on
// stderr naming it.
inline bool parseArgs(int argc, char** argv, const char* program, bool hasScenes, Args& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto eq = a.find('=');
        const std::string key = a.substr(0, eq),
                          value = eq == std::string::npos ? "" : a.substr(eq + 1);
        if (key == "frames" && eq != std::string::npos) {
            char* end = nullptr;
            const long v = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || v <= 0 || v > 10000000) {
                std::fprintf(stderr, "%s: frames=%s: not a whole number from 1 to 10000000\n",
                             program, value.c_str());
                return false;
            }
            out.frames = static_cast<int>(v);
        } else if (key == "mode" && eq != std::string::npos) {
            const bool known = value == "full" || value == "nobehav" || value == "behavonly" ||
                               value == "empty" || value == "load" ||
                               (hasScenes && value == "save");
            if (!known) {
                std::fprintf(stderr,
                             "%s: mode=%s: not one of full, nobehav, behavonly, empty, load%s\n",
                             program, value.c_str(), hasScenes ? ", save" : "");
                return false;
            }
            out.mode = value;
        } else if (hasScenes && key == "assets" && eq != std::string::npos && !value.empty()) {
            out.assets = value;
        } else {
            std::fprintf(stderr, "%s: %s: unknown argument (frames=N mode=M%s)\n", program,
                         a.c_str(), hasScenes ? " assets=DIR" : "");
            return false;
        }
    }
    return true;
}

struct Timing {
    std::vector<double> frames, steps;  // microseconds, to the nanosecond the clock gives
    long firstFrameMicros = 0;
    long allocations = 0;  // operator new calls over the timed frames
    double seconds = 0;
};

// Runs warm-up plus `frames` frames of `step`, timing each one.
template <class Step>
Timing runFrames(int frames, Step&& step) {
    Timing t;
    t.frames.reserve(static_cast<std::size_t>(frames));
    t.steps.reserve(static_cast<std::size_t>(frames));
    const Clock::time_point start = Clock::now();
    Clock::time_point prev = start, timedStart = start;
    long allocationsBefore = 0;
    for (int frame = 1; frame <= kWarmupFrames + frames; ++frame) {
        g_counters.iterationStart = Clock::now();
        step();
        const Clock::time_point now = Clock::now();
        if (frame == 1) t.firstFrameMicros = microsBetween(start, now);
        if (frame > kWarmupFrames) {
            t.frames.push_back(std::chrono::duration<double, std::micro>(now - prev).count());
            t.steps.push_back(
                std::chrono::duration<double, std::micro>(now - g_counters.iterationStart).count());
        } else if (frame == kWarmupFrames) {
            allocationsBefore = bl::bench::g_allocations.load();
            timedStart = now;
        }
        prev = now;
    }
    t.allocations = bl::bench::g_allocations.load() - allocationsBefore;
    t.seconds = std::chrono::duration<double>(prev - timedStart).count();
    return t;
}

inline double sortedAt(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(static_cast<double>(v.size()) * q))];
}

inline double peakResidentMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// The stock engine's RESULT line, key for key, then our own keys.
inline void printResult(const char* engine, const Args& a, int nodes, long buildMicros,
                        long loadMicros, const Timing& t) {
    std::printf("first_frame_us=%ld\n", t.firstFrameMicros);
    double total = 0;
    for (double v : t.frames) total += v;
    const std::size_t n = t.frames.size();
    const struct mallinfo2 mi = mallinfo2();
    std::printf(
        "RESULT engine=%s mode=%s nodes=%d frames=%zu build_us=%ld load_us=%ld mean_us=%.2f "
        "median_us=%.2f "
        "p95_us=%.2f phys_step_median_us=%.2f trig_enters=%ld respawns=%ld static_mem_MB=%.1f "
        "video=none "
        "fps_engine=%.1f allocs_per_frame=%.3f allocs_timed=%ld peak_rss_MB=%.1f "
        "first_frame_us=%ld\n",
        engine, a.mode.c_str(), nodes, n, buildMicros, loadMicros, total / static_cast<double>(n),
        sortedAt(t.frames, 0.5), sortedAt(t.frames, 0.95), sortedAt(t.steps, 0.5),
        g_counters.triggerEnters, g_counters.respawns,
        static_cast<double>(mi.uordblks + mi.hblkhd) / 1048576.0,
        t.seconds > 0 ? static_cast<double>(n) / t.seconds : 0.0,
        static_cast<double>(t.allocations) / static_cast<double>(n), t.allocations,
        peakResidentMB(), t.firstFrameMicros);
}

}  // namespace bl::peer
