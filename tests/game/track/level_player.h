// One shipped level slot played from its Play button, by a player who reads the game the way
// a sharp-eyed person reads the screen: the right pane ahead, the red targets the aim line
// meets, the spikes, hammers and balls in its lane, the pickups, the gate values. Or by one
// who presses Play and nothing else. The outcome says who crossed first and how it ended.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/arithmetic/collect_object.h"
#include "game/arithmetic/door_answer_manage.h"
#include "game/arithmetic/math_door_glass.h"
#include "game/arithmetic/nagative_obstacle.h"
#include "game/arithmetic/win_math_q.h"
#include "game/common/keys.h"
#include "game/level/play_area.h"
#include "game/obstacles/obstacle_system.h"
#include "game/obstacles/target.h"
#include "game/race/level_manager.h"
#include "game/runner/player.h"
#include "game/runner/swipe_input.h"
#include "game/shooting/launcher_fps.h"
#include "platform/core/scene.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "runtime/scene/json_scene_source.h"
#include "tests/support/json_scene.h"
#include "tests/support/race_world.h"

namespace bl::test {

// Plays one level from start to finish and reports how it ended. The LevelPlayer constructor seeds
// the world, writes the level settings and loads the scene; loaded() tells whether that worked and
// should be checked before play(). play() presses the button, gathers the level's pieces once and
// then runs frame by frame: a skilled player steers and may shoot, the world steps, and the two
// result dialogs are checked. Steering gives each lane a score from the gathered pieces and swipes
// towards the best. The piece lists and the answer counts are never reset, so one LevelPlayer
// serves one play().
enum class Style { Skilled, Idle };

// When won and lost are both false, the level never started or the time ran out, and how says
// which.
struct LevelOutcome {
    bool won = false;
    bool lost = false;
    // Simulated time at the deciding frame, not wall time. It stays 0 when nothing was decided.
    float seconds = 0.0f;
    int right = 0;
    int wrong = 0;
    int shots = 0;
    // With finishZ and enemySpeed this gives the opponent's lag in seconds: 12 units short of the
    // line at speed 6 is 2 seconds.
    float enemyZ = 0.0f;
    float finishZ = 0.0f;
    float enemySpeed = 0.0f;
    std::string how;  // a few words on how it ended
};

class LevelPlayer {
  public:
    // Seeding comes before the scene is loaded, so that random draws made while loading and
    // starting repeat for the same seed.
    LevelPlayer(int slot, std::uint64_t seed) {
        g.world.random().seed_(seed);
        // The slot is stored before the load, so objects that read it as they start find the right
        // level.
        Settings::SetInt(keys::GAME_LEVEL, slot);
        Settings::SetInt(keys::DISPLAY_LVL_NUMBER, slot);
        Settings::SetInt(keys::GAME_LEVEL_Direct1, 100);
        // The result is kept for the caller, because a constructor cannot use the fatal ASSERT
        // macros.
        loaded_ =
            loadJsonScene(g.world, JsonSceneSource::open(BRAINLANE_ASSET_DIR), "PlayArea", source);
        g.frames(1);
    }
    // The extra frame lets the destruction finish while the source is still installed. The source
    // is null when the load was refused.
    ~LevelPlayer() {
        for (const auto& o : g.world.objects()) Destroy(*o);
        g.frames(1);
        if (source) source->uninstall();
    }
    LevelPlayer(const LevelPlayer&) = delete;
    LevelPlayer& operator=(const LevelPlayer&) = delete;

    ::testing::AssertionResult loaded() const { return loaded_; }

    // Returns the first match that is active together with all its parents, or null, so a hidden
    // dialog is not found this way.
    GameObject* named(const std::string& name) {
        for (const auto& o : g.world.objects())
            if (o->name == name && o->activeInHierarchy()) return o.get();
        return nullptr;
    }

