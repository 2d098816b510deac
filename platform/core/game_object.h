// GameObject, Transform, Component and Behaviour: the object model every behaviour is written
// against. The scene owns objects and their components; everything else holds a Ref.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/object.h"
#include "platform/math.h"

namespace bl {

class World;
class GameObject;
class Transform;
class Collider;
class Collision;
class Sequence;

class Component : public Object {
  public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    // Type name as registered for scene files (empty for unregistered code-only types).
    virtual const char* typeName() const { return ""; }
    virtual bool isBehaviour() const { return false; }

    // A small number naming this component's class, given out when its type is registered
    // (or, for a class never registered, the first time it is asked for); the answers of
    // componentAs are kept under it.
    std::uint32_t classNumber() const { return classNumber_ ? classNumber_ : numberClass(); }

  private:
    friend class World;
    friend class GameObject;
    std::uint32_t numberClass() const;
    GameObject* gameObject_ = nullptr;
    mutable std::uint32_t classNumber_ = 0;
};

class Behaviour;
namespace detail {
void setCallbackBits(Behaviour& b, std::uint8_t bits);
}  // namespace detail

// Callbacks a behaviour overrides are found at compile time, so the frame walks only the
// behaviours that have something to do in each step.
enum CallbackBits : std::uint8_t {
    kHasUpdate = 1,
    kHasFixedUpdate = 2,
    kHasLateUpdate = 4,
    kHasTriggerCallbacks = 8,     // any of OnTriggerEnter / Stay / Exit
    kHasCollisionCallbacks = 16,  // any of OnCollisionEnter / Stay / Exit
};

class Behaviour : public Component {
  public:
    bool isBehaviour() const final { return true; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}
    virtual void OnCollisionStay(Collision&) {}
    virtual void OnCollisionExit(Collision&) {}
    // The primary pointer went down over this object's collider, is held after that, and
    // went up again (wherever it is by then).
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    virtual void OnApplicationPause(bool) {}

    // Timed sequences and repeats run on the scaled clock and die with this behaviour's
    // object going inactive or being destroyed.
    void StartSequence(Sequence&& sequence);
    void StopAllSequences();
    void InvokeRepeating(void (*fn)(Behaviour&), float firstDelay, float period);
    template <auto Method>
    void InvokeRepeating(float firstDelay, float period) {
        InvokeRepeating(
            [](Behaviour& b) { (static_cast<detail_owner_t<decltype(Method)>&>(b).*Method)(); },
            firstDelay, period);
    }
    void Invoke(void (*fn)(Behaviour&), float delay);
    template <auto Method>
    void Invoke(float delay) {
        Invoke([](Behaviour& b) { (static_cast<detail_owner_t<decltype(Method)>&>(b).*Method)(); },
               delay);
    }
    void CancelInvoke();

    std::uint8_t callbackBits() const { return callbackBits_; }
    bool started() const { return started_; }

  private:
    template <class M>
    struct OwnerOf;
    template <class C>
    struct OwnerOf<void (C::*)()> {
        using type = C;
    };
    template <class M>
    using detail_owner_t = typename OwnerOf<M>::type;

    friend class World;
    friend class GameObject;
    friend void detail::setCallbackBits(Behaviour&, std::uint8_t);
    friend struct SchedulerAccess;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    std::uint8_t callbackBits_ = 0;
    std::uint16_t scheduledJobs_ = 0;  // sequences and repeats owned, to skip scans
};

template <class T>
constexpr std::uint8_t callbackBitsOf() {
    std::uint8_t bits = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>)
            bits |= kHasUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
            bits |= kHasFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>)
            bits |= kHasLateUpdate;
        using TriggerFn = void (Behaviour::*)(Collider&);
        using CollisionFn = void (Behaviour::*)(Collision&);
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerFn> ||
                      !std::is_same_v<decltype(&T::OnTriggerStay), TriggerFn> ||
                      !std::is_same_v<decltype(&T::OnTriggerExit), TriggerFn>)
            bits |= kHasTriggerCallbacks;
        if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), CollisionFn> ||
                      !std::is_same_v<decltype(&T::OnCollisionStay), CollisionFn> ||
                      !std::is_same_v<decltype(&T::OnCollisionExit), CollisionFn>)
            bits |= kHasCollisionCallbacks;
    }
    return bits;
}

