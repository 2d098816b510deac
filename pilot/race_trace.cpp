#include "pilot/race_trace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "game/common/vocabulary.h"
#include "platform/ui.h"
#include "runtime/core/world.h"

namespace bl {

namespace {

int laneOf(float x) {
    return static_cast<int>(std::lround(x));
}

std::string at(float z) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(z));
    return buf;
}

// The finish line's trigger is met by the runner's capsule (radius 0.3) at its near face (half
// its 0.4 depth before the line): that is where the game decides the race.
constexpr float kFinishReach = 0.5f;

// A ball this close to a target when its side flips is the ball that hit it.
constexpr float kHitReach = 2.5f;

}  // namespace

std::vector<Ref<Transform>> findRunners(World& world) {
    std::vector<Ref<Transform>> out;
    for (const auto& o : world.objects())
        if (!o->transform().parent() && (o->compareTag(tags::Player) || o->compareTag(tags::Enemy)))
            out.push_back(&o->transform());
    return out;
}

void RaceTrace::line(double now, const std::string& who, const std::string& what) {
    if (!out_) return;
    char t[32];
    std::snprintf(t, sizeof t, "%7.3f", now);
    *out_ << t << " trace " << who << ' ' << what << '\n';
}

std::optional<double> RaceTrace::finish(bool player) const {
    for (const Runner& r : runners_)
        if (r.player == player) return r.finish;
    return std::nullopt;
}

void RaceTrace::sceneLoaded(World& world, const std::string& scene, double) {
    runners_.clear();
    marks_.clear();
    systems_.clear();
    balls_.clear();
    raceStart_.reset();
    active_ = scene == scenes::PlayArea;
    if (!active_) return;
    std::vector<level_report::TargetLinks> targets;
    for (const auto& up : world.objects()) {
        GameObject& o = *up;
        if (!o.transform().parent() && (o.compareTag(tags::Player) || o.compareTag(tags::Enemy))) {
            Runner r;
            r.player = o.compareTag(tags::Player);
            r.who = r.player ? "player" : "opponent";
            r.at = &o.transform();
            r.runner = level_report::Runner(o);
            r.lane = laneOf(o.transform().position().x);
            r.startZ = o.transform().position().z;
            runners_.push_back(r);
        }
        if (o.name == labels::FinishLine)
            marks_.push_back({"crosses the finish line", o.transform().position().z, &o, true});
        if (o.name == labels::Zone)
            if (TextMesh* t = o.getComponent<TextMesh>())
                marks_.push_back(
                    {"crosses the " + t->text + " zone", o.transform().position().z, &o, false});
        for (const level_report::ObstacleSide& s : level_report::obstacleSidesOn(o)) {
            System sys{s, {}, 0.0f, {}, false};
            sys.z = o.transform().position().z;
            // "Player_Side of Door_Obstacle_System": which runner's side, of which group.
            sys.name = o.name;
            if (const Transform* group = o.transform().parent())
                sys.name += " of " + group->gameObject().name;
            sys.red = s.red();
            systems_.push_back(sys);
        }
        for (const level_report::TargetLinks& t : level_report::targetsOn(o)) targets.push_back(t);
    }
    for (const level_report::TargetLinks& t : targets)
        for (System& s : systems_)
            if (s.system.is(t.first) || s.system.is(t.second)) s.targets.push_back(t.at);
    std::stable_sort(marks_.begin(), marks_.end(),
                     [](const Mark& a, const Mark& b) { return a.z < b.z; });
    for (Runner& r : runners_) r.crossed.assign(marks_.size(), false);
}

// Whose ball flipped a side: the nearest ball in flight to one of its targets.
std::string RaceTrace::hitBy(World& world, const System& s) const {
    float best = kHitReach;
    std::string who;
    for (const auto& up : world.objects()) {
        const GameObject& o = *up;
        const bool mine = o.compareTag(tags::Ball), theirs = o.compareTag(tags::EnemyBall);
        if (!(mine || theirs) || !o.activeInHierarchy() || o.transform().parent()) continue;
        for (const Vector3& t : s.targets) {
            const float d = (t - o.transform().position()).magnitude();
            if (d < best) {
                best = d;
                who = mine ? "player" : "opponent";
            }
        }
    }
    return who;
}

float RaceTrace::reach(const Mark& m) {
    return m.finish ? kFinishReach : 0.0f;
}

