// Design note. The frame order is the contract every behaviour relies on:
//   1 Start for behaviours that became enabled   2 fixed steps (FixedUpdate, systems)
//   3 input sample   (Starts for anything created so far)   4 Update   5 sequences, repeats
//   6 LateUpdate   7 render   8 destroys, then a pending scene load.
// Invariants kept here:
// - Walk lists change only at set points (settle) and at the end of the frame, so nothing a
//   callback creates or destroys invalidates the walk in progress. New behaviours wait in
//   `joining_`; destroyed ones are flagged and compacted out before their memory is freed.
// - Memory of destroyed objects is freed only at the end of the frame, after every OnDestroy
//   of that batch ran, so callbacks never see freed memory; handles go null at that moment.
// - Every walk is in creation order (objects_ and the lists are append-only between
//   compactions), which with the seeded Random makes a run reproducible.
#include "runtime/core/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/time.h"
#include "platform/settings.h"

namespace bl {

namespace {
World* g_current = nullptr;
// Caps one frame's game time before scaling. After a 2 s stall at scale 1 the frame advances by
// 1/3 s, which is at most 17 fixed steps of 0.02 s instead of 100.
constexpr float kMaxFrameSeconds = 1.0f / 3.0f;
constexpr std::size_t kDestroyRoom = 64;
constexpr std::size_t kSpareNames = 16;
// What a string holds without a buffer of its own.
const std::size_t kShortName = std::string().capacity();
}  // namespace

// Worlds nest: each remembers the one it replaced and the destructor puts it back, so they must be
// destroyed in reverse order of creation.
World::World() : previous_(g_current) {
    g_current = this;
    // A frame destroys a few dozen objects at most; room for them up front keeps the first
    // busy frame of a running level off the heap.
    destroyQueue_.reserve(kDestroyRoom);
    spareNames_.reserve(kSpareNames);
    // The scheduler gets the addresses of these fields, so the world must stay where it was
    // constructed.
    scheduler_.setClock(&time_, &frameCount_);
}

World::~World() {
    // Drops a load left over from the last frame; endOfFrame below would otherwise build a scene
    // into a world that is going away.
    loadPending_ = false;
    // Only roots are queued, because destroyNow takes the whole tree below each one.
    for (auto& o : objects_)
        if (!o->transform_->parent_ && !o->destroyQueued_) destroy(*o);
    endOfFrame();
    // Objects created by OnDestroy during teardown are dropped without callbacks.
    for (auto& o : objects_) o->world_ = nullptr;
    objects_.clear();
    g_current = previous_;
}

World* World::current() {
    return g_current;
}

std::string World::nameFor(std::string_view name) {
    // Names that fit inside the string itself need no buffer. For others the search runs from the
    // back: with spare capacities 30, 40 and 22, a 25-character name skips 22 and takes 40, then
    // the 22 buffer moves into the gap so the list stays dense.
    if (name.size() > kShortName && !detail::buildingScene())
        for (std::size_t i = spareNames_.size(); i-- > 0;)
            if (spareNames_[i].capacity() >= name.size()) {
                std::string s = std::move(spareNames_[i]);
                if (i + 1 < spareNames_.size()) spareNames_[i] = std::move(spareNames_.back());
                spareNames_.pop_back();
                s.assign(name);
                return s;
            }
    return std::string(name);
}

// Moves the string out, so call it only for an object about to be freed. Once the list is full,
// further names are simply freed with their objects.
void World::keepName(std::string& name) {
    if (name.capacity() > kShortName && spareNames_.size() < kSpareNames)
        spareNames_.push_back(std::move(name));
}

GameObject& World::createObject(std::string_view name, Transform* parent, bool alive) {
    auto owned = std::make_unique<GameObject>();
    GameObject& go = *owned;
    go.name = nameFor(name);
    go.world_ = this;
    go.order_ = nextOrder_++;
    auto t = std::make_unique<Transform>();
    t->gameObject_ = &go;
    go.transform_ = t.get();
    go.components_.push_back(std::move(t));
    // A child of a dormant parent is dormant too, whatever `alive` says, so a half-built tree
    // cannot wake in part.
    go.dormant_ = !alive || (parent && parent->gameObject().dormant_);
    if (parent) {
        go.transform_->parent_ = parent;
        parent->children_.push_back(go.transform_);
    }
    objects_.push_back(std::move(owned));
    // Only the Transform has been added so far, so this just settles the active flag. Behaviours
    // added later are woken by onAttached.
    if (!go.dormant_) activate(go, parent ? parent->gameObject().activeInHierarchy_ : true);
    return go;
}

void World::bringToLife(GameObject& root) {
    // The whole tree loses its dormant flag before the first Awake runs. An Awake that switches
    // another object of the tree on or off then takes effect at once, where setObjectActive would
    // only store the flag for a dormant one.
    RecycledVector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->dormant_ = false;
        for (auto* c : g->transform_->children_) stack.push_back(&c->gameObject());
    }
    Transform* p = root.transform_->parent_;
    activate(root, p ? p->gameObject().activeInHierarchy_ : true);
}