    // The limit counts simulated seconds at 60 frames each, so the default of 120 allows 7200
    // frames.
    LevelOutcome play(Style style, float limitSeconds = 120.0f) {
        LevelOutcome out;
        LevelManager* match = FindObjectOfType<LevelManager>();
        GameObject* play = nullptr;
        for (const auto& o : g.world.objects())
            if (o->name == "Play_Button") play = o.get();
        // A click the button does not accept ends the run here as well, with neither won nor lost
        // set.
        if (!match || !play || !play->getComponent<Button>()->click()) {
            out.how = "no Play button or match";
            return out;
        }
        Player& runner = *match->GetPlayer();
        Player& enemy = *match->GetEnemy();
        GameObject* win = named("LevelComplete_Dialog");
        GameObject* fail = nullptr;
        // Searches without asking whether the object is active, since a dialog that is still
        // hidden has to be found now and watched until it opens.
        for (const auto& o : g.world.objects())
            if (o->name == "LevelComplete_Dialog")
                win = o.get();
            else if (o->name == "LevelFail_Dialog")
                fail = o.get();
        const float startPower = playArea::instance ? playArea::instance->Cur_Brain_Power : 0.0f;
        (void)startPower;
        // Runs after the click and before the first frame, so the lists describe the level as it
        // stands at the start of the race.
        gather();
        const int frames = static_cast<int>(limitSeconds * 60.0f);
        // Far enough back for a shot in the very first frame: 0 - (-1) is more than 0.25.
        float lastShot = -1.0f;
        for (int f = 0; f < frames; ++f) {
            const float now = static_cast<float>(f) / 60.0f;
            if (style == Style::Skilled) {
                // Swipes and shots are given before the frame is stepped, so the game handles them
                // in that same frame.
                steer(runner);
                // Limits fire to about four shots a second. Without the pause a shot would go off
                // in every frame in which the target still reads red.
                if (now - lastShot > 0.25f && aimMeetsRedTarget(runner)) {
                    fire(runner);
                    lastShot = now;
                    ++out.shots;
                }
            }
            g.frames(1);
            // Every 15th frame is a quarter of a second; the positions printed are those after the
            // step.
            if (trace_ && f % 15 == 0)
                std::printf("  t %.2f player x %.2f z %.2f S_POS %d held %d | opponent z %.2f\n",
                            now, runner.transform().position().x, runner.transform().position().z,
                            runner.S_POS, runner.currentObstacleSysem ? 1 : 0,
                            enemy.transform().position().z);
            // Looked at before the fail dialog, so a frame that shows both counts as won.
            if (win && win->activeSelf()) {
                out.won = true;
                out.seconds = now;
                out.how = "won";
                break;
            }
            if (fail && fail->activeSelf()) {
                out.lost = true;
                out.seconds = now;
                // An obstacle hit takes precedence: with IS_Obstacle set the text is "hazard" even
                // if the opponent is finished too. Plain "lost" is left for a fail dialog with
                // neither sign.
                out.how = enemy.isGameOver && !runner.IS_Obstacle
                              ? "opponent first or no brain power"
                              : (runner.IS_Obstacle ? "hazard" : "lost");
                break;
            }
        }
        if (!out.won && !out.lost)
            out.how = "nothing decided; player at z " +
                      std::to_string(runner.transform().position().z) + ", opponent at z " +
                      std::to_string(enemy.transform().position().z);
        // Read after the loop, so these hold the state at the deciding frame or at the time limit.
        out.enemyZ = enemy.transform().position().z;
        for (const auto& o : g.world.objects())
            if (o->name == "Finish_Line" && o->activeInHierarchy())
                out.finishZ = o->transform().position().z;
        out.enemySpeed = enemy.initialSpeed;
        out.right = right_;
        out.wrong = wrong_;
        return out;
    }

    // Declared ahead of the source and the reference lists. Members are destroyed in reverse
    // order, so the world outlives them.
    RaceWorld g;
    std::unique_ptr<JsonSceneSource> source;
    // Only the presence of the variable counts; setting it to 0 also turns the trace on.
    bool trace_ = std::getenv("BRAINLANE_LEVEL_TRACE") != nullptr;

