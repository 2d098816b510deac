/*
 * Turns the state of a running scene into a printed log of race events by comparing each frame
 * with what the previous one left behind. sceneLoaded must come first: it gathers runners, marks,
 * obstacle parts and targets with their starting state, and for a scene other than PlayArea it
 * switches the trace off. frame then looks at them again, writes a line where something differs
 * and stores the new state for the next call. Scene objects are held as Refs and tested before
 * use, since they may be gone by then.
 */
#include "app/race_trace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/animation.h"
#include "platform/ui.h"
#include "runtime/core/world.h"

namespace bl {

namespace {

// Lanes are one unit apart in x and named by the nearest whole number: 0.4 is lane 0, 0.6 is lane
// 1 and -1.2 is lane -1.
int laneOf(float x) { return static_cast<int>(std::lround(x)); }

bool looks(const Renderer& r, const char* name) { return r.material() && r.material()->name == name; }

// One buffer serves every call of at(), so a result holds only until the next call. Callers copy
// it into a std::string at once and use at() once per printed line.
char zbuf[32];
const char* at(float z) {
    std::snprintf(zbuf, sizeof zbuf, "%.1f", static_cast<double>(z));
    return zbuf;
}

}  // namespace

void RaceTrace::line(double now, const std::string& who, const std::string& what) {
    char t[32];
    std::snprintf(t, sizeof t, "%7.3f", now);
    out_ << t << " trace " << who << ' ' << what << '\n';
}

void RaceTrace::sceneLoaded(World& world, const std::string& scene, double) {
    // Cleared before the scene name is tested, so nothing of an earlier scene stays behind when
    // the new one is not traced.
    runners_.clear();
    marks_.clear();
    parts_.clear();
    targets_.clear();
    balls_.clear();
    active_ = scene == "PlayArea";
    if (!active_) return;
    for (const auto& up : world.objects()) {
        GameObject& o = *up;
        // Only root objects count as runners; a child carrying the same tag would otherwise be
        // traced as one more runner.
        if (!o.transform().parent() && (o.compareTag("Player") || o.compareTag("Enemy"))) {
            Runner r;
            r.who = o.compareTag("Player") ? "player" : "opponent";
            r.at = &o.transform();
            r.skin = o.getComponentInChildren<Animation>(true);
            r.lane = laneOf(o.transform().position().x);
            r.lastZ = o.transform().position().z;
            runners_.push_back(r);
        }
        if (o.name == "Finish_Line") marks_.push_back({"crosses the finish line", o.transform().position().z, &o});
        if (o.name == "Zone_TXT")
            if (TextMesh* t = o.getComponent<TextMesh>())
                marks_.push_back({"crosses the " + t->text + " zone", o.transform().position().z, &o});
        if (Renderer* r = o.getComponent<Renderer>()) {
            if (looks(*r, "Obstacle_Red") || looks(*r, "Obstacle_Green"))
                parts_.push_back({r, looks(*r, "Obstacle_Red"), o.transform().position().z});
        }
        if (o.compareTag("Target"))
            targets_.push_back({&o.transform(), o.transform().position().z, o.activeInHierarchy()});
    }
    std::sort(marks_.begin(), marks_.end(), [](const Mark& a, const Mark& b) { return a.z < b.z; });
    // crossed is indexed like marks_, so it is sized only now that the marks are complete and
    // sorted. Sorting them later would tie the flags to the wrong marks.
    for (Runner& r : runners_) r.crossed.assign(marks_.size(), false);
    // Obstacle parts of one system flip together: keep one part per system position.
    std::vector<Part> one;
    // The first part found within one unit of z stands for its neighbours: parts at 10.0, 10.4 and
    // 12.0 leave 10.0 and 12.0.
    for (const Part& p : parts_)
        if (std::none_of(one.begin(), one.end(), [&](const Part& q) { return std::fabs(q.z - p.z) < 1.0f; }))
            one.push_back(p);
    parts_ = one;
}

void RaceTrace::frame(World& world, double now) {
    if (!active_) return;
    for (Runner& r : runners_) {
        if (!r.at) continue;
        const Vector3 p = r.at->position();
        const int lane = laneOf(p.x);
        // Rounding alone would report a change halfway across. Going from lane 0 to 1, x = 0.6
        // already rounds to 1 but is 0.4 away from it, so the line waits until x is above 0.9.
        if (lane != r.lane && std::fabs(p.x - static_cast<float>(lane)) < 0.1f) {
            line(now, r.who, "lane " + std::to_string(r.lane) + " -> " + std::to_string(lane));
            r.lane = lane;
        }
        const bool dead = r.skin && r.skin->IsPlaying("death");
        if (dead && !r.dead) line(now, r.who, std::string("dies at z ") + at(p.z));
        if (!dead && r.dead) line(now, r.who, std::string("revives at z ") + at(p.z));
        r.dead = dead;
        const bool moving = std::fabs(p.z - r.lastZ) > 1e-4f;
        if (moving) {
            if (r.held) line(now, r.who, std::string("moves on from z ") + at(p.z));
            r.held = false;
            r.stillSince = -1.0;
        } else if (!dead) {
            if (r.stillSince < 0) r.stillSince = now;
            // Standing at a red obstacle part ahead: a hold, not a stop at the start.
            bool redAhead = false;
            // Looks at the material itself because part.red still holds the previous frame's
            // colour until the loop over the parts further down.
            for (const Part& part : parts_)
                redAhead = redAhead || (part.look && looks(*part.look, "Obstacle_Red") && part.z > p.z && part.z < p.z + 3.0f);
            // stillSince is set to now on the first still frame, so a hold needs more than 0.2 s
            // of standing. held then keeps it to one line per stop.
            if (!r.held && redAhead && now - r.stillSince > 0.2) {
                r.held = true;
                line(now, r.who, std::string("held at z ") + at(p.z));
            }
        }
        r.lastZ = p.z;
        for (std::size_t i = 0; i < marks_.size(); ++i)
            if (!r.crossed[i] && p.z >= marks_[i].z && marks_[i].object && marks_[i].object->activeInHierarchy()) {
                // Set only together with the printed line, so a mark passed while its object was
                // inactive can still be reported once that object is shown.
                r.crossed[i] = true;
                line(now, r.who, marks_[i].what);
            }
    }
    for (Part& part : parts_) {
        if (!part.look) continue;
        const bool red = looks(*part.look, "Obstacle_Red");
        if (red != part.red && part.look->isActiveAndEnabled()) line(now, "obstacle", std::string("at z ") + at(part.z) + " flips " + (red ? "red" : "green"));
        // Stored even when the part is disabled and no line was printed, so a flip made out of
        // sight is not reported late.
        part.red = red;
    }
    for (Target& t : targets_) {
        // A target whose object is gone counts as not shown, so destroying it reads as a hit just
        // as hiding it does.
        const bool shown = t.at && t.at->gameObject().activeInHierarchy();
        if (t.shown && !shown) line(now, "target", std::string("at z ") + at(t.z) + " is hit");
        t.shown = shown;
    }
    // New balls in flight, tagged as one runner's balls.
    std::erase_if(balls_, [](const Ref<GameObject>& b) { return !b; });
    for (const auto& up : world.objects()) {
        GameObject& o = *up;
        const bool mine = o.compareTag("Ball"), theirs = o.compareTag("EnemyBall");
        if (!(mine || theirs) || !o.activeInHierarchy() || o.transform().parent()) continue;
        if (std::any_of(balls_.begin(), balls_.end(), [&](const Ref<GameObject>& b) { return b.get() == &o; })) continue;
        // Remembered while the object exists, so a ball in flight is printed once and not on every
        // frame.
        balls_.push_back(&o);
        line(now, mine ? "player" : "opponent", std::string("throws from z ") + at(o.transform().position().z));
    }
}

}  // namespace bl
