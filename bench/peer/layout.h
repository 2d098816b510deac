// The peer benchmark world, in one place for both programs that build it (ours through a
// scene file, and the raw Bullet one), so neither can drift from the other or from the stock
// engine's script it copies: a 6 x 1 x 400 ground; 300 static unit boxes in three lanes
// (x = -2, 0, 2) every 3 units of z; 150 trigger slabs 6 x 1 x 0.5 at y = 2 every 2 units;
// two kinematic runners 0.8 x 2 x 0.8 moved 0.2 units a frame and wrapped at z = 300; 20
// balls of radius 0.25 launched at (0, 3, 12) and launched again ahead of the first runner
// when asleep or below y = -5; 200 trivial per-frame behaviours; one 0.02 s step a frame.
#pragma once

#include <cmath>

namespace bl::peer {

struct Vec {
    float x, y, z;
};

constexpr int kStaticBoxes = 300;
constexpr int kTriggers = 150;
constexpr int kRunners = 2;
constexpr int kBalls = 20;
constexpr int kBehaviours = 200;
constexpr int kWarmupFrames = 100;
constexpr float kDt = 0.02f;
constexpr float kRunSpeed = 10.0f;
constexpr float kWrapZ = 300.0f;
constexpr float kFallLimit = -5.0f;
constexpr float kBallRadius = 0.25f;
constexpr Vec kLaunch{0.0f, 3.0f, 12.0f};

// The stock engine's defaults the world runs with: gravity, a linear and angular damping of
// 0.1 (Bullet's (1 - d)^dt per second), friction 1 on every surface, no bounce.
constexpr float kGravity = 9.8f;
constexpr float kDamping = 0.1f;
constexpr float kFriction = 1.0f;

constexpr Vec kGroundAt{0.0f, -0.5f, 200.0f};
constexpr Vec kGroundSize{6.0f, 1.0f, 400.0f};
constexpr Vec kBoxSize{1.0f, 1.0f, 1.0f};
constexpr Vec kTriggerSize{6.0f, 1.0f, 0.5f};
constexpr Vec kRunnerSize{0.8f, 2.0f, 0.8f};

inline Vec boxAt(int i) {
    return {static_cast<float>(i % 3 - 1) * 2.0f, 0.5f, 5.0f + 3.0f * static_cast<float>(i / 3)};
}
inline Vec triggerAt(int i) {
    return {0.0f, 2.0f, 2.0f + 2.0f * static_cast<float>(i)};
}
inline Vec runnerAt(int r) {
    return {-1.0f + 2.0f * static_cast<float>(r), 1.0f, 0.0f};
}
inline Vec ballAt(int i) {
    const float f = static_cast<float>(i);
    return {-2.0f + 0.2f * f, 1.0f + 0.1f * f, 1.0f + 0.5f * f};
}
inline Vec relaunchAt(int i, float runnerZ) {
    return {-2.0f + 0.2f * static_cast<float>(i), 1.5f, runnerZ + 2.0f};
}
inline float nextRunnerZ(float z) {
    z += kRunSpeed * kDt;
    return z > kWrapZ ? z - kWrapZ : z;
}

// Our drag slows by 1 / (1 + drag dt) a step; this is the drag that damps like Bullet's d.
inline float dragFor(float bulletDamping) {
    return (std::pow(1.0f - bulletDamping, -kDt) - 1.0f) / kDt;
}
// What our physics layer hands Bullet for that drag (runtime/physics/body_build.cpp), so the raw
// world runs on the very same numbers and both give the same contacts frame for frame.
inline float dampingOf(float drag) {
    return 1.0f - std::pow(1.0f + drag * kDt, -1.0f / kDt);
}

}  // namespace bl::peer