  private:
    // What the shown level holds, read once: a piece that goes reads null from then on.
    void gather() {
        for (Door_Answer_Manage* d : FindObjectsOfType<Door_Answer_Manage>())
            doorSets_.emplace_back(*d);
        for (Math_Door_Glass* p : FindObjectsOfType<Math_Door_Glass>()) panes_.emplace_back(*p);
        for (Nagative_Obstacle* h : FindObjectsOfType<Nagative_Obstacle>())
            hazards_.emplace_back(*h);
        for (Collect_Object* c : FindObjectsOfType<Collect_Object>()) pickups_.emplace_back(*c);
        for (Win_Math_Q* w : FindObjectsOfType<Win_Math_Q>()) gates_.emplace_back(*w);
        // Smashers and falling balls are recognised by tag, and only those active at this moment
        // are listed. One switched on later goes unnoticed.
        for (const auto& o : g.world.objects())
            if (o->activeInHierarchy() &&
                (o->compareTag("Smasher") || o->compareTag("FallingBalls")))
                blockers_.emplace_back(*o);
    }
    std::vector<Ref<Door_Answer_Manage>> doorSets_;
    std::vector<Ref<Math_Door_Glass>> panes_;
    std::vector<Ref<Nagative_Obstacle>> hazards_;
    std::vector<Ref<Collect_Object>> pickups_;
    std::vector<Ref<Win_Math_Q>> gates_;
    std::vector<Ref<GameObject>> blockers_;

    // Rounds a position to lane -1, 0 or 1. A runner at x 0.4 in mid-swipe still counts as in the
    // middle, at 0.6 as on the right.
    static float laneOf(float x) { return x < -0.5f ? -1.0f : (x > 0.5f ? 1.0f : 0.0f); }

    LauncherFPS* launcherOf(Player& runner) {
        return runner.gameObject().getComponentInChildren<LauncherFPS>();
    }
    bool aimMeetsRedTarget(Player& runner) {
        LauncherFPS* l = launcherOf(runner);
        // Without a launcher, an aim line or something hit there is nothing to shoot at, and each
        // pointer has to be checked before the next is followed.
        if (!l || !l->tp || !l->tp->hitSomething() || !l->tp->hitInfo3D().collider) return false;
        const Target* t = l->tp->hitInfo3D().collider->gameObject().getComponent<Target>();
        // A target that opens a second group (a ball tank's side) is worth a shot while that
        // side holds red; a second hit would close it again.
        const ObstacleSystem* opens = t && t->obstacleSystem_2
                                          ? t->obstacleSystem_2.get()
                                          : (t ? t->GetObstacleSystem() : nullptr);
        return opens && opens->GetIsCurrentlyRed();
    }
    // The press goes before the launch, both within one frame. Without a launcher nothing happens.
    void fire(Player& runner) {
        if (LauncherFPS* l = launcherOf(runner)) {
            l->touchEnter();
            l->launchNow();
        }
    }

    // Lane scores for what stands ahead; the best lane wins, the current one on a tie.
    void steer(Player& runner) {
        const Vector3 p = runner.transform().position();
        std::vector<float> lanes = {-1.0f, 1.0f};
        // The middle is offered only while S_POS is 0. After that the choice is between the two
        // sides.
        if (runner.S_POS == 0) lanes.insert(lanes.begin() + 1, 0.0f);
        const float here = laneOf(p.x);
        float best = here;
        // Lower than the scores these rules produce in play, so the first lane looked at is
        // accepted even when every lane holds hazards.
        float bestScore = -1e9f;
        // Once the runner has won the race, doors and hazards no longer count and only the gates
        // do.
        const bool finished = runner.isWin;
        for (float lane : lanes) {
            // The other scores are whole numbers, so half a point settles a tie and never
            // outweighs a real difference.
            float s = lane == here ? 0.5f : 0.0f;
            s += finished ? gateScore(lane, p.z) : trackScore(lane, p.z);
            if (s > bestScore) {
                bestScore = s;
                best = lane;
            }
        }
        // No new swipe is given while one is under way. The choice is made afresh each frame, so a
        // lane that turns bad is left as soon as the step is over.
        if (best != here && SwipeInput::Instance && !runner.Swipe_Step) {
            if (best < here)
                SwipeInput::Instance->BT_LEFT_Swipe();
            else
                SwipeInput::Instance->BT_Right_Swipe();
        }
        countAnswers();
    }

