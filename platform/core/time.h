// Game clock, seeded randomness and the debug log. All three read the current world, so a run
// is a pure function of the scene files, the seed and the input events.
#pragma once

#include <cstdint>
#include <string_view>

namespace bl {

class Time {
  public:
    static float deltaTime();  // scaled; reads fixedDeltaTime inside fixed steps
    static float unscaledDeltaTime();
    static float time();  // scaled seconds since the world started
    static float unscaledTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static std::uint64_t frameCount();
};

class Random {
  public:
    // Uniform over [a, b); a when b <= a.
    static int Range(int a, int b);
    // Uniform over [a, b], both ends included.
    static float Range(float a, float b);
    static float value();  // [0, 1]
    static void InitState(std::uint64_t seed);
};

class Debug {
  public:
    static void Log(std::string_view line);
};

}  // namespace bl
