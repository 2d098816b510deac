#include "pilot/autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/common/vocabulary.h"
#include "pilot/gate_planner.h"
#include "pilot/question_solver.h"
#include "platform/camera.h"
#include "runtime/core/world.h"

namespace bl {

namespace {

// How long a button has been on screen before a player presses it, in frames.
constexpr std::uint64_t kPressAfter = 20;
// Frames between two swipes: a lane step takes 0.15 s and swipes during it are dropped.
constexpr std::uint64_t kSwipeEvery = 12;
// Frames between two shots.
constexpr std::uint64_t kShotEvery = 36;
// Frames between two looks at the track and at the screens: a tenth of a second, about as
// quick as a player reacts.
constexpr std::uint64_t kLookEvery = 6;
constexpr std::uint64_t kScreenEvery = 4;
// How far ahead the track is read, in units.
constexpr float kLookAhead = 24.0f;
// How far ahead a red obstacle is worth a shot.
constexpr float kShotRange = 35.0f;
// Seconds a lane change takes, glide included; with the speed it gives the track it needs.
constexpr float kLaneChangeSeconds = 0.45f;
constexpr float kMarkerSlack = 0.15f;
// Where swipes are drawn on the screen, in pixels from the bottom left.
constexpr float kSwipeX = 540.0f, kSwipeY = 700.0f, kSwipeLength = 300.0f;

int laneOf(float x) {
    return std::clamp(static_cast<int>(std::lround(x)), -1, 1);
}

GateOption gateValue(const std::string& text, bool taken) {
    (void)taken;
    GateOption o;
    if (text == "+" || text == "-" || text == "*" || text == "/" || text == "x" || text == "X") {
        o.kind = GateOption::Kind::Operator;
        o.op = (text == "x" || text == "X") ? '*' : text[0];
        return o;
    }
    if (const std::optional<double> n = readNumber(text)) {
        o.kind = GateOption::Kind::Number;
        o.number = static_cast<int>(*n);
    }
    return o;
}

}  // namespace

std::optional<AutopilotKind> autopilotKindNamed(std::string_view name) {
    if (name == "skilled") return AutopilotKind::Skilled;
    if (name == "random") return AutopilotKind::Random;
    if (name == "idle") return AutopilotKind::Idle;
    if (name == "casual") return AutopilotKind::Casual;
    return std::nullopt;
}

const char* autopilotKindName(AutopilotKind kind) {
    switch (kind) {
        case AutopilotKind::Skilled:
            return "skilled";
        case AutopilotKind::Random:
            return "random";
        case AutopilotKind::Idle:
            return "idle";
        case AutopilotKind::Casual:
            return "casual";
    }
    return "?";
}

Autopilot::Autopilot(AutopilotSettings settings)
    : settings_(settings), rng_(settings.seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}

std::uint64_t Autopilot::draw() {
    // splitmix64: small, seeded, the same on every machine.
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Autopilot::decide(World& world, std::vector<PlayerAction>& out) {
    ++frame_;
    if (!view_.valid || !view_.view.current()) {
        view_.view.scan(world);
        view_.valid = true;
        onScreenSince_.clear();
        videoAsked_ = false;
        laneKnown_ = false;
        raceStarted_ = false;
        centred_ = false;
        startZ_.reset();
        pending_ = {};
        mistakes_.clear();
    }
    switch (settings_.kind) {
        case AutopilotKind::Skilled:
            skilled(world, out);
            break;
        case AutopilotKind::Random:
            random(world, out);
            break;
        case AutopilotKind::Idle:
            idle(world, out);
            break;
        case AutopilotKind::Casual:
            casual(world, out);
            break;
    }
    // Nothing else looks at the aim line: it is cast only when a shot is weighed (see shoot).
    if (SceneView& v = view_.view; settings_.onlyReader && v.aimLine) v.aimLine->watched = false;
}

bool Autopilot::pressWhenSettled(std::string_view name, std::vector<PlayerAction>& out,
                                 std::uint64_t after) {
    const SceneView::ButtonSpot* b = view_.view.pressable(name);
    auto it = std::find_if(onScreenSince_.begin(), onScreenSince_.end(),
                           [&](const OnScreen& s) { return s.name == name; });
    if (!b) {
        if (it != onScreenSince_.end()) onScreenSince_.erase(it);
        return false;
    }
    if (it == onScreenSince_.end()) {
        onScreenSince_.push_back({std::string(name), frame_, false});
        return false;
    }
    if (it->pressed || frame_ - it->since < after) return false;
    it->pressed = true;
    out.push_back(PlayerAction::click(b->path));
    return true;
}

void Autopilot::idle(World&, std::vector<PlayerAction>& out) {
    if (frame_ % kScreenEvery != 0) return;
    if (pressWhenSettled(buttons::Play, out)) return;
    pressWhenSettled(buttons::Restart, out);
}

bool Autopilot::chance(float p) {
    return static_cast<float>(draw() % 10000) < p * 10000.0f;
}

std::uint64_t Autopilot::reactionFrames() {
    const CasualStyle& c = style_;
    const float span = std::max(0.0f, c.reactionMaxSeconds - c.reactionMinSeconds);
    const float seconds = c.reactionMinSeconds + span * static_cast<float>(draw() % 1001) / 1000.0f;
    return static_cast<std::uint64_t>(std::lround(seconds * 60.0f));
}

// Decided once per door set, the first time it is weighed.
bool Autopilot::mistaken(float rowZ) {
    const long key = std::lround(rowZ * 10.0f);
    auto it = mistakes_.find(key);
    if (it == mistakes_.end()) it = mistakes_.emplace(key, chance(style_.wrongPaneChance)).first;
    return it->second;
}

// The skilled player's reading of the track, carried out by slower, less sure hands: what it
// decides waits its reaction time (sometimes longer) before the swipe or the tap is made.
void Autopilot::casual(World& world, std::vector<PlayerAction>& out) {
    if (frame_ % kScreenEvery == 0) {
        if (pressWhenSettled(buttons::RateNo, out, style_.pressAfterFrames)) return;
        if (pressWhenSettled(buttons::Play, out, style_.pressAfterFrames)) return;
        if (pressWhenSettled(buttons::Collect, out, style_.pressAfterFrames)) return;
        if (pressWhenSettled(buttons::Restart, out, style_.pressAfterFrames)) return;
    }
    if (pending_.swipe != 0 && frame_ >= pending_.swipeAt) {
        swipe(pending_.swipe, out);
        lane_ = pending_.swipe;
        pending_.swipe = 0;
    }
    if (pending_.shot && frame_ >= pending_.shotAt) {
        pending_.shot = false;
        if (const SceneView::ButtonSpot* fire = view_.view.pressable(buttons::Fire)) {
            out.push_back(PlayerAction::click(fire->path));
            lastShot_ = frame_;
        }
    }
    if (pending_.swipe == 0) steer(world, out);
    if (!pending_.shot) shoot(out);
}

void Autopilot::skilled(World& world, std::vector<PlayerAction>& out) {
    if (frame_ % kScreenEvery == 0 && screens(out)) return;
    steer(world, out);
    shoot(out);
}

bool Autopilot::screens(std::vector<PlayerAction>& out) {
    if (pressWhenSettled(buttons::RateNo, out)) return true;
    if (pressWhenSettled(buttons::Play, out)) return true;
    if (settings_.videoBonus && !videoAsked_ && pressWhenSettled(buttons::Video2X, out)) {
        videoAsked_ = true;
        return true;
    }
    // With the video asked for, its reward collects; the plain button is the way out only
    // when no video came.
    if (pressWhenSettled(buttons::Collect, out, videoAsked_ ? 180 : kPressAfter)) return true;
    return pressWhenSettled(buttons::Restart, out);
}

void Autopilot::random(World&, std::vector<PlayerAction>& out) {
    if (frame_ < nextRandomAt_) return;
    nextRandomAt_ = frame_ + 10 + draw() % 50;
    const std::uint64_t r = draw() % 100;
    if (r < 40) {
        swipe(draw() % 2 ? 1 : -1, out);
        return;
    }
    if (r < 60) {
        const Vector2 at{static_cast<float>(draw() % 1080), static_cast<float>(draw() % 1920)};
        out.push_back(PlayerAction::input(InputEvent::pointerDown(at), 0));
        out.push_back(PlayerAction::input(InputEvent::pointerUp(at), 1));
        return;
    }
    std::vector<const SceneView::ButtonSpot*> choices;
    for (const SceneView::ButtonSpot& b : view_.view.buttons) {
        // Confirming the quit would end the run, not play it.
        if (b.name == buttons::QuitYes) continue;
        if (const SceneView::ButtonSpot* p = view_.view.pressable(b.name); p == &b)
            choices.push_back(&b);
    }
    if (choices.empty()) return;
    out.push_back(PlayerAction::click(choices[draw() % choices.size()]->path));
}

void Autopilot::swipe(int direction, std::vector<PlayerAction>& out) {
    const Vector2 from{kSwipeX, kSwipeY};
    const Vector2 mid{kSwipeX + direction * kSwipeLength * 0.5f, kSwipeY};
    const Vector2 to{kSwipeX + direction * kSwipeLength, kSwipeY};
    out.push_back(PlayerAction::input(InputEvent::pointerDown(from), 0));
    out.push_back(PlayerAction::input(InputEvent::pointerMove(mid), 1));
    out.push_back(PlayerAction::input(InputEvent::pointerUp(to), 2));
    lastSwipe_ = frame_;
}

void Autopilot::steer(World& world, std::vector<PlayerAction>& out) {
    const SceneView& v = view_.view;
    if (!v.runner) return;
    const Vector3 p = v.runner->position();
    if (!startZ_) startZ_ = p.z;
    const float dt = world.deltaTime();
    if (dt > 0.0f) {
        const float measured = (p.z - lastZ_) / dt;
        if (measured > 0.5f && measured < 60.0f) speed_ = 0.9f * speed_ + 0.1f * measured;
    }
    lastZ_ = p.z;
    if (!raceStarted_) {
        if (p.z < *startZ_ + 0.05f) return;
        raceStarted_ = true;
        // The level on show is set up by now: look at its track.
        view_.view.scan(world);
    }
    // Past a centring trigger the runner glides to the centre line and no swipe moves it.
    if (laneKnown_ && lane_ != 0 && frame_ - lastSwipe_ > 30 && std::fabs(p.x) < 0.5f)
        centred_ = true;
    if (!laneKnown_ ||
        (frame_ - lastSwipe_ > 30 && std::fabs(p.x - static_cast<float>(lane_)) > 0.45f)) {
        lane_ = laneOf(p.x);
        laneKnown_ = true;
    }
    if (centred_) {
        lane_ = 0;
        return;
    }
    // A look at the track every few frames is as often as a swipe can follow it.
    if (frame_ - lastSwipe_ < kSwipeEvery || frame_ % kLookEvery != 0) return;
    const int want = wantedLane(p.x, p.z);
    if (want == lane_ || want == 0) return;
    if (settings_.kind == AutopilotKind::Casual) {
        const CasualStyle& c = style_;
        std::uint64_t wait = reactionFrames();
        if (chance(c.lateSwipeChance))
            wait += static_cast<std::uint64_t>(std::lround(c.lateSwipeSeconds * 60.0f));
        pending_.swipe = want;
        pending_.swipeAt = frame_ + wait;
        return;
    }
    swipe(want, out);
    lane_ = want;
}

int Autopilot::wantedLane(float, float z) {
    const SceneView& v = view_.view;
    // A casual player's hands come later: it plans with its slowest usual reaction on top, so
    // only a swipe later still (a late swipe) can come too late.
    float changeSeconds = kLaneChangeSeconds;
    if (settings_.kind == AutopilotKind::Casual) changeSeconds += style_.reactionMaxSeconds;
    const float lanesPerUnit = 1.0f / std::max(0.5f, speed_ * changeSeconds);

    std::vector<Event>& events = events_;
    events.clear();

    // The answer to the question on screen, when there is one.
    std::optional<double> answer;
    if (v.question && v.question->isActiveAndEnabled())
        answer = questionRead_.of(v.question->text,
                                  [](const std::string& t) { return solveQuestion(t); });
    // With no brain power left a wrong pane or a red pickup ends the level.
    std::optional<double> power;
    if (v.brain && v.brain->isActiveAndEnabled())
        power = brainRead_.of(v.brain->text, [](const std::string& t) { return readNumber(t); });
    const bool lastPower = power && *power < 0.5;
    const float wrongCost = lastPower ? -1e5f : -100.0f;

    float firstDoorZ = 1e9f;
    if (paneReads_.size() < v.panes.size()) paneReads_.resize(v.panes.size());
    for (std::size_t i = 0; i < v.panes.size();) {
        const float rowZ = v.panes[i].z;
        Event row{rowZ, {}};
        bool live = false;
        std::size_t j = i;
        for (; j < v.panes.size() && v.panes[j].z - rowZ < 0.6f; ++j) {
            const SceneView::Pane& pane = v.panes[j];
            if (!pane.label || pane.z < z + 0.2f || pane.z > z + kLookAhead ||
                !pane.label->isActiveAndEnabled())
                continue;
            live = true;
            const int lane = laneOf(pane.label->transform().position().x);
            if (answer) {
                bool right =
                    answers(paneReads_[j].of(pane.label->text,
                                             [](const std::string& t) { return readNumber(t); }),
                            *answer);
                // A casual player sometimes reads a set wrong and goes for a wrong pane instead.
                if (settings_.kind == AutopilotKind::Casual && mistaken(rowZ)) right = !right;
                row.score[lane + 1] += right ? 100.0f : wrongCost;
            }
        }
        if (live) {
            // Every door set shows the question on screen now; only the nearest is sure to
            // still show it when the runner gets there.
            if (firstDoorZ > 1e8f) events.push_back(row);
            firstDoorZ = std::min(firstDoorZ, rowZ);
        }
        i = j;
    }

    std::vector<Event>& spots = spots_;
    spots.clear();
    for (const SceneView::Spot& s : v.spots) {
        if (!s.at || !s.at->gameObject().activeInHierarchy()) continue;
        const Vector3 sp = s.at->position();
        if (sp.z < z - 0.3f || sp.z > z + kLookAhead) continue;
        Event e{sp.z, {}};
        for (int lane = -1; lane <= 1; ++lane)
            if (std::fabs(sp.x - static_cast<float>(lane)) < 0.75f)
                e.score[lane + 1] = s.deadly ? -1e6f : -300.0f;
        spots.push_back(e);
    }

    for (const SceneView::Pickup& pk : v.pickups) {
        if (!pk.at || !pk.at->gameObject().activeInHierarchy()) continue;
        const Vector3 pp = pk.at->position();
        if (pp.z < z - 0.3f || pp.z > z + kLookAhead) continue;
        Event e{pp.z, {}};
        for (int lane = -1; lane <= 1; ++lane)
            if (std::fabs(pp.x - static_cast<float>(lane)) < 0.6f)
                e.score[lane + 1] = pk.gives ? 30.0f : (lastPower ? 0.0f : -30.0f);
        spots.push_back(e);
    }

    // A red obstacle ahead: line up with its target, so the shot along the lane can reach it.
    const float redZ = nearestRedAhead(z);
    if (redZ < 1e8f) {
        const SceneView::Target* best = nullptr;
        for (const SceneView::Target& t : v.targets)
            if (t.board && t.board->gameObject().activeInHierarchy() && std::fabs(t.at.x) < 1.6f &&
                (!best || std::fabs(t.at.z - redZ) < std::fabs(best->at.z - redZ)))
                best = &t;
        // Only a target off the centre line makes one side lane better than the other.
        const float tx = best ? best->at.x : 0.0f;
        if (best && std::fabs(best->at.z - redZ) < 4.0f && std::fabs(tx) > 0.3f) {
            // Just far enough ahead for a lane change to reach it, so it never pins the runner.
            Event e{std::min(redZ, z + std::max(2.0f, 1.0f / lanesPerUnit + 0.1f)), {}};
            e.score[tx < 0.0f ? 0 : 2] = 3.0f;
            events.push_back(e);
        }
    }

    // The finish gates, once they are the next thing ahead.
    std::vector<GateRow>& rows = gateRows_;
    rows.clear();
    if (gateReads_.size() < v.gates.size()) gateReads_.resize(v.gates.size());
    for (std::size_t i = 0; i < v.gates.size();) {
        GateRow row;
        row.z = v.gates[i].z;
        std::size_t j = i;
        bool anyTaken = false;
        for (; j < v.gates.size() && v.gates[j].z - row.z < 0.6f; ++j) {
            const SceneView::Gate& g = v.gates[j];
            if (!g.look || !g.label || !g.look->isActiveAndEnabled()) continue;
            const GateOption o = gateReads_[j].of(
                g.label->text, [](const std::string& t) { return gateValue(t, false); });
            if (SceneView::isTakenGate(*g.look)) {
                anyTaken = true;
                row.taken = o;
            }
            const float gx = g.look->transform().position().x;
            for (int lane = -1; lane <= 1; ++lane)
                if (std::fabs(gx - static_cast<float>(lane)) < 0.55f) row.lanes[lane + 1] = o;
        }
        row.decided = anyTaken || row.z < z - 0.2f;
        for (const Event& s : spots)
            if (std::fabs(s.z - row.z) < 1.0f)
                for (int k = 0; k < 3; ++k) row.blocked[k] = row.blocked[k] || s.score[k] < -1e5f;
        rows.push_back(row);
        i = j;
    }
    float firstGateZ = 1e9f;
    for (const GateRow& r : rows)
        if (!r.decided) firstGateZ = std::min(firstGateZ, r.z);
    if (firstGateZ < z + kLookAhead && firstGateZ < firstDoorZ) {
        // The gate path is one more wish along the track; the spikes before it still count.
        const GatePlan plan = planGates(rows, lane_, z, lanesPerUnit);
        if (plan.any) {
            Event e{firstGateZ, {}};
            e.score[plan.lane + 1] = 50.0f;
            events.push_back(e);
        }
    }

    events.insert(events.end(), spots.begin(), spots.end());
    if (events.empty()) return lane_;
    // In order along the track, ties kept as found; by hand, since std::stable_sort takes a
    // buffer from the heap each time and this runs every few frames.
    for (std::size_t i = 1; i < events.size(); ++i)
        for (std::size_t k = i; k > 0 && events[k].z < events[k - 1].z; --k)
            std::swap(events[k], events[k - 1]);

    // Best total over the events ahead, lane by lane, moving only as fast as the runner can.
    constexpr float kUnreachable = -1e12f;
    std::array<float, 3> best{kUnreachable, kUnreachable, kUnreachable};
    std::array<int, 3> firstLane{0, 0, 0};
    float prevZ = z;
    bool first = true;
    std::array<float, 3> prev{kUnreachable, kUnreachable, kUnreachable};
    prev[lane_ + 1] = 0.0f;
    std::array<int, 3> prevFirst{lane_, lane_, lane_};
    for (const Event& e : events) {
        const int reach =
            std::max(first ? 0 : 0, static_cast<int>(std::floor((e.z - prevZ) * lanesPerUnit)));
        for (int to = -1; to <= 1; ++to) {
            best[to + 1] = kUnreachable;
            for (int from = -1; from <= 1; ++from) {
                if (prev[from + 1] <= kUnreachable || !laneStepAllowed(from, to, reach)) continue;
                // Fewer moves break ties.
                const float total = prev[from + 1] + e.score[to + 1] -
                                    0.01f * static_cast<float>(std::abs(to - from));
                if (total > best[to + 1]) {
                    best[to + 1] = total;
                    firstLane[to + 1] = first ? to : prevFirst[from + 1];
                }
            }
        }
        prev = best;
        prevFirst = firstLane;
        prevZ = e.z;
        first = false;
    }
    // The centre line keeps every lane open for the door sets after these: from it the right
    // pane is always in reach, from a side only two times in three.
    prev[1] += 20.0f;
    int pick = lane_;
    float top = kUnreachable;
    for (int k = 0; k < 3; ++k)
        if (prev[k] > top) {
            top = prev[k];
            pick = prevFirst[k];
        }
    return pick;
}

float Autopilot::nearestRedAhead(float z) const {
    for (const SceneView::Part& p : view_.view.obstacleParts) {
        if (p.at.z > z + kShotRange) break;
        // Only the parts in the player's lanes hold the player's runner.
        if (p.at.z > z - 0.5f && std::fabs(p.at.x) < 1.8f && p.look && SceneView::isRed(*p.look) &&
            p.look->isActiveAndEnabled())
            return p.at.z;
    }
    return 1e9f;
}

// A hit flips the target's obstacle: a board is worth a shot only while the parts beside it
// show red, or the next ball turns them red again.
bool Autopilot::redBeside(const SceneView::Target& t) const {
    for (std::size_t i : t.beside) {
        const SceneView::Part& p = view_.view.obstacleParts[i];
        if (p.look && SceneView::isRed(*p.look) && p.look->isActiveAndEnabled()) return true;
    }
    return false;
}

bool Autopilot::aimMayLineUp(const TrajectoryPredictor& aim) {
    aimBoxes_.clear();
    for (const SceneView::Target& t : view_.view.targets) {
        if (!t.board || !t.board->gameObject().activeInHierarchy() || !redBeside(t)) continue;
        const Vector3 c = t.board->position();
        const Vector3 half{t.size.x * 0.5f + kMarkerSlack, t.size.y * 0.5f + kMarkerSlack,
                           t.size.z * 0.5f + kMarkerSlack};
        aimBoxes_.push_back({c - half, c + half});
    }
    std::sort(aimBoxes_.begin(), aimBoxes_.end(),
              [](const auto& a, const auto& b) { return a.lo.z < b.lo.z; });
    // The slack covers the rounding between the flight's points, the cast's hit point and
    // the marker's place.
    return !aimBoxes_.empty() &&
           aim.pathMayMeet(aimBoxes_.data(), static_cast<int>(aimBoxes_.size()), 0.01f);
}

void Autopilot::shoot(std::vector<PlayerAction>& out) {
    const SceneView& v = view_.view;
    if (!v.runner || frame_ - lastShot_ < kShotEvery) return;
    const SceneView::ButtonSpot* fire = v.pressable(buttons::Fire);
    if (!fire || !v.aimMarker || !v.aimMarker->gameObject().activeInHierarchy()) return;
    const float z = v.runner->position().z;
    if (nearestRedAhead(z) > 1e8f) return;
    const bool casual = settings_.kind == AutopilotKind::Casual;
    // The skilled player fires only with the marker on a standing board beside red parts. The
    // drawn line shows whether its flight passes near one; when it passes none, the marker is
    // on none either. A casual one may fire early at any board in sight, so it always looks.
    if (!casual && v.aimLine && !aimMayLineUp(*v.aimLine)) return;
    if (v.aimLine) v.aimLine->settle();
    const Vector3 marker = v.aimMarker->position();
    const auto near = [](float a, float b, float d) { return std::fabs(a - b) < d; };
    for (const SceneView::Target& t : v.targets) {
        if (t.at.z > marker.z + 3.0f) break;
        if (!near(t.at.z, marker.z, 3.0f) || !t.board || !t.board->gameObject().activeInHierarchy())
            continue;
        // The marker sits on the board's face where the predicted path meets it.
        const Vector3 d = t.board->position() - marker;
        const bool lined = std::fabs(d.x) <= t.size.x * 0.5f + kMarkerSlack &&
                           std::fabs(d.y) <= t.size.y * 0.5f + kMarkerSlack &&
                           std::fabs(d.z) <= t.size.z * 0.5f + kMarkerSlack;
        // A casual player now and then fires at a target in sight before the marker is on it.
        const bool early =
            casual && !lined && frame_ % kLookEvery == 0 && chance(style_.earlyShotChance);
        if (!lined && !early) continue;
        if (!redBeside(t)) continue;
        lastShot_ = frame_;
        if (casual) {
            pending_.shot = true;
            pending_.shotAt = frame_ + reactionFrames();
            return;
        }
        out.push_back(PlayerAction::click(fire->path));
        return;
    }
}

}  // namespace bl
