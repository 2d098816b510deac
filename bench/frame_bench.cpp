// One headless frame of a generated scene: 1,000 objects, 500 of them with a behaviour that
// does a little work each Update. Reports heap allocations per steady-state frame and the
// cost per behaviour update (the difference against the same scene without behaviours).
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "bench/generated_scene.h"
#include "runtime/core/world.h"

namespace bl {
namespace {

void runFrames(benchmark::State& state, int behaviours) {
    World world;
    bench::buildGeneratedScene(world, 1000, behaviours);
    for (int i = 0; i < 120; ++i) world.step(1.0f / 60.0f);  // warm up: starts, list growth
    const long before = bench::g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        world.step(1.0f / 60.0f);
        ++frames;
    }
    const long allocations = bench::g_allocations.load() - before;
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
    state.counters["behaviours"] = behaviours;
}

void BM_Frame_1000Objects_500Behaviours(benchmark::State& state) {
    runFrames(state, 500);
}
void BM_Frame_1000Objects_NoBehaviours(benchmark::State& state) {
    runFrames(state, 0);
}

BENCHMARK(BM_Frame_1000Objects_500Behaviours);
BENCHMARK(BM_Frame_1000Objects_NoBehaviours);

}  // namespace
}  // namespace bl

BENCHMARK_MAIN();
