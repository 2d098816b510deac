// The one registry of scene-editable types. Lookups are linear over a short, ordered list:
// the loader is the only hot user and runs at load time.
#include <algorithm>

#include "platform/core/time.h"
#include "platform/reflection.h"

namespace bl {

TypeRegistry& TypeRegistry::global() {
    static TypeRegistry* r = new TypeRegistry;  // lives as long as any type may be looked up
    return *r;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    for (const auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

const TypeInfo* TypeRegistry::findFor(const Component& c) const {
    return find(c.typeName());
}

void TypeRegistry::add(TypeInfo info) {
    if (find(info.name)) return;
    types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& t : types_) out.push_back(t->name);
    std::sort(out.begin(), out.end());
    return out;
}

void invokeBoundCalls(const std::vector<BoundCall>& calls, const MethodArg& dynamicValue) {
    // Copy: a handler may rebuild the widget's own bindings.
    const std::vector<BoundCall> snapshot = calls;
    for (const BoundCall& call : snapshot) {
        Component* target = call.target.get();
        if (!target || !call.method) continue;
        const MethodArg& arg = call.dynamicArg ? dynamicValue : call.arg;
        if (call.method->arg != ArgKind::None &&
            arg.index() != static_cast<std::size_t>(call.method->arg)) {
            Debug::Log("event: argument of the wrong kind for " + call.method->name);
            continue;
        }
        call.method->invoke(*target, arg, call.method->method.get());
    }
}

}  // namespace bl
