/*
 * Walks a built level scene and gathers a line for each thing wrong, going on after each so one
 * run lists them all. The environments, runners and question bank come first, because the last
 * loop needs what they leave behind: the environment of each slot, the question count of each
 * level, and the two runners. That loop lays out a copy of each level's track and checks its door
 * sets, gates and stoppers. evaluateQuestion works out each sum, so that the stored right answer
 * can be compared with it.
 */
#include "game/track/level_invariants.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "game/arithmetic/door_answer_manage.h"
#include "game/arithmetic/maths_question_manager.h"
#include "game/arithmetic/win_math_q.h"
#include "game/level/play_area.h"
#include "game/obstacles/obstacle_system.h"
#include "game/obstacles/player_stoper_when_red.h"
#include "game/obstacles/target.h"
#include "game/race/level_manager.h"
#include "game/runner/player.h"
#include "game/shooting/launcher_fps.h"
#include "game/shooting/shooter_ai.h"
#include "game/track/level_track.h"
#include "platform/core/scene.h"
#include "platform/physics.h"

namespace bl {

namespace {

// Entries past this count in the environment or question lists are not looked at.
constexpr int kSlots = 10;

// A world box of a box collider (its object unrotated, as every stopper, target and shooter
// volume of the game stands).
struct WorldBox {
    Vector3 min, max;
    bool contains(Vector3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
               p.z <= max.z;
    }
};
// Transforms two opposite corners and sorts them on each axis, since a negative scale would swap
// low and high. Two corners are enough only while the object is not rotated.
WorldBox boxOf(const BoxCollider& c) {
    const Transform& t = c.transform();
    const Vector3 a = t.TransformPoint(c.center() - c.size() * 0.5f);
    const Vector3 b = t.TransformPoint(c.center() + c.size() * 0.5f);
    return {{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
            {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}};
}

// Whether the ray from `o` along `d` meets the box within `reach`, grown by `pad` each way.
bool rayMeets(Vector3 o, Vector3 d, WorldBox b, float pad, float reach) {
    // The stretch of the ray that lies inside every axis range tested so far. Starting at 0 and
    // reach leaves out boxes behind the origin or too far off. Along z from 0 with direction 1, a
    // box at 5 to 6 padded by 0.12 narrows it to 4.88 to 6.12.
    float t0 = 0.0f, t1 = reach;
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    const float lo[3] = {b.min.x - pad, b.min.y - pad, b.min.z - pad};
    const float hi[3] = {b.max.x + pad, b.max.y + pad, b.max.z + pad};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, and dividing by its near-zero
        // direction would be meaningless: it misses if it starts outside them, and otherwise the
        // axis sets no limit.
        if (std::fabs(ds[i]) < 1e-6f) {
            if (os[i] < lo[i] || os[i] > hi[i]) return false;
            continue;
        }
        float a = (lo[i] - os[i]) / ds[i], c = (hi[i] - os[i]) / ds[i];
        // Going down the axis, the ray meets the high face first.
        if (a > c) std::swap(a, c);
        t0 = std::max(t0, a);
        t1 = std::min(t1, c);
        if (t0 > t1) return false;
    }
    return true;
}

// Climbs the parents and puts each name in front, so that objects of the same name under different
// parents can be told apart in a fault line.
std::string nameOf(const GameObject& o) {
    std::string path = o.name;
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

// --- sums -------------------------------------------------------------------------------
struct Parser {
    // A reference, so the string must outlive the parser; evaluateQuestion keeps its sum in a
    // local for this.
    const std::string& s;
    std::size_t i = 0;
    bool ok = true;
    void space() {
        while (i < s.size() && s[i] == ' ') ++i;
    }
    bool number(long long& v) {
        space();
        if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        v = 0;
        // Reading stops once the value reaches 1000000000, which keeps it well inside a long long.
        // Digits left over then stand where an operator should, and the question is refused.
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && v < 1000000000LL)
            v = v * 10 + (s[i++] - '0');
        return true;
    }
    // Reads one run of products and quotients, left to right, and stops at anything else, which
    // the caller must accept as + or - or refuse. This gives x and / their precedence: in "3 + 4 x
    // 2" the second term is already 8 when it is added, making 11.
    bool term(long long& v) {
        if (!number(v)) return false;
        for (;;) {
            space();
            if (i >= s.size() || (s[i] != 'x' && s[i] != '*' && s[i] != '/')) return true;
            const char op = s[i++];
            long long b = 0;
            if (!number(b)) return false;
            if (op == '/') {
                // Only exact division counts: "8 / 2 x 3" gives 12, while "7 / 2" and division by
                // zero are refused.
                if (b == 0 || v % b != 0) return false;
                v /= b;
            } else {
                v *= b;
            }
        }
    }
};
}  // namespace

bool evaluateQuestion(const std::string& question, long long& value) {
    const std::size_t eq = question.find('=');
    // The text from the first equals sign on must be exactly "= ?", so a trailing space or a
    // second equals sign is refused.
    if (eq == std::string::npos || question.substr(eq) != "= ?") return false;
    const std::string sum = question.substr(0, eq);
    Parser p{sum};
    long long total = 0;
    if (!p.term(total)) return false;
    for (;;) {
        p.space();
        if (p.i >= sum.size()) break;
        const char op = sum[p.i++];
        if (op != '+' && op != '-') return false;
        long long b = 0;
        if (!p.term(b)) return false;
        // Terms are taken left to right, so "9 - 4 + 2" is 7.
        total = op == '+' ? total + b : total - b;
    }
    // Written only on success; a refused question leaves the caller's value as it was.
    value = total;
    return true;
}

std::vector<std::string> levelSceneFaults() {
    std::vector<std::string> faults;
    playArea* level = FindObjectOfType<playArea>();
    if (!level) return faults;
    auto fault = [&](const std::string& line) { faults.push_back(line); };

    // One environment per level slot, each its own.
    std::vector<GameObject*> envs;
    std::set<const GameObject*> seen;
    for (int i = 0; i < kSlots; ++i) {
        // A list shorter than the slots counts as missing environments, not as fewer levels.
        GameObject* env = i < static_cast<int>(level->All_Environment_Obj.size())
                              ? level->All_Environment_Obj[static_cast<std::size_t>(i)].get()
                              : nullptr;
        if (!env) {
            fault(nameOf(level->gameObject()) +
                  ": playArea.All_Environment_Obj has no environment for level slot " +
                  std::to_string(i + 1));
        } else if (!seen.insert(env).second) {
            fault(nameOf(level->gameObject()) + ": level slot " + std::to_string(i + 1) +
                  " shares environment " + env->name + " with an earlier slot");
        }
        // Pushed even when null, so that an index into envs stays the level's slot number.
        envs.push_back(env);
    }

    // The runners, by the tags every contact compares.
    LevelManager* match = FindObjectOfType<LevelManager>();
    Player* player = match ? match->GetPlayer() : nullptr;
    Player* enemy = match ? match->GetEnemy() : nullptr;
    if (!match) fault("the level scene has no LevelManager (the match of the two runners)");
    if (player && !player->gameObject().compareTag("Player"))
        fault(nameOf(player->gameObject()) + ": the player's runner is tagged \"" +
              player->gameObject().tag + "\", not \"Player\"");
    if (enemy && !enemy->gameObject().compareTag("Enemy"))
        fault(nameOf(enemy->gameObject()) + ": the opponent runner is tagged \"" +
              enemy->gameObject().tag + "\", not \"Enemy\"");

    // Questions: four arrays of one length per level, each right answer right, the wrong ones
    // different from it and from each other.
    Maths_Question_Manager* bank = FindObjectOfType<Maths_Question_Manager>();
    // Stays zero for a level whose arrays are missing, so the door set check below adds no second
    // fault for it.
    std::vector<std::size_t> questionCount(kSlots, 0);
    if (!bank) fault("the level scene has no Maths_Question_Manager (the question bank)");
    for (int i = 0; bank && i < kSlots; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const std::string where = nameOf(bank->gameObject()) + ": level " + std::to_string(i + 1);
        const Level_Question* q = k < bank->levels_Q.size() ? bank->levels_Q[k].get() : nullptr;
        const Answer1* a1 = k < bank->LVL_Answer1.size() ? bank->LVL_Answer1[k].get() : nullptr;
        const Answer2* a2 = k < bank->LVL_Answer2.size() ? bank->LVL_Answer2[k].get() : nullptr;
        const Answer3* a3 = k < bank->LVL_Answer3.size() ? bank->LVL_Answer3[k].get() : nullptr;
        if (!q || !a1 || !a2 || !a3) {
            fault(where + ": a question or answer array is missing");
            continue;
        }
        const std::size_t n = q->Que_String.size();
        // Kept before the lengths are compared: the door sets must cover the questions even when
        // the answers do not match them in number.
        questionCount[k] = n;
        if (a1->Right_Ans1.size() != n || a2->Wrong_Ans2.size() != n ||
            a3->Wrong_Ans3.size() != n) {
            fault(where + ": " + std::to_string(n) + " questions but " +
                  std::to_string(a1->Right_Ans1.size()) + ", " +
                  std::to_string(a2->Wrong_Ans2.size()) + " and " +
                  std::to_string(a3->Wrong_Ans3.size()) + " answers");
            continue;
        }
        for (std::size_t j = 0; j < n; ++j) {
            const std::string at =
                where + " question " + std::to_string(j + 1) + " \"" + q->Que_String[j] + "\"";
            long long value = 0;
            if (!evaluateQuestion(q->Que_String[j], value)) {
                fault(at + ": not a sum of whole numbers ending in \"= ?\"");
                continue;
            }
            const std::string& right = a1->Right_Ans1[j];
            // Compared as text, so "028" or " 28" is a fault where the sum gives 28.
            if (right != std::to_string(value))
                fault(at + ": the right answer \"" + right + "\" is not " + std::to_string(value));
            const std::string& w2 = a2->Wrong_Ans2[j];
            const std::string& w3 = a3->Wrong_Ans3[j];
            // Measured against the stored right answer, not the computed value, so these checks
            // still tell the three answers apart when the right one is itself wrong.
            if (w2 == right || w3 == right)
                fault(at + ": a wrong answer is the right one, \"" + right + "\"");
            else if (w2 == w3)
                fault(at + ": both wrong answers are \"" + w2 + "\"");
        }
    }

    // Per level: door sets enough for its questions; gates in pairs with sound operators;
    // every stopper's group reachable by a ball of the side it holds.
    const ShooterAI* shooter =
        enemy ? enemy->gameObject().getComponentInChildren<ShooterAI>(true) : nullptr;
    const BoxCollider* shooterVolume =
        shooter ? shooter->gameObject().getComponent<BoxCollider>() : nullptr;
    const LauncherFPS* launcher =
        player ? player->gameObject().getComponentInChildren<LauncherFPS>(true) : nullptr;
    for (int i = 0; i < kSlots; ++i) {
        GameObject* shown = envs[static_cast<std::size_t>(i)];
        if (!shown) continue;
        // An environment lays its track out when shown; the checks look at a copy of it.
        const Level_Track* layout = shown->getComponent<Level_Track>();
        if (!layout || !layout->track) {
            fault(shown->name + ": level slot " + std::to_string(i + 1) +
                  "'s environment has no Level_Track");
            continue;
        }
        GameObject* env = &Instantiate(*layout->track);
        // Calls Destroy on the copy however the loop body is left, so the checks do not have to
        // clean up themselves.
        struct Gone {
            GameObject* o;
            ~Gone() { Destroy(*o); }
        } gone{env};
        const std::string where = shown->name;
        const std::size_t doorSets = env->getComponentsInChildren<Door_Answer_Manage>(true).size();
        if (doorSets < questionCount[static_cast<std::size_t>(i)])
            fault(where + ": " + std::to_string(doorSets) + " door sets for level " +
                  std::to_string(i + 1) + "'s " +
                  std::to_string(questionCount[static_cast<std::size_t>(i)]) + " questions");
        for (const Win_Math_Q* gate : env->getComponentsInChildren<Win_Math_Q>(true)) {
            const Win_Math_Q* partner = gate->Script_Var.get();
            if (!partner)
                fault(nameOf(gate->gameObject()) + ": gate without a partner (Script_Var)");
            else if (partner != gate && partner->Script_Var.get() != gate)
                fault(nameOf(gate->gameObject()) + ": its partner " + partner->gameObject().name +
                      " names another gate as its own partner");
            if (gate->IS_OPERATOR) {
                if (gate->All_Operator.empty())
                    fault(nameOf(gate->gameObject()) + ": operator gate with no operators");
                for (const std::string& op : gate->All_Operator)
                    if (op != "+" && op != "-" && op != "*" && op != "/")
                        fault(nameOf(gate->gameObject()) + ": operator \"" + op +
                              "\" is none of + - * /");
            }
        }
        const std::vector<Target*> targets = env->getComponentsInChildren<Target>(true);
        for (const PlayerStoperWhenRed* stopper :
             env->getComponentsInChildren<PlayerStoperWhenRed>(true)) {
            const BoxCollider* volume = stopper->gameObject().getComponent<BoxCollider>();
            const ObstacleSystem* system = stopper->obstacleSystem.get();
            // A stopper without a box or an obstacle system has no place or group to test, and is
            // passed over without a fault.
            if (!volume || !system) continue;
            const WorldBox held = boxOf(*volume);
            bool reachable = false;
            for (const Target* t : targets) {
                // A target can serve two obstacle systems, and belongs to the group if either is
                // the stopper's.
                if (t->obstacleSystem.get() != system && t->obstacleSystem_2.get() != system)
                    continue;
                const BoxCollider* tc = t->gameObject().getComponent<BoxCollider>();
                if (!tc) continue;
                const WorldBox tb = boxOf(*tc);
                // The opponent, held at this stopper in its own lane, with the target in its
                // shooter's volume.
                if (enemy && shooterVolume) {
                    const Vector3 e = enemy->transform().position();
                    // The opponent is tried only at the x where it stands in the scene; a stopper
                    // that does not span that x cannot hold it.
                    if (e.x >= held.min.x && e.x <= held.max.x) {
                        // Just short of the stopper's near face: one that starts at z 20 holds the
                        // runner at 19.7.
                        const Vector3 at{e.x, e.y, held.min.z - 0.3f};
                        // Carries the shooter's volume along with the runner by keeping its offset
                        // from it. The centre and size are added as they are, so this counts on a
                        // shooter object that is neither scaled nor rotated. It is the target's
                        // own position that must lie inside, not merely a part of its box.
                        const Vector3 offset = shooterVolume->transform().position() - e;
                        const BoxCollider& v = *shooterVolume;
                        const Vector3 c = at + offset + v.center();
                        const WorldBox reach{c - v.size() * 0.5f, c + v.size() * 0.5f};
                        if (reach.contains(t->transform().position())) reachable = true;
                    }
                }
                // The player, held at this stopper in any lane it spans, along the aim line.
                if (player && launcher && launcher->launchPoint) {
                    // Taken relative to the runner, so that adding it to each held position gives
                    // the launch point there.
                    const Vector3 muzzle =
                        launcher->launchPoint->position() - player->transform().position();
                    // Rotating the forward vector keeps its length at 1, so the reach of 40 passed
                    // to rayMeets is a distance in world units. The path tested is a straight
                    // line.
                    const Vector3 dir = Quaternion::Euler(-10.0f, 2.0f, 0.0f) * Vector3::forward();
                    for (float lane : {-1.0f, 0.0f, 1.0f}) {
                        // A stopper spanning x -1.5 to -0.5 is tried from lane -1 alone.
                        if (lane < held.min.x || lane > held.max.x) continue;
                        const Vector3 at{lane, player->transform().position().y, held.min.z - 0.3f};
                        if (rayMeets(at + muzzle, dir, tb, 0.12f, 40.0f)) reachable = true;
                    }
                }
            }
            // One target that either runner can reach is enough for the stopper to pass.
            if (!reachable)
                fault(nameOf(stopper->gameObject()) + ": no ball can reach a target of its group " +
                      system->gameObject().name + " from where the stopper holds a runner");
        }
    }
    return faults;
}

}  // namespace bl