void World::onAttached(GameObject& owner, Component& component) {
    if (!component.isBehaviour()) return;
    auto& b = static_cast<Behaviour&>(component);
    // Queued even when the owner is inactive: the walk lists hold sleeping behaviours too, and the
    // frame loops test their state on each pass.
    joining_.push_back(&b);
    if (owner.activeInHierarchy_) {
        wake(b);
        // Both flags are read again after wake, since Awake may have disabled the behaviour or
        // deactivated its object.
        if (b.enabled_ && owner.activeInHierarchy_) enableCallbacks(b);
    }
}

void World::wake(Behaviour& b) {
    if (b.awoken_) return;
    b.awoken_ = true;
    b.Awake();
}

void World::enableCallbacks(Behaviour& b) {
    b.OnEnable();
    // Start runs once in a lifetime, while OnEnable runs on every enable. A behaviour switched off
    // and on again before its Start gets two OnEnable calls but one queue entry.
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        startQueue_.push_back(&b);
    }
}

void World::disableCallbacks(Behaviour& b) {
    b.OnDisable();
}

void World::activate(GameObject& g, bool parentActive) {
    const bool now = parentActive && g.activeSelf_ && !g.dormant_;
    // An object that is already active returns here without a look at its children, so repeated
    // calls do not repeat OnEnable.
    if (!now || g.activeInHierarchy_) return;
    g.activeInHierarchy_ = true;
    // Index walks: an Awake may add components or children.
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
        Component* c = g.components_[i].get();
        if (!c->isBehaviour()) continue;
        auto& b = static_cast<Behaviour&>(*c);
        // An earlier behaviour's Awake or OnEnable may have deactivated this object; the remaining
        // ones then stay asleep until the next activation.
        if (b.destroyed_ || !g.activeInHierarchy_) continue;
        wake(b);
        if (b.enabled_ && g.activeInHierarchy_) enableCallbacks(b);
    }
    // Children get the current flag, not `now`: if a callback above turned this object off, they
    // must not wake under it.
    for (std::size_t i = 0; i < g.transform_->children_.size(); ++i)
        activate(g.transform_->children_[i]->gameObject(), g.activeInHierarchy_);
}

void World::deactivate(GameObject& g) {
    if (!g.activeInHierarchy_) return;
    // Cleared before the callbacks, so an OnDisable that deactivates the object again returns at
    // once.
    g.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
        Component* c = g.components_[i].get();
        if (!c->isBehaviour()) continue;
        auto& b = static_cast<Behaviour&>(*c);
        // Deactivating an object cancels the scheduled work of its behaviours, enabled or not.
        // Disabling a single behaviour through setBehaviourEnabled leaves that work alone.
        scheduler_.cancelAll(b);
        if (b.enabled_ && b.awoken_) disableCallbacks(b);
    }
    for (std::size_t i = 0; i < g.transform_->children_.size(); ++i)
        deactivate(g.transform_->children_[i]->gameObject());
}

