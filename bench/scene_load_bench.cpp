// Loading the generated benchmark scene from JSON: the same 1,000 objects in ten rows, 500 of
// them with a spinner, written as a scene file. Measures prepare (parse, resolve, validate)
// and prepare plus build into an empty world; tearing the world down is not counted.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/generated_scene.h"
#include "runtime/core/world.h"
#include "runtime/scene/json_scene_source.h"

namespace bl {
namespace {

// Each row takes up to 100 consecutive items, so 250 objects give rows of 100, 100 and 50. The row
// parents come on top of `objects`: 1000 items are written under 10 further Row objects.
std::string generatedSceneJson(int objects, int behaviours) {
    std::string rows;
    for (int r = 0; r * 100 < objects; ++r) {
        std::string children;
        for (int i = r * 100; i < std::min(objects, r * 100 + 100); ++i) {
            if (!children.empty()) children += ",\n";
            // x cycles through -1, 0 and 1 while z is the index, so item 5 sits at 1, 0, 5.
            children += R"(    { "name": "Item)" + std::to_string(i) +
                        R"(", "transform": { "position": [)" + std::to_string(i % 3 - 1) + ", 0, " +
                        std::to_string(i) + "] }";
            // The lowest indices get the spinner, so 500 of 1000 fills rows 0 to 4 and leaves the
            // rest bare. Item 8 turns at 30 + 8 % 7 = 31.
            if (i < behaviours)
                children += R"(, "components": [ { "type": "BenchSpinner", "speed": )" +
                            std::to_string(30 + i % 7) + " } ]";
            children += " }";
        }
        if (!rows.empty()) rows += ",\n";
        rows += R"(  { "name": "Row)" + std::to_string(r) + R"(", "children": [
)" + children + " ] }";
    }
    return "{ \"scene\": \"Generated\", \"objects\": [\n" + rows + " ] }\n";
}

std::unique_ptr<JsonSceneSource> generatedSource() {
    // The name has to match the "type" that generatedSceneJson writes.
    registerType<bench::BenchSpinner>("BenchSpinner");
    auto opened =
        JsonSceneSource::fromFiles({{"scenes/build.json", R"({"scenes": ["Generated"]})"},
                                    {"scenes/Generated.json", generatedSceneJson(1000, 500)}});
    if (!opened.source) std::abort();
    return std::move(opened.source);
}

void BM_SceneLoad_Prepare_1000Objects_500Behaviours(benchmark::State& state) {
    // Made before the loop, so generating the JSON text is not timed.
    auto source = generatedSource();
    for (auto _ : state) {
        std::string error;
        auto prepared = source->prepare("Generated", error);
        if (!prepared) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(prepared);
    }
}

void BM_SceneLoad_PrepareAndBuild_1000Objects_500Behaviours(benchmark::State& state) {
    auto source = generatedSource();
    std::size_t built = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        // The world gets a raw pointer, so `source` must outlive it; it is declared outside the
        // loop.
        world->setSceneSource(source.get());
        state.ResumeTiming();
        std::string error;
        if (!world->loadSceneNow("Generated", error)) state.SkipWithError(error.c_str());
        built = world->objects().size();
        state.PauseTiming();
        // Reset by hand while the clock is paused; left to the end of the scope, the teardown
        // would be timed.
        world.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(built);
}

BENCHMARK(BM_SceneLoad_Prepare_1000Objects_500Behaviours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneLoad_PrepareAndBuild_1000Objects_500Behaviours)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bl

BENCHMARK_MAIN();