// Told of every change that reaches a transform it watches (one to the transform itself or to
// an ancestor), at the moment of the change, so a mirror can list what moved instead of
// comparing everything it mirrors. `reshaped`: a scale or a parent changed, not only a place or
// a turn. The watcher unwatches before it goes.
class TransformWatcher {
  public:
    virtual void transformMoved(bool reshaped) = 0;

  protected:
    ~TransformWatcher() = default;

  private:
    friend class Transform;
    TransformWatcher* nextWatcher_ = nullptr;
};

class Transform final : public Component {
  public:
    const char* typeName() const override { return "Transform"; }

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(Vector3 p);
    void setLocalRotation(Quaternion q);
    void setLocalScale(Vector3 s);
    void setLocalEulerAngles(Vector3 deg) { setLocalRotation(Quaternion::Euler(deg)); }

    // A root's own values are its world ones; no call is made for them.
    Vector3 position() const { return parent_ ? positionFromParent() : localPosition_; }
    Quaternion rotation() const { return parent_ ? rotationFromParent() : localRotation_; }
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void setPosition(Vector3 p);
    void setRotation(Quaternion q);
    // The two at once, as one change: the same values as setPosition then setRotation.
    void setPositionAndRotation(Vector3 p, Quaternion q);
    void setEulerAngles(Vector3 deg) { setRotation(Quaternion::Euler(deg)); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    void Translate(Vector3 delta) { setPosition(position() + delta); }  // world space
    void Rotate(Vector3 eulerDeg);  // local space, like turning the object about its own axes
    void LookAt(Vector3 target, Vector3 up = Vector3::up());

    Transform* parent() const { return parent_; }
    void setParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform& child(std::size_t i) const { return *children_[i]; }
    // Direct child by object name; a '/'-separated path walks down.
    Transform* find(std::string_view path) const;
    Transform& root();

    // Bumped by every change to this transform or an ancestor's, so mirrors of it (physics
    // bodies, render caches) can tell cheaply whether to re-read it.
    std::uint32_t changeStamp() const {
        return watchedBelow_ || !parent_ ? stamp_ : stampFromAncestors();
    }
    // The stamp of the latest change to any transform: unchanged means nothing has moved.
    static std::uint32_t latestStamp();
    // The same for changes that reach a watched transform (one watched at or below the one
    // changed): unchanged means no mirror has anything to re-read, however much else moved.
    static std::uint32_t watchedChangeStamp();
    // Bumped by every change of parent anywhere: unchanged means every hierarchy is as it was.
    static std::uint32_t hierarchyStamp();

    // A mirror that reads this transform's stamp every step says so (and says when it stops):
    // a move then stamps only the watched part of the subtree below it, instead of all of it,
    // and the rest read their stamp from their ancestors when asked.
    void watch();
    void unwatch();
    // The same, with a watcher told of each change from now on until it unwatches.
    void watch(TransformWatcher& w);
    void unwatch(TransformWatcher& w);
    // What changeStamp() gives, for a transform that is being watched, without asking.
    std::uint32_t watchedStamp() const { return stamp_; }

  private:
    friend class World;
    friend class GameObject;
    void touched(bool reshaped);
    void touchedWatched(bool reshaped);
    void touchedKeeping(bool keepPosition, bool keepRotation, bool reshaped);
    Vector3 positionFromParent() const;
    Quaternion rotationFromParent() const;
    void stampWatchedBelow(std::uint32_t stamp, bool reshaped);
    void tellWatchers(bool reshaped) const {
        for (TransformWatcher* w = watcherList_; w; w = w->nextWatcher_)
            w->transformMoved(reshaped);
    }
    std::uint32_t stampFromAncestors() const;
    void countWatchedUp(int delta);  // this and every ancestor
    void detachFromParent();
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    RecycledVector<Transform*> children_;
    std::uint32_t stamp_ = 0;
    std::uint32_t watchers_ = 0;      // watch() calls on this transform not yet undone
    std::uint32_t watchedBelow_ = 0;  // watchers_ summed over this transform and its subtree
    TransformWatcher* watcherList_ = nullptr;  // those of watchers_ that want to be told
    // World values as last worked out, each with the change stamp it was worked out at: any
    // change here or above gives a new stamp, so a read that finds its stamp reuses the value,
    // which is the very value the walk up the hierarchy would give again.
    void forgetWorldValues();  // this and below, for a change of parent that stamps nothing
    static constexpr std::uint32_t kNotWorkedOut = ~0u;
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_{};
    mutable std::uint32_t positionStamp_ = kNotWorkedOut;
    mutable std::uint32_t rotationStamp_ = kNotWorkedOut;
};

namespace detail {
// The class number of a type, handed out on first request (registration asks for each type
// up front, so a class first met mid-level needs no new entry).
std::uint32_t classNumberOf(const std::type_info& type);

// Whether a class of component is a T, asked of dynamic_cast once per class and then read
// from a table: the general cast walks the class hierarchy comparing type names, and the
// per-frame look-ups (a rigidbody above a collider, a label on its object, a scene search)
// would pay for that walk on every component they pass.
// The table has a fixed size, so a look-up of a class first met mid-level takes nothing
// from the heap; a class numbered past it is asked of dynamic_cast each time.
enum class CastAnswer : std::uint8_t { Unknown, Is, IsNot, AskEachTime };
inline constexpr std::uint32_t kRememberedClasses = 512;
template <class T>
inline CastAnswer castAnswers[kRememberedClasses] = {};  // by class number

template <class T>
[[gnu::noinline]] T* castAndRemember(Component* c, std::uint32_t number) {
    T* t = dynamic_cast<T*>(c);
    if (number >= kRememberedClasses) return t;
    auto& answers = castAnswers<T>;
    // Should a T ever be reached other than by the plain downcast, that class keeps asking,
    // so the table never gives another pointer than the cast would.
    if (!t)
        answers[number] = CastAnswer::IsNot;
    else if (t == static_cast<T*>(c))
        answers[number] = CastAnswer::Is;
    else
        answers[number] = CastAnswer::AskEachTime;
    return t;
}

// A component as T, or null: the same answer as dynamic_cast<T*>.
template <class T>
T* componentAs(Component* c) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else if constexpr (std::is_const_v<T> || std::is_volatile_v<T>) {
        return componentAs<std::remove_cv_t<T>>(c);
    } else if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(c);
    } else {
        if (!c) return nullptr;
        const std::uint32_t number = c->classNumber();
        const auto& answers = castAnswers<T>;
        if (number < kRememberedClasses) {
            switch (answers[number]) {
                case CastAnswer::Is:
                    return static_cast<T*>(c);
                case CastAnswer::IsNot:
                    return nullptr;
                case CastAnswer::AskEachTime:
                    return dynamic_cast<T*>(c);
                case CastAnswer::Unknown:
                    break;
            }
        }
        return castAndRemember<T>(c, number);
    }
}
template <class T>
const T* componentAs(const Component* c) {
    return componentAs<T>(const_cast<Component*>(c));
}
}  // namespace detail

