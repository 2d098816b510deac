// The world: owner of every live object, the frame loop and the clock. Front ends and tests
// create one, install a scene source and systems (physics, input, rendering), and step it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "runtime/core/random_source.h"
#include "runtime/core/scheduler.h"

namespace bl {

// A subsystem the frame calls at its fixed points. Physics delivers its contact events from
// inside fixedStep, after the step itself.
class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    virtual void fixedStep(float /*dt*/) {}
    virtual void sampleInput() {}
    virtual void render() {}
};

// A scene that passed validation and can be built without failing.
class PreparedScene {
  public:
    virtual ~PreparedScene() = default;
    virtual void build(World& world) = 0;
};

class SceneSource {
  public:
    virtual ~SceneSource() = default;
    virtual int sceneCount() const = 0;
    virtual std::string sceneName(int buildIndex) const = 0;      // empty when out of range
    virtual int buildIndexOf(const std::string& name) const = 0;  // -1 when absent
    // Null with `error` set when the scene is missing or refused.
    virtual std::unique_ptr<PreparedScene> prepare(const std::string& name, std::string& error) = 0;
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* current();

    // --- objects -------------------------------------------------------------------------
    // A new object. `alive` objects take part at once; the loader builds dormant ones and
    // wakes the finished tree with bringToLife, so references resolve before any Awake.
    GameObject& createObject(std::string_view name, Transform* parent = nullptr, bool alive = true);
    void bringToLife(GameObject& root);
    void destroy(GameObject& object, float delaySeconds = 0.0f);
    void destroy(Component& component);
    void markSurvivesLoad(GameObject& object);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    GameObject* findObject(std::string_view name) const;

    // Lifecycle hooks called by GameObject / Behaviour.
    void onAttached(GameObject& owner, Component& component);
    void setObjectActive(GameObject& object, bool on);
    void setBehaviourEnabled(Behaviour& behaviour, bool on);

    // --- frame ---------------------------------------------------------------------------
    void step(float unscaledSeconds);
    void addSystem(WorldSystem* system);
    void removeSystem(WorldSystem* system);

    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s);
    std::uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    Scheduler& scheduler() { return scheduler_; }
    RandomSource& random() { return random_; }

    // --- scenes --------------------------------------------------------------------------
    void setSceneSource(SceneSource* source) { sceneSource_ = source; }
    SceneSource* sceneSource() const { return sceneSource_; }
    void requestLoad(std::string name);
    void requestLoad(int buildIndex);
    // Loads at once (front ends use it for the first scene). False with `error` when refused;
    // the running scene is then untouched.
    bool loadSceneNow(const std::string& name, std::string& error);
    const std::string& activeSceneName() const { return activeScene_; }
    int activeSceneBuildIndex() const;
    // Called after each scene is built, and with the error of each refused load.
    std::function<void(const std::string& scene)> onSceneLoaded;
    std::function<void(const std::string& error)> onLoadRefused;

  private:
    void settle();
    void runStarts();
    void joinLists();
    void endOfFrame();
    void activate(GameObject& object, bool parentActive);
    void deactivate(GameObject& object);
    void wake(Behaviour& b);
    void enableCallbacks(Behaviour& b);
    void disableCallbacks(Behaviour& b);
    void destroyNow(GameObject& object);
    void destroyComponentNow(Component& component);
    void markDestroyed(GameObject& object);
    void compactLists();
    void unloadScene();

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order = scene order
    // Long names of freed objects, kept with their buffers: a spawned copy's name is copied
    // into one instead of onto the heap. Not handed out while a scene is built, so they stay
    // for what the running level spawns.
    std::vector<std::string> spareNames_;
    std::string nameFor(std::string_view name);
    void keepName(std::string& name);
    std::vector<Behaviour*> joining_;
    std::vector<Behaviour*> updateList_, fixedList_, lateList_;
    std::vector<Behaviour*> startQueue_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    bool listsDirty_ = false;
    std::uint32_t nextOrder_ = 1;

    std::vector<WorldSystem*> systems_;
    Scheduler scheduler_;
    RandomSource random_;

    double time_ = 0, unscaledTime_ = 0, accumulator_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1, fixedDeltaTime_ = 0.02f;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;

    SceneSource* sceneSource_ = nullptr;
    std::string activeScene_;
    std::string pendingScene_;
    bool loadPending_ = false;

    World* previous_ = nullptr;
};

}  // namespace bl
