// Transform hierarchy maths. World values are derived from the parent chain on demand; the
// change stamp lets mirrors (physics bodies) skip transforms that did not move.
#include <algorithm>
#include <cstring>

#include "platform/core/game_object.h"

namespace bl {

namespace {
std::uint32_t g_stampCounter = 0;
std::uint32_t g_hierarchyCounter = 0;
std::uint32_t g_watchedChanges = 0;

bool sameBits(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof(Vector3)) == 0;
}
}  // namespace

// A transform with something watched at or below it holds its true stamp (the latest change to
// it or an ancestor); any other holds only its own, and the ancestors' are read when asked.
// So a move costs the watched part of the subtree, not the whole of it: a runner carrying a
// wardrobe of inactive skins stamps its few colliders, not every bone of every skin.
void Transform::touched(bool reshaped) {
    // Past four billion changes the count wraps; it never gives the mark of a value not worked out.
    if (++g_stampCounter == kNotWorkedOut) g_stampCounter = 1;
    stamp_ = g_stampCounter;
    if (watchedBelow_) touchedWatched(reshaped);
}

// Kept out of touched(), so that a change to a transform nothing watches (most decor) costs
// only its stamp.
[[gnu::noinline]] void Transform::touchedWatched(bool reshaped) {
    ++g_watchedChanges;
    tellWatchers(reshaped);
    stampWatchedBelow(stamp_, reshaped);
}

// A change to this transform alone that leaves its own world position (or rotation) as it was
// keeps that value, worked out, under the new stamp: a pickup that only swings, or a collider
// that only slides, does not walk up its hierarchy again at the next read. Only a watched
// transform holds its true stamp without a climb to its ancestors, which would cost more than
// the walk it might spare; a root keeps no world values at all.
void Transform::touchedKeeping(bool keepPosition, bool keepRotation, bool reshaped) {
    if (!watchedBelow_ || !parent_) {
        touched(reshaped);
        return;
    }
    const bool position = keepPosition && positionStamp_ == stamp_;
    const bool rotation = keepRotation && rotationStamp_ == stamp_;
    touched(reshaped);
    if (position) positionStamp_ = stamp_;
    if (rotation) rotationStamp_ = stamp_;
}

void Transform::stampWatchedBelow(std::uint32_t stamp, bool reshaped) {
    if (watchedBelow_ == watchers_) return;  // nothing watched below this one
    for (Transform* c : children_)
        if (c->watchedBelow_) {
            c->stamp_ = stamp;
            c->tellWatchers(reshaped);
            c->stampWatchedBelow(stamp, reshaped);
        }
}

std::uint32_t Transform::stampFromAncestors() const {
    std::uint32_t s = stamp_;
    for (const Transform* t = this; !t->watchedBelow_ && t->parent_;) {
        t = t->parent_;
        s = std::max(s, t->stamp_);
    }
    return s;
}

std::uint32_t Transform::latestStamp() {
    return g_stampCounter;
}
std::uint32_t Transform::watchedChangeStamp() {
    return g_watchedChanges;
}
std::uint32_t Transform::hierarchyStamp() {
    return g_hierarchyCounter;
}

void Transform::countWatchedUp(int delta) {
    for (Transform* t = this; t; t = t->parent_) {
        // Becoming watched: take the true stamp first, which its lazy descendants already see.
        if (t->watchedBelow_ == 0) t->stamp_ = t->changeStamp();
        t->watchedBelow_ = static_cast<std::uint32_t>(static_cast<int>(t->watchedBelow_) + delta);
    }
}

void Transform::watch() {
    ++watchers_;
    countWatchedUp(1);
}

void Transform::unwatch() {
    if (watchers_ == 0) return;
    --watchers_;
    countWatchedUp(-1);
}

void Transform::watch(TransformWatcher& w) {
    w.nextWatcher_ = watcherList_;
    watcherList_ = &w;
    watch();
}

void Transform::unwatch(TransformWatcher& w) {
    for (TransformWatcher** link = &watcherList_; *link; link = &(*link)->nextWatcher_)
        if (*link == &w) {
            *link = w.nextWatcher_;
            w.nextWatcher_ = nullptr;
            unwatch();
            return;
        }
}

void Transform::forgetWorldValues() {
    positionStamp_ = rotationStamp_ = kNotWorkedOut;
    for (Transform* c : children_) c->forgetWorldValues();
}

void Transform::detachFromParent() {
    if (!parent_) return;
    forgetWorldValues();
    if (watchedBelow_) parent_->countWatchedUp(-static_cast<int>(watchedBelow_));
    std::erase(parent_->children_, this);
    parent_ = nullptr;
    ++g_hierarchyCounter;
}

void Transform::setLocalPosition(Vector3 p) {
    localPosition_ = p;
    touchedKeeping(false, true, false);
}
void Transform::setLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    touchedKeeping(true, false, false);
}
void Transform::setLocalScale(Vector3 s) {
    localScale_ = s;
    touchedKeeping(true, true, true);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    if (!parent_) return p;
    // A point that lands on this transform's own origin goes on up exactly as the origin does:
    // its world position is kept between reads.
    if (sameBits(p, localPosition_)) return positionFromParent();
    return parent_->TransformPoint(p);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vector3 r = localRotation_.inverse() * (inParent - localPosition_);
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

Vector3 Transform::positionFromParent() const {
    const std::uint32_t stamp = changeStamp();
    if (stamp != positionStamp_) {
        worldPosition_ = parent_->TransformPoint(localPosition_);
        positionStamp_ = stamp;
    }
    return worldPosition_;
}

Quaternion Transform::rotationFromParent() const {
    const std::uint32_t stamp = changeStamp();
    if (stamp != rotationStamp_) {
        worldRotation_ = parent_->rotation() * localRotation_;
        rotationStamp_ = stamp;
    }
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::setPosition(Vector3 p) {
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::setRotation(Quaternion q) {
    setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

void Transform::setPositionAndRotation(Vector3 p, Quaternion q) {
    // A change here touches nothing above, so the parent gives the same answers for both.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = (parent_ ? parent_->rotation().inverse() * q : q).normalized();
    touched(false);
}

void Transform::Rotate(Vector3 eulerDeg) {
    setLocalRotation(localRotation_ * Quaternion::Euler(eulerDeg));
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    const Vector3 dir = target - position();
    if (dir.sqrMagnitude() > 0.0f) setRotation(Quaternion::LookRotation(dir, up));
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    detachFromParent();
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        if (watchedBelow_) parent_->countWatchedUp(static_cast<int>(watchedBelow_));
    }
    ++g_hierarchyCounter;
    if (worldPositionStays) {
        const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                       safeDiv(worldScale.z, ps.z)};
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ =
            parent_ ? (parent_->rotation().inverse() * worldRot).normalized() : worldRot;
    }
    touched(true);
}

Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject().name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

}  // namespace bl
