// GameObject, Behaviour and Component entry points; each forwards to the world that owns the
// object, which keeps the lifecycle rules in one place.
#include <cstdio>
#include <map>
#include <typeinfo>

#include "platform/core/scene.h"
#include "platform/core/sequence.h"
#include "platform/core/time.h"
#include "runtime/core/world.h"

namespace bl {

// Calls on an object, behaviour or component go to the world that object belongs to, while
// creation, lookup, scene, time and random calls go to the current world and abort the process
// when none is running. Sequences and timers pass on to that world's scheduler, but are turned
// away here when their owner is inactive or destroyed. The table of class numbers is the one state
// held here.
std::uint32_t detail::classNumberOf(const std::type_info& type) {
    // The type_info's address is only a key to find the number by; numbers go out in the
    // order classes are first asked about and nothing is ever ordered by them.
    static auto* numbers = new std::map<const std::type_info*, std::uint32_t>;
    // The size is read before the insert, so the first class gets 1, the second 2; a listed class
    // keeps its number.
    const auto [it, added] =
        numbers->try_emplace(&type, static_cast<std::uint32_t>(numbers->size() + 1));
    return it->second;
}

std::uint32_t Component::numberClass() const {
    classNumber_ = detail::classNumberOf(typeid(*this));
    return classNumber_;
}

void GameObject::setActive(bool on) {
    world_->setObjectActive(*this, on);
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    // Taken before the move below empties the pointer; the component itself stays put on the heap.
    // It must not be null.
    Component& c = *component;
    c.gameObject_ = this;
    if (c.isBehaviour()) callbackBitsEver_ |= static_cast<Behaviour&>(c).callbackBits();
    components_.push_back(std::move(component));
    // Told last, so the world finds the back pointer, callback bits and list entry already in
    // place.
    world_->onAttached(*this, c);
    return c;
}

void Behaviour::setEnabled(bool on) {
    gameObject().world().setBehaviourEnabled(*this, on);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject().activeInHierarchy();
}

// Takes the coroutine frame over from the sequence, so from here it must be either destroyed or
// handed to the scheduler.
void Behaviour::StartSequence(Sequence&& sequence) {
    Sequence::Handle h = sequence.release();
    if (!h) return;
    if (!gameObject().activeInHierarchy() || destroyed_) {
        // Nothing may run on behalf of an object that is not in play.
        Debug::Log("StartSequence: refused, object \"" + gameObject().name + "\" is inactive");
        h.destroy();
        return;
    }
    // Runs the body up to its first wait before returning, so the caller sees its first effects at
    // once.
    gameObject().world().scheduler().startSequence(*this, h);
}

// Timers stay. A sequence that stops itself this way is only flagged and runs on to its next wait.
void Behaviour::StopAllSequences() {
    gameObject().world().scheduler().cancelSequences(*this);
}

// With firstDelay 2 and period 0.5 the calls fall due 2, 2.5 and 3 seconds of scaled time from
// now, never in the current frame.
void Behaviour::InvokeRepeating(void (*fn)(Behaviour&), float firstDelay, float period) {
    if (!gameObject().activeInHierarchy() || destroyed_) return;
    gameObject().world().scheduler().addRepeat(*this, fn, firstDelay, period);
}

void Behaviour::Invoke(void (*fn)(Behaviour&), float delay) {
    if (!gameObject().activeInHierarchy() || destroyed_) return;
    gameObject().world().scheduler().addInvoke(*this, fn, delay);
}

void Behaviour::CancelInvoke() {
    gameObject().world().scheduler().cancelTimers(*this);
}

namespace detail {
World& currentWorld() {
    World* w = World::current();
    if (!w) {
        std::fprintf(stderr, "fatal: engine call with no world running\n");
        std::abort();
    }
    return *w;
}

void forEachLiveComponent(void (*visit)(Component&, void*), void* context) {
    const auto& objects = currentWorld().objects();
    // Index walk over a snapshot length: a visit may create objects (they are not visited).
    for (std::size_t i = 0, n = objects.size(); i < n; ++i) {
        GameObject& g = *objects[i];
        if (!g.activeInHierarchy()) continue;
        // Activity is checked once per object, so a visit that deactivates this one still gets its
        // remaining components.
        for (const auto& c : g.components()) visit(*c, context);
    }
}

Component* firstLiveComponent(bool (*test)(Component&)) {
    for (const auto& o : currentWorld().objects()) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (test(*c)) return c.get();
    }
    return nullptr;
}

void suspendSequenceFor(std::uint32_t job, float seconds) {
    currentWorld().scheduler().suspendFor(job, seconds);
}
// Waits for a later frame number, not for time, so it ends even while scaled time stands still.
void suspendSequenceFrame(std::uint32_t job) {
    currentWorld().scheduler().suspendFrame(job);
}
}  // namespace detail

GameObject& CreateGameObject(std::string_view name, Transform* parent) {
    return detail::currentWorld().createObject(std::string(name), parent);
}

void Destroy(GameObject& object) {
    object.world().destroy(object);
}
void Destroy(GameObject& object, float delaySeconds) {
    object.world().destroy(object, delaySeconds);
}
void Destroy(Component& component) {
    component.gameObject().world().destroy(component);
}
void DontDestroyOnLoad(GameObject& object) {
    object.world().markSurvivesLoad(object);
}

GameObject* FindGameObject(std::string_view name) {
    return detail::currentWorld().findObject(name);
}

void SceneManager::LoadScene(std::string_view name) {
    detail::currentWorld().requestLoad(std::string(name));
}
void SceneManager::LoadScene(int buildIndex) {
    detail::currentWorld().requestLoad(buildIndex);
}
std::string SceneManager::activeSceneName() {
    return detail::currentWorld().activeSceneName();
}
int SceneManager::activeSceneBuildIndex() {
    return detail::currentWorld().activeSceneBuildIndex();
}

float Time::deltaTime() {
    return detail::currentWorld().deltaTime();
}
float Time::unscaledDeltaTime() {
    return detail::currentWorld().unscaledDeltaTime();
}
// Narrowed from double: past 16384 seconds neighbouring floats are about 0.002 apart, so small
// differences between readings grow coarse.
float Time::time() {
    return static_cast<float>(detail::currentWorld().time());
}
float Time::unscaledTime() {
    return static_cast<float>(detail::currentWorld().unscaledTime());
}
float Time::fixedDeltaTime() {
    return detail::currentWorld().fixedDeltaTime();
}
float Time::timeScale() {
    return detail::currentWorld().timeScale();
}
void Time::setTimeScale(float scale) {
    detail::currentWorld().setTimeScale(scale);
}
std::uint64_t Time::frameCount() {
    return detail::currentWorld().frameCount();
}

int Random::Range(int a, int b) {
    return detail::currentWorld().random().range(a, b);
}
float Random::Range(float a, float b) {
    return detail::currentWorld().random().range(a, b);
}
// Both ends can come up, so code scaling this to an index must allow for 1.
float Random::value() {
    return detail::currentWorld().random().range(0.0f, 1.0f);
}
void Random::InitState(std::uint64_t seed) {
    detail::currentWorld().random().seed_(seed);
}

}  // namespace bl