void World::setObjectActive(GameObject& g, bool on) {
    if (g.activeSelf_ == on) return;
    g.activeSelf_ = on;
    // For a dormant object only the wish is stored; bringToLife acts on it later.
    if (g.dormant_) return;
    if (on) {
        Transform* p = g.transform_->parent_;
        activate(g, p ? p->gameObject().activeInHierarchy_ : true);
    } else {
        deactivate(g);
    }
}

void World::setBehaviourEnabled(Behaviour& b, bool on) {
    if (b.enabled_ == on) return;
    b.enabled_ = on;
    GameObject& g = b.gameObject();
    if (!g.activeInHierarchy_ || b.destroyed_) return;
    if (on) {
        wake(b);
        if (b.enabled_) enableCallbacks(b);
    } else if (b.awoken_) {
        disableCallbacks(b);
    }
}

// With duplicate names the oldest matching object wins. Inactive objects and those queued for
// destruction are passed over.
GameObject* World::findObject(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyQueued_ && o->name == name) return o.get();
    return nullptr;
}

void World::destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds > 0.0f) {
        scheduler_.addDelayedDestroy(object, delaySeconds);
        return;
    }
    if (object.destroyQueued_) return;
    // The object disappears from findObject now but keeps getting callbacks until endOfFrame. The
    // flag also makes a second destroy in the same frame do nothing.
    object.destroyQueued_ = true;
    destroyQueue_.emplace_back(object);
}

void World::destroy(Component& component) {
    if (&component == component.gameObject().transform_) {
        Debug::Log("Destroy: a Transform cannot be removed; destroy its object instead");
        return;
    }
    componentDestroyQueue_.emplace_back(component);
}

void World::markSurvivesLoad(GameObject& object) {
    // unloadScene looks at the flag on roots only, so marking the root keeps the entire tree.
    GameObject* root = &object.transform_->root().gameObject();
    root->survivesLoad_ = true;
}

// The world does not own systems and calls them in the order added. Add or remove them outside
// step, whose loops iterate over this vector directly.
void World::addSystem(WorldSystem* system) {
    systems_.push_back(system);
}
void World::removeSystem(WorldSystem* system) {
    std::erase(systems_, system);
}

void World::setTimeScale(float s) {
    // NaN, infinite and negative scales all become 0. At 0 Update still runs, with a delta of 0,
    // and no time builds up for fixed steps.
    timeScale_ = std::isfinite(s) && s > 0.0f ? s : 0.0f;
}

void World::joinLists() {
    for (Behaviour* b : joining_) {
        if (b->destroyed_) continue;
        if (b->callbackBits_ & kHasUpdate) updateList_.push_back(b);
        if (b->callbackBits_ & kHasFixedUpdate) fixedList_.push_back(b);
        if (b->callbackBits_ & kHasLateUpdate) lateList_.push_back(b);
    }
    joining_.clear();
}

void World::runStarts() {
    // The count is taken first because a Start may queue more. With three entries, a fourth added
    // by the first Start stays in the queue for the next settle, and the erase below removes just
    // three.
    const std::size_t n = startQueue_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = startQueue_[i];
        if (!b) continue;
        // Cleared even if the Start is skipped below, so a behaviour disabled in the meantime is
        // queued again by its next enable.
        b->startQueued_ = false;
        if (b->destroyed_ || b->started_ || !b->isActiveAndEnabled()) continue;
        b->started_ = true;
        b->Start();
    }
    startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<std::ptrdiff_t>(n));
}

void World::settle() {
    joinLists();
    runStarts();
}

