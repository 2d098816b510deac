// The handle table behind Ref<T>. A slot's generation changes when its object dies, so every
// Ref taken earlier stops matching; freed slots are reused with the new generation.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/core/object.h"

namespace bl {

namespace detail {
HandleSlot* g_handleSlots = nullptr;
std::uint32_t g_handleSlotCount = 0;

[[noreturn]] void nullRefAbort(const char* typeName) {
    std::fprintf(stderr, "fatal: dereferenced a null or destroyed Ref<%s>\n", typeName);
    std::abort();
}
}  // namespace detail

class ObjectHandles {
  public:
    static void acquire(Object& o) {
        auto& t = table();
        std::uint32_t slot;
        if (!t.freeSlots.empty()) {
            slot = t.freeSlots.back();
            t.freeSlots.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(t.slots.size());
            t.slots.push_back({nullptr, 1});
            detail::g_handleSlots = t.slots.data();
            detail::g_handleSlotCount = static_cast<std::uint32_t>(t.slots.size());
        }
        t.slots[slot].object = &o;
        o.slot_ = slot;
        o.generation_ = t.slots[slot].generation;
    }
    static void release(Object& o) {
        auto& t = table();
        detail::HandleSlot& s = t.slots[o.slot_];
        s.object = nullptr;
        ++s.generation;
        if (s.generation == 0) s.generation = 1;  // generation 0 is the null Ref's
        t.freeSlots.push_back(o.slot_);
    }

  private:
    struct Table {
        // Slot 0 is never handed out, so a default Ref (slot 0, generation 0) is null.
        std::vector<detail::HandleSlot> slots{{nullptr, 0xFFFFFFFFu}};
        std::vector<std::uint32_t> freeSlots;
        Table() {
            detail::g_handleSlots = slots.data();
            detail::g_handleSlotCount = 1;
        }
    };
    static Table& table() {
        // Never freed: objects in static storage may outlive any other static here.
        static Table* t = new Table;
        return *t;
    }
};

Object::Object() {
    ObjectHandles::acquire(*this);
}
Object::~Object() {
    ObjectHandles::release(*this);
}

}  // namespace bl
