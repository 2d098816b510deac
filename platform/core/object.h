// The root of everything the scene owns, and Ref<T>: the generation-checked handle that is the
// only way to hold another object. A Ref to a destroyed target reads as null, never dangles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace bl {

class Object;

namespace detail {
struct HandleSlot {
    Object* object;
    std::uint32_t generation;
};
// The handle table lives in the runtime; it is read inline because every Ref dereference
// goes through it.
extern HandleSlot* g_handleSlots;
extern std::uint32_t g_handleSlotCount;

inline Object* resolveHandle(std::uint32_t slot, std::uint32_t generation) noexcept {
    if (slot >= g_handleSlotCount) return nullptr;
    const HandleSlot& s = g_handleSlots[slot];
    return s.generation == generation ? s.object : nullptr;
}
[[noreturn]] void nullRefAbort(const char* typeName);
// Recycled storage for objects, components and sequence frames (blocks a destroyed one gave
// back), so spawning and destroying mid-level takes nothing from the heap.
void* takeStorage(std::size_t bytes);
void giveStorage(void* at, std::size_t bytes) noexcept;
// Marks a scene build: what is kept for reuse while one runs (freed objects' long names) is
// left for what the running level spawns; a load may allocate, a running frame should not.
// Kept storage blocks are not held back the same way: a pool that kept them past every load
// held each size's busiest moment for ever, and a 1,000-level soak's heap crept up 5%.
// Instead, once the built scene's first frame has run, each small size used since the last
// such top-up gets a fixed reserve from the heap, so the level's first spawns find blocks
// waiting.
class BuildingScene {
  public:
    BuildingScene() noexcept;
    ~BuildingScene();
    BuildingScene(const BuildingScene&) = delete;
    BuildingScene& operator=(const BuildingScene&) = delete;
};
bool buildingScene() noexcept;
// Called by the world as each frame starts; tops up the reserve when one is due.
void frameStarting();
// How many given-back blocks wait for a request of this size.
std::size_t waitingStorage(std::size_t bytes) noexcept;

// The same blocks for the small lists every object carries (its components, its children).
template <class T>
struct RecycledAllocator {
    using value_type = T;
    RecycledAllocator() = default;
    template <class U>
    RecycledAllocator(const RecycledAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(takeStorage(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { giveStorage(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const RecycledAllocator<U>&) const noexcept {
        return true;
    }
};
}  // namespace detail

template <class T>
using RecycledVector = std::vector<T, detail::RecycledAllocator<T>>;

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t handleSlot() const { return slot_; }
    std::uint32_t handleGeneration() const { return generation_; }

    // The deleting destructor passes the most derived type's size, so every kind of object
    // and component shares the recycled blocks.
    static void* operator new(std::size_t bytes) { return detail::takeStorage(bytes); }
    static void operator delete(void* at, std::size_t bytes) noexcept {
        detail::giveStorage(at, bytes);
    }
    // Over-aligned kinds keep the heap's own alignment guarantee.
    static void* operator new(std::size_t bytes, std::align_val_t al) {
        return ::operator new(bytes, al);
    }
    static void operator delete(void* at, std::size_t, std::align_val_t al) noexcept {
        ::operator delete(at, al);
    }

  private:
    friend class ObjectHandles;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT(google-explicit-constructor): handles stand in for pointers
        if (target) {
            const Object* o = target;
            slot_ = o->handleSlot();
            generation_ = o->handleGeneration();
        }
    }
    Ref(T& target) : Ref(&target) {}  // NOLINT(google-explicit-constructor)
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(other.get()) {}  // NOLINT(google-explicit-constructor)

    T* get() const noexcept { return static_cast<T*>(detail::resolveHandle(slot_, generation_)); }
    explicit operator bool() const noexcept { return get() != nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* p = get();
        if (!p) detail::nullRefAbort(typeid(T).name());
        return *p;
    }
    void reset() { slot_ = generation_ = 0; }

    // Two handles are equal when they name the same target; two dead handles are equal too,
    // like two null pointers.
    template <class U>
    bool operator==(const Ref<U>& o) const noexcept {
        return static_cast<const Object*>(get()) == static_cast<const Object*>(o.get());
    }
    bool operator==(std::nullptr_t) const noexcept { return get() == nullptr; }
    bool operator==(const T* p) const noexcept { return get() == p; }

  private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace bl