void World::step(float unscaledSeconds) {
    if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0.0f) unscaledSeconds = 0.0f;
    unscaledDeltaTime_ = unscaledSeconds;
    // The cap comes before the scale: 0.5 s at scale 2 gives about 0.667 s, while the unscaled
    // values keep the full 0.5 s.
    deltaTime_ = std::min(unscaledSeconds, kMaxFrameSeconds) * timeScale_;
    ++frameCount_;
    unscaledTime_ += unscaledSeconds;
    time_ += deltaTime_;
    detail::frameStarting();

    settle();

    accumulator_ += deltaTime_;
    // Whole steps are taken and the rest carries over: 0.05 s runs two steps and leaves 0.01 s.
    // The small tolerance keeps a rounding error from putting off a step that is due.
    while (accumulator_ + 1e-9 >= fixedDeltaTime_) {
        accumulator_ -= fixedDeltaTime_;
        // While this is set, deltaTime() returns the fixed step, so FixedUpdate code can use the
        // same call as Update.
        inFixedStep_ = true;
        for (std::size_t i = 0, n = fixedList_.size(); i < n; ++i) {
            Behaviour* b = fixedList_[i];
            // The lists include behaviours that are asleep or whose Start has not run, so all
            // three tests are needed.
            if (b->started_ && b->enabled_ && b->gameObject_->activeInHierarchy_) b->FixedUpdate();
        }
        for (WorldSystem* s : systems_) s->fixedStep(fixedDeltaTime_);
        inFixedStep_ = false;
    }
    // The tolerance can let the last step overdraw by a hair.
    if (accumulator_ < 0.0) accumulator_ = 0.0;

    for (WorldSystem* s : systems_) s->sampleInput();
    // Second settle of the frame: behaviours created during fixed steps or input sampling get
    // their Start and their first Update in this same frame.
    settle();

    for (std::size_t i = 0, n = updateList_.size(); i < n; ++i) {
        Behaviour* b = updateList_[i];
        if (b->started_ && b->enabled_ && b->gameObject_->activeInHierarchy_) b->Update();
    }

    scheduler_.tick();

    for (std::size_t i = 0, n = lateList_.size(); i < n; ++i) {
        Behaviour* b = lateList_[i];
        if (b->started_ && b->enabled_ && b->gameObject_->activeInHierarchy_) b->LateUpdate();
    }

    for (WorldSystem* s : systems_) s->render();

    endOfFrame();
    // What the frame's callbacks wrote goes to disk in one transaction, never half of it.
    Settings::Save();
}

void World::markDestroyed(GameObject& g) {
    g.dead_ = true;
    g.destroyQueued_ = true;
    // Also flags behaviours that never woke, which destroyNow passes over, so compactLists drops
    // them before their memory goes.
    for (auto& c : g.components_)
        if (c->isBehaviour()) static_cast<Behaviour&>(*c).destroyed_ = true;
    for (auto* child : g.transform_->children_) markDestroyed(child->gameObject());
}

void World::destroyNow(GameObject& g) {
    if (g.dead_) return;
    if (g.activeInHierarchy_) deactivate(g);
    // OnDestroy parent first, depth first, for every behaviour that ever woke.
    RecycledVector<GameObject*> order{&g};
    // The list grows while it is walked, level by level: for A with children B and C, and D under
    // B, the order is A, B, C, D.
    for (std::size_t i = 0; i < order.size(); ++i)
        for (auto* child : order[i]->transform_->children_) order.push_back(&child->gameObject());
    for (GameObject* o : order) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->isBehaviour()) continue;
            auto& b = static_cast<Behaviour&>(*c);
            scheduler_.cancelAll(b);
            if (b.awoken_ && !b.destroyed_) {
                // Set before the callback, so nothing OnDestroy triggers can run it a second time.
                b.destroyed_ = true;
                b.OnDestroy();
                scheduler_.cancelAll(b);  // OnDestroy may have scheduled more
            }
        }
    }
    markDestroyed(g);
    // Removes the parent's pointer to this object before the object is freed.
    g.transform_->detachFromParent();
    listsDirty_ = true;
}