void RaceTrace::crossed(Runner& winner, float finishZ, double now) {
    if (!raceStart_ || winner.finish) return;
    winner.finish = now - *raceStart_;
    for (Runner& r : runners_) {
        if (&r == &winner || r.finish || !r.at || !r.runner.present()) continue;
        // Stopped by this crossing in this very frame: the rest of its way at its own pace, as if
        // a hold let it go at once (so a held runner's time is the earliest it could have had).
        // One that had stopped before (a hazard, a wrong answer at no brain power) never gets
        // there.
        const float pace = r.runner.state().pace;
        if (!(pace > 0.0f) || r.stoppedBefore) continue;
        const float left = std::max(0.0f, finishZ - kFinishReach - r.at->position().z);
        r.finish = *winner.finish + static_cast<double>(left / pace);
    }
}

void RaceTrace::crossFinish(Runner& r, float z, double now) {
    const float farthest = z + kFinishReach;
    for (std::size_t i = 0; i < marks_.size() && !(marks_[i].z > farthest); ++i)
        if (marks_[i].finish && !r.crossed[i] && z + reach(marks_[i]) >= marks_[i].z &&
            marks_[i].object && marks_[i].object->activeInHierarchy()) {
            r.crossed[i] = true;
            crossed(r, marks_[i].z, now);
        }
}

void RaceTrace::frame(World& world, double now) {
    if (!active_) return;
    if (!raceStart_)
        for (const Runner& r : runners_)
            if (r.at && r.at->position().z > r.startZ + 1e-3f) raceStart_ = now;
    for (Runner& r : runners_) {
        if (!r.at) continue;
        const Vector3 p = r.at->position();
        // With nobody reading, only the finish line's crossing counts: the level lines' race
        // clock needs it, while lanes, deaths, holds, zones and sides would only be printed.
        if (!out_) {
            crossFinish(r, p.z, now);
            continue;
        }
        const int lane = laneOf(p.x);
        if (lane != r.lane && std::fabs(p.x - static_cast<float>(lane)) < 0.1f) {
            line(now, r.who, "lane " + std::to_string(r.lane) + " -> " + std::to_string(lane));
            r.lane = lane;
        }
        if (r.runner.present()) {
            const level_report::RunnerState state = r.runner.state();
            const bool dead = state.dead;
            if (dead && !r.dead) line(now, r.who, "dies at z " + at(p.z));
            if (!dead && r.dead) line(now, r.who, "revives at z " + at(p.z));
            r.dead = dead;
            // A runner stopped for good neither is held nor moves on any more.
            const bool held = state.held;
            if (!state.stopped && held && !r.held) line(now, r.who, "held at z " + at(p.z));
            if (!state.stopped && !held && r.held) line(now, r.who, "moves on from z " + at(p.z));
            if (state.stopped && !r.stoppedBefore)
                line(now, r.who, "stops for good at z " + at(p.z));
            r.held = held;
        }
        // Marks run by z, and no mark is crossed from further off than a finish line is: the
        // first mark beyond that ends the look, as none after it can be crossed yet.
        const float farthest = p.z + kFinishReach;
        for (std::size_t i = 0; i < marks_.size() && !(marks_[i].z > farthest); ++i)
            if (!r.crossed[i] && p.z + reach(marks_[i]) >= marks_[i].z && marks_[i].object &&
                marks_[i].object->activeInHierarchy()) {
                r.crossed[i] = true;
                if (marks_[i].finish) crossed(r, marks_[i].z, now);
                line(now, r.who, marks_[i].what);
            }
    }
    for (Runner& r : runners_) r.stoppedBefore = r.runner.state().stopped;
    if (!out_) return;
    for (System& s : systems_) {
        if (!s.system.present()) continue;
        const bool red = s.system.red();
        if (red == s.red) continue;
        s.red = red;
        if (!s.system.shown()) continue;
        const std::string side = s.name + " at z " + at(s.z) + " turns " + (red ? "red" : "green");
        const std::string who = hitBy(world, s);
        if (who.empty())
            line(now, "obstacle", side);
        else
            line(now, who, "hits a target: " + side);
    }
    // New balls in flight, tagged as one runner's balls.
    std::erase_if(balls_, [](const Ref<GameObject>& b) { return !b; });
    for (const auto& up : world.objects()) {
        GameObject& o = *up;
        const bool mine = o.compareTag(tags::Ball), theirs = o.compareTag(tags::EnemyBall);
        if (!(mine || theirs) || !o.activeInHierarchy() || o.transform().parent()) continue;
        if (std::any_of(balls_.begin(), balls_.end(),
                        [&](const Ref<GameObject>& b) { return b.get() == &o; }))
            continue;
        balls_.push_back(&o);
        line(now, mine ? "player" : "opponent", "throws from z " + at(o.transform().position().z));
    }
}

}  // namespace bl
