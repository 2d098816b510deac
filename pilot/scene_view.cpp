/*
 * Sorts the world's objects into what a player could see and use: texts, buttons, panes, gates,
 * pickups, obstacle parts and targets. One scan walks every object, tells renderers apart by the
 * name of their material, orders the track lists by z, and then links targets to nearby obstacle
 * parts by index. Later calls work on what the scan stored: pressable looks buttons up by name and
 * tests their state at the time of asking, and the colour checks read a renderer's present
 * material.
 */
#include "pilot/scene_view.h"

#include <algorithm>
#include <cmath>

#include "game/common/vocabulary.h"
#include "runtime/core/world.h"

namespace bl {

namespace {

// Includes the taken look, so a gate that wears it is still listed by a scan; isTakenGate tells it
// from the open ones.
constexpr std::string_view kGateLooks[] = {looks::GateNumber, looks::GateOperator, looks::GateBrain,
                                           looks::GateTaken};
// Brain-power pickups, green and red; effects that happen to share the colour play as
// particles and are passed over.
constexpr std::string_view kPickupGives[] = {looks::PickupPlus, looks::EffectGreen};
constexpr std::string_view kPickupTakes[] = {looks::PickupMinus, looks::EffectRed};

// A renderer without a material wears no look at all.
bool wears(const Renderer& r, std::string_view name) {
    const Material* m = r.material();
    return m && m->name == name;
}

bool isGateLook(const Renderer& r) {
    for (std::string_view g : kGateLooks)
        if (wears(r, g)) return true;
    return false;
}

template <std::size_t N>
bool anyLook(const Renderer& r, const std::string_view (&names)[N]) {
    for (std::string_view n : names)
        if (wears(r, n)) return true;
    return false;
}

// Looks at direct children only and returns the first that has a TextMesh; deeper labels are not
// found.
TextMesh* labelBelow(const GameObject& o) {
    for (std::size_t i = 0; i < o.transform().childCount(); ++i)
        if (TextMesh* t = o.transform().child(i).gameObject().getComponent<TextMesh>()) return t;
    return nullptr;
}

}  // namespace

std::string pathOf(const Transform& t) {
    std::vector<const Transform*> chain;
    // Climbs from the object to its root, so the chain is read backwards below to give a
    // root-first path like "Canvas/Home_Screen/Play_Button", the form performAction takes.
    for (const Transform* p = &t; p; p = p->parent()) chain.push_back(p);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->gameObject().name;
    }
    return path;
}

bool SceneView::isRed(const Renderer& r) {
    return wears(r, looks::ObstacleRed);
}
bool SceneView::isGreen(const Renderer& r) {
    return wears(r, looks::ObstacleGreen);
}
bool SceneView::isTakenGate(const Renderer& r) {
    return wears(r, looks::GateTaken);
}

