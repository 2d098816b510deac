// The scene vocabulary shared by every subsystem: object tags, clip and animator parameter
// names, and the names of the templates code spawns. Compared as exact strings.
#pragma once

#include <string_view>

namespace bl::tags {
// Match tags whole: a prefix test for "Enemy" would also accept "EnemyBall".
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view Enemy = "Enemy";
inline constexpr std::string_view Ball = "Ball";
inline constexpr std::string_view EnemyBall = "EnemyBall";
inline constexpr std::string_view Particle = "Particle";
inline constexpr std::string_view Target = "Target";
inline constexpr std::string_view Smasher = "Smasher";
inline constexpr std::string_view HillObstacle = "HillObstacle";
inline constexpr std::string_view FallingBalls = "FallingBalls";
inline constexpr std::string_view LevelEndCubes = "LevelEndCubes";
inline constexpr std::string_view GameWin = "GameWin";
inline constexpr std::string_view IS_CENTER = "IS_CENTER";
}  // namespace bl::tags

namespace bl::clips {
// The unusual spelling is part of the value. Changing it here alone would break the match with a
// clip stored under this name.
inline constexpr std::string_view idel = "idel";
inline constexpr std::string_view run_aim = "run_aim";
inline constexpr std::string_view death = "death";
inline constexpr std::string_view dance_fail = "dance_fail";
inline constexpr std::string_view dance_win1 = "dance_win1";
inline constexpr std::string_view dance_win2 = "dance_win2";
inline constexpr std::string_view door_close = "door_close";
inline constexpr std::string_view door_open = "door_open";
// Animator parameters.
inline constexpr std::string_view isDead = "isDead";
// Like isDead, this names a parameter and not a clip. Both sorts have the same type and namespace,
// so passing one where the other is wanted still compiles.
inline constexpr std::string_view levelEnd = "levelEnd";
inline constexpr std::string_view isRed = "isRed";
}  // namespace bl::clips

namespace bl::templates {
// Win_Math_Q spawns this when a gate is taken. A name that spawnTemplate can't load is logged and
// skipped, so a misspelled one shows up only as a log line and a missing effect.
inline constexpr std::string_view Collect_Effect = "Collect_Effect";
inline constexpr std::string_view Break_Door_Glass = "Break_Door_Glass";
inline constexpr std::string_view M_ShieldGreen = "M_ShieldGreen";
// RED is in capitals while its counterpart ends in Green; keep the difference, since letter case
// counts in the match.
inline constexpr std::string_view M_ShieldRED = "M_ShieldRED";
inline constexpr std::string_view Magic_Goal = "Magic_Goal";
inline constexpr std::string_view Small_Glass = "Small_Glass";
inline constexpr std::string_view Small_Glass_side1 = "Small_Glass_side1";
inline constexpr std::string_view Small_Glass_side2 = "Small_Glass_side2";
inline constexpr std::string_view Win_BrokenGlass = "Win_BrokenGlass";
}  // namespace bl::templates

namespace bl::scenes {
inline constexpr std::string_view PlayArea = "PlayArea";
// A scene's position in the build order, counted from 0, whereas PlayArea identifies its scene by
// name.
inline constexpr int kFirstBuildIndex = 0;
}  // namespace bl::scenes