    float trackScore(float lane, float z) {
        float s = 0.0f;
        // the nearest door set ahead decides most
        float nearest = 1e9f;
        for (const auto& d : doorSets_) {
            if (!d) continue;
            // A door set remains the nearest until the runner is 0.2 past it, which keeps the
            // choice of lane steady while passing through.
            const float dz = d->transform().position().z - z;
            if (dz > -0.2f && dz < nearest) nearest = dz;
        }
        for (const auto& pane : panes_) {
            if (!pane) continue;
            const Vector3 q = pane->transform().position();
            // Keeps only panes of the nearest set, and only within 14 units. With the set 10
            // ahead, a pane 10.3 ahead counts and one 11 ahead does not. With no set ahead,
            // nearest is still 1e9 and every pane is skipped.
            if (std::fabs(q.z - z - nearest) > 0.5f || nearest > 14.0f) continue;
            if (laneOf(q.x) == lane) s += pane->IS_answer ? 50.0f : -20.0f;
        }
        auto ahead = [&](const GameObject& o, float range) {
            const Vector3 q = o.transform().position();
            // behind the runner's centre still counts until its back is clear of the thing
            return q.z - z > -1.0f && q.z - z < range && laneOf(q.x) == lane;
        };
        // A hazard outweighs the right answer: 50 - 200 is -150, worse than the -20 of a wrong
        // pane. A blocker does too, with 50 - 100.
        for (const auto& h : hazards_)
            if (h && ahead(h->gameObject(), 7.0f)) s -= 200.0f;
        for (const auto& o : blockers_)
            if (o && ahead(*o, 7.0f)) s -= 100.0f;
        // One pickup cannot pull the runner through a wrong pane: -20 + 15 is -5, against 50 for
        // the right one.
        for (const auto& c : pickups_)
            if (c && ahead(c->gameObject(), 9.0f)) s += c->IS_Positive ? 15.0f : -15.0f;
        return s;
    }

    // A gate's worth to the result so far: big numbers, then times and plus.
    float gateScore(float lane, float z) {
        float nearest = 1e9f;
        Win_Math_Q* pick = nullptr;
        for (const auto& ref : gates_) {
            Win_Math_Q* gate = ref.get();
            if (!gate) continue;
            const Vector3 q = gate->transform().position();
            // A gate is out once it, or the one its Script_Var points to, has been entered.
            if (gate->IS_ENTER || (gate->Script_Var && gate->Script_Var->IS_ENTER)) continue;
            if (q.z - z < 0.3f || laneOf(q.x) != lane) continue;
            // Only the nearest gate in the lane counts, so the runner plans a single row ahead.
            if (q.z - z < nearest) {
                nearest = q.z - z;
                pick = gate;
            }
        }
        // An empty lane scores 0 and is therefore preferred to a division or a subtraction.
        if (!pick) return 0.0f;
        if (pick->IS_OPERATOR) {
            const std::string& op = pick->Win_QUS;
            return op == "*" ? 30.0f : op == "+" ? 20.0f : op == "/" ? -10.0f : -20.0f;
        }
        // Text that does not start with a number gives 0 here, the same as an empty lane.
        return static_cast<float>(std::atoi(pick->Win_QUS.c_str()));
    }

    void countAnswers() {
        std::size_t panes = 0;
        for (const auto& p : panes_) panes += p ? 1 : 0;
        if (panes < lastPanes_ && playArea::instance) {
            const float power = playArea::instance->Cur_Brain_Power;
            if (power > lastPower_)
                ++right_;
            else
                ++wrong_;
        }
        // Both values are kept for the next call, so each frame is compared with the one before.
        // Without a playArea the last known power stands.
        lastPanes_ = panes;
        if (playArea::instance) lastPower_ = playArea::instance->Cur_Brain_Power;
    }

    ::testing::AssertionResult loaded_ = ::testing::AssertionFailure();
    std::size_t lastPanes_ = 1000000;
    float lastPower_ = 0.0f;
    int right_ = 0;
    int wrong_ = 0;
};

}  // namespace bl::test
