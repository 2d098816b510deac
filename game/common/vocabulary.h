// The scene vocabulary shared by every subsystem: object tags, clip and animator parameter
// names, the names of the templates code spawns, and what a player (the autopilot) or the
// referee of a run recognises things by: buttons, labels, marks on the track and the looks
// (materials) of the track's parts. Compared as exact strings; renaming one in the assets is
// renaming it here, and nowhere else.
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
inline constexpr std::string_view Collect_Effect = "Collect_Effect";
inline constexpr std::string_view Break_Door_Glass = "Break_Door_Glass";
inline constexpr std::string_view M_ShieldGreen = "M_ShieldGreen";
inline constexpr std::string_view M_ShieldRED = "M_ShieldRED";
inline constexpr std::string_view Magic_Goal = "Magic_Goal";
inline constexpr std::string_view Small_Glass = "Small_Glass";
inline constexpr std::string_view Small_Glass_side1 = "Small_Glass_side1";
inline constexpr std::string_view Small_Glass_side2 = "Small_Glass_side2";
inline constexpr std::string_view Win_BrokenGlass = "Win_BrokenGlass";
inline constexpr std::string_view all[] = {Collect_Effect,    Break_Door_Glass,  M_ShieldGreen,
                                           M_ShieldRED,       Magic_Goal,        Small_Glass,
                                           Small_Glass_side1, Small_Glass_side2, Win_BrokenGlass};
}  // namespace bl::templates

// Buttons of the screens, by object name.
namespace bl::buttons {
inline constexpr std::string_view Play = "Play_Button";
inline constexpr std::string_view Restart = "Restart_Button";
inline constexpr std::string_view Collect = "Collect_Button";
inline constexpr std::string_view Video2X = "Video_2X_Button";
inline constexpr std::string_view RateNo = "Rate_No_Button";
inline constexpr std::string_view Fire = "Fire_Button";
inline constexpr std::string_view QuitYes = "Quit_Yes_Button";
}  // namespace bl::buttons

// Objects read by their name: the labels of the screen and the marks along the track.
namespace bl::labels {
inline constexpr std::string_view BrainTotal = "BRAIN_TOTAL_TXT";
inline constexpr std::string_view Question = "Question_TXT";
inline constexpr std::string_view FinishLine = "Finish_Line";
inline constexpr std::string_view Zone = "Zone_TXT";
}  // namespace bl::labels

// The looks of the track's parts, by material name, as the asset catalogue names them.
namespace bl::looks {
inline constexpr std::string_view Glass = "Glass";
inline constexpr std::string_view Hazard = "Hazard";
inline constexpr std::string_view SmasherMetal = "Smasher_Metal";
inline constexpr std::string_view FallingBall = "Falling_Ball";
inline constexpr std::string_view ObstacleRed = "Obstacle_Red";
inline constexpr std::string_view ObstacleGreen = "Obstacle_Green";
inline constexpr std::string_view TargetBoard = "Target_Board";
inline constexpr std::string_view AimMarker = "Aim_Marker";
inline constexpr std::string_view GateNumber = "Gate_Number";
inline constexpr std::string_view GateOperator = "Gate_Operator";
inline constexpr std::string_view GateBrain = "Gate_Brain";
inline constexpr std::string_view GateTaken = "Gate_Taken";
// Brain-power pickups, green and red, and the effects that share their colours.
inline constexpr std::string_view PickupPlus = "Pickup_Plus";
inline constexpr std::string_view PickupMinus = "Pickup_Minus";
inline constexpr std::string_view EffectGreen = "Effect_Green";
inline constexpr std::string_view EffectRed = "Effect_Red";
}  // namespace bl::looks

namespace bl::scenes {
inline constexpr std::string_view PlayArea = "PlayArea";
// A scene's position in the build order, counted from 0, whereas PlayArea identifies its scene by
// name.
inline constexpr int kFirstBuildIndex = 0;
}  // namespace bl::scenes