void World::destroyComponentNow(Component& c) {
    GameObject& g = c.gameObject();
    if (c.isBehaviour()) {
        auto& b = static_cast<Behaviour&>(c);
        if (b.destroyed_) return;
        scheduler_.cancelAll(b);
        if (g.activeInHierarchy_ && b.enabled_ && b.awoken_) disableCallbacks(b);
        if (b.awoken_) {
            b.destroyed_ = true;
            b.OnDestroy();
        }
        b.destroyed_ = true;
        scheduler_.cancelAll(b);
        // The lists hold raw pointers, so they must drop the behaviour before the erase below
        // frees it. `c` is dangling after that erase.
        compactLists();
    }
    auto it = std::find_if(g.components_.begin(), g.components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it != g.components_.end()) g.components_.erase(it);
}

void World::compactLists() {
    // Reads through each pointer, so this must run while destroyed behaviours are still in memory.
    auto gone = [](Behaviour* b) { return b == nullptr || b->destroyed_; };
    std::erase_if(updateList_, gone);
    std::erase_if(fixedList_, gone);
    std::erase_if(lateList_, gone);
    std::erase_if(joining_, gone);
    std::erase_if(startQueue_, gone);
}

void World::endOfFrame() {
    // Index loops, because callbacks may add to either queue. An object queued by a component's
    // OnDestroy still goes in this frame, as the object queue is handled second.
    for (std::size_t i = 0; i < componentDestroyQueue_.size(); ++i)
        if (Component* c = componentDestroyQueue_[i].get()) destroyComponentNow(*c);
    componentDestroyQueue_.clear();

    for (std::size_t i = 0; i < destroyQueue_.size(); ++i)
        if (GameObject* g = destroyQueue_[i].get()) destroyNow(*g);
    destroyQueue_.clear();

    if (listsDirty_) {
        compactLists();
        std::erase_if(objects_, [this](const auto& o) {
            if (o->dead_) keepName(o->name);
            return o->dead_;
        });
        listsDirty_ = false;
    }

    if (loadPending_) {
        // Cleared before loading, so a load requested while the new scene wakes is kept for the
        // next frame. The name is copied because such a request overwrites pendingScene_.
        loadPending_ = false;
        std::string error;
        const std::string name = pendingScene_;
        if (!loadSceneNow(name, error)) {
            if (onLoadRefused)
                onLoadRefused(error);
            else
                std::fprintf(stderr, "%s\n", error.c_str());
        }
    }
}

void World::requestLoad(std::string name) {
    // Several requests in one frame leave only the last.
    pendingScene_ = std::move(name);
    loadPending_ = true;
}

// A bad index is reported at once and leaves an earlier pending request in place; a bad name is
// found only when the load runs.
void World::requestLoad(int buildIndex) {
    std::string name = sceneSource_ ? sceneSource_->sceneName(buildIndex) : std::string();
    if (name.empty()) {
        const std::string error =
            "scene load: no scene at build index " + std::to_string(buildIndex);
        if (onLoadRefused)
            onLoadRefused(error);
        else
            std::fprintf(stderr, "%s\n", error.c_str());
        return;
    }
    requestLoad(std::move(name));
}

void World::unloadScene() {
    for (auto& o : objects_)
        if (!o->transform_->parent_ && !o->survivesLoad_ && !o->dead_) destroyNow(*o);
    compactLists();
    std::erase_if(objects_, [this](const auto& o) {
        if (o->dead_) keepName(o->name);
        return o->dead_;
    });
    listsDirty_ = false;
    destroyQueue_.clear();
}

bool World::loadSceneNow(const std::string& name, std::string& error) {
    if (!sceneSource_) {
        error = "scene load: no scene source installed (asked for \"" + name + "\")";
        return false;
    }
    // Prepared before anything is unloaded, which is what leaves the running scene untouched when
    // the load is refused.
    std::unique_ptr<PreparedScene> prepared = sceneSource_->prepare(name, error);
    if (!prepared) return false;
    unloadScene();
    // Set before build, so an Awake in the new scene already sees the new name.
    activeScene_ = name;
    {
        const detail::BuildingScene building;
        prepared->build(*this);
    }
    if (onSceneLoaded) onSceneLoaded(name);
    return true;
}

int World::activeSceneBuildIndex() const {
    return sceneSource_ ? sceneSource_->buildIndexOf(activeScene_) : -1;
}

}  // namespace bl