void SceneView::scan(World& world) {
    *this = SceneView();
    // Set before the early return, so an empty world counts as scanned too, though it has no
    // anchor.
    scanned_ = true;
    const auto& objects = world.objects();
    if (objects.empty()) return;
    anchor_ = objects.front().get();
    for (const auto& up : objects) {
        GameObject& o = *up;
        if (!runner && o.compareTag(tags::Player) && !o.transform().parent())
            runner = &o.transform();
        for (const auto& c : o.components()) {
            if (auto* text = detail::componentAs<Text>(c.get())) {
                if (o.name == labels::Question && !question) question = text;
                if (o.name == labels::BrainTotal && !brain) brain = text;
            } else if (auto* b = detail::componentAs<Button>(c.get())) {
                // Listed whether active or not, unlike the renderers below; pressable checks the
                // state when asked.
                buttons.push_back({o.name, pathOf(o.transform()), b});
            } else if (auto* tp = detail::componentAs<TrajectoryPredictor>(c.get())) {
                if (!aimLine) aimLine = tp;
            } else if (auto* r = detail::componentAs<Renderer>(c.get())) {
                // Hidden objects are left out as of this scan, so one shown later is listed only
                // after another scan.
                if (!o.activeInHierarchy()) continue;
                const Vector3 at = o.transform().position();
                const float z = at.z;
                if (wears(*r, looks::Glass)) {
                    // Glass without a label is dropped, so each listed pane has a text to read.
                    if (TextMesh* t = labelBelow(o)) panes.push_back({t, z});
                } else if (wears(*r, looks::Hazard)) {
                    spots.push_back({&o.transform(), true});
                } else if (wears(*r, looks::SmasherMetal) || wears(*r, looks::FallingBall)) {
                    spots.push_back({&o.transform(), false});
                } else if (wears(*r, looks::ObstacleRed) || wears(*r, looks::ObstacleGreen)) {
                    obstacleParts.push_back({r, at});
                } else if (wears(*r, looks::TargetBoard)) {
                    targets.push_back({&o.transform(), at, o.transform().lossyScale(), {}});
                } else if (wears(*r, looks::AimMarker)) {
                    aimMarker = &o.transform();
                } else if (anyLook(*r, kPickupGives) || anyLook(*r, kPickupTakes)) {
                    if (!o.getComponent<ParticleSystem>())
                        pickups.push_back({&o.transform(), anyLook(*r, kPickupGives)});
                } else if (isGateLook(*r)) {
                    if (TextMesh* t = labelBelow(o)) gates.push_back({r, t, z});
                }
            }
        }
    }
    // Stores positions in `buttons`, so that list must not be reordered after this.
    for (std::size_t i = 0; i < buttons.size(); ++i) byName_.emplace(buttons[i].name, i);
    std::stable_sort(panes.begin(), panes.end(),
                     [](const Pane& a, const Pane& b) { return a.z < b.z; });
    std::stable_sort(gates.begin(), gates.end(),
                     [](const Gate& a, const Gate& b) { return a.z < b.z; });
    // Must come before the pairing below, which keeps indexes into this list; sorting afterwards
    // would leave them pointing at other parts.
    std::stable_sort(obstacleParts.begin(), obstacleParts.end(),
                     [](const Part& a, const Part& b) { return a.at.z < b.at.z; });
    std::stable_sort(targets.begin(), targets.end(),
                     [](const Target& a, const Target& b) { return a.at.z < b.at.z; });
    for (Target& t : targets)
        for (std::size_t i = 0; i < obstacleParts.size(); ++i) {
            const Vector3 at = obstacleParts[i].at;
            // For a target at x 1, z 20, a part at x -0.5, z 23 is beside it (1.5 and 3 apart),
            // but one at x -1 is not, as 2 is not under 2.
            if (std::fabs(at.z - t.at.z) < 4.0f && std::fabs(at.x - t.at.x) < 2.0f)
                t.beside.push_back(i);
        }
}

// The first request for a name stores its button indexes, even when there are none, and later
// requests reuse them. The returned pointer leads into `buttons`, so it must not be kept across a
// scan.
const SceneView::ButtonSpot* SceneView::pressable(std::string_view name) const {
    auto asked = std::find_if(askedNames_.begin(), askedNames_.end(),
                              [&](const AskedName& a) { return a.name == name; });
    if (asked == askedNames_.end()) {
        AskedName a{std::string(name), {}};
        auto [first, last] = byName_.equal_range(name);
        for (auto it = first; it != last; ++it) a.buttons.push_back(it->second);
        askedNames_.push_back(std::move(a));
        // push_back may move the stored entries, so the iterator is taken afresh.
        asked = askedNames_.end() - 1;
    }
    for (std::size_t i : asked->buttons) {
        const ButtonSpot& b = buttons[i];
        // Buttons can share a name, so the first one that can be pressed now is chosen, not simply
        // the first listed.
        if (b.button && b.button->interactable && b.button->isActiveAndEnabled()) return &b;
    }
    return nullptr;
}

}  // namespace bl