class GameObject final : public Object {
  public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    const std::string& getName() const { return name; }
    bool compareTag(std::string_view t) const { return tag == t; }
    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    const RecycledVector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = detail::componentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = detail::componentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (std::size_t i = 0; i < transform_->childCount(); ++i)
            if (T* t = transform_->child(i).gameObject().getComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }

    template <class T>
    T& addComponent() {
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        if constexpr (std::is_base_of_v<Behaviour, T>)
            detail::setCallbackBits(ref, callbackBitsOf<T>());
        attach(std::move(owned));
        return ref;
    }
    // For the scene loader, which knows types only by name.
    Component& attach(std::unique_ptr<Component> component);
    // The callbacks (kHas... bits) of every behaviour ever attached here. Never cleared, so it
    // may name a callback no live behaviour has; a bit it lacks is one nothing here receives,
    // which lets per-step event delivery skip the object without walking its components.
    std::uint8_t callbackBitsEver() const { return callbackBitsEver_; }

  private:
    friend class World;
    friend class Transform;
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = detail::componentAs<T>(c.get())) out.push_back(t);
        for (std::size_t i = 0; i < transform_->childCount(); ++i)
            transform_->child(i).gameObject().collectInChildren<T>(out, includeInactive);
    }

    World* world_ = nullptr;
    Transform* transform_ = nullptr;
    RecycledVector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // becomes true when the world brings it to life
    bool destroyQueued_ = false;
    bool survivesLoad_ = false;
    bool dormant_ = false;     // built by the loader, not yet brought to life
    bool dead_ = false;        // destroyed; freed at the end of the frame
    std::uint32_t order_ = 0;  // creation order, the scene order of every walk
    std::uint8_t callbackBitsEver_ = 0;
};

inline void detail::setCallbackBits(Behaviour& b, std::uint8_t bits) {
    b.callbackBits_ = bits;
}
inline Transform& Component::transform() const {
    return gameObject_->transform();
}

}  // namespace bl
