// The type registry: each behaviour lists its scene-editable fields and its bindable methods
// once, under their exact member names, in a static `describe(Fields<T>&)`. The scene loader
// reads and writes members only through this table.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/game_object.h"

namespace bl {

class Material;
class Texture;
class AudioClip;
class Prefab;

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vector3,
    Color,
    Ref,    // Ref<GameObject>, Ref<Transform> or Ref<SomeComponent>
    Asset,  // Material*, Texture*, AudioClip*, const Prefab*
    IntList,
    FloatList,
    StringList,
    Vector3List,
    RefList,
    AssetList,
    Event,  // std::vector<BoundCall>, the click or value-change bindings of a widget
};
enum class AssetKind { None, Material, Texture, AudioClip, Prefab };
enum class RefKind { None, GameObject, Transform, Component };

// A method a button or slider may call: no argument, or one of these.
enum class ArgKind { None, Int, Float, Bool, String };
using MethodArg = std::variant<std::monostate, int, float, bool, std::string>;

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    void (*invoke)(Component&, const MethodArg&, const void* method) = nullptr;
    std::shared_ptr<const void> method;  // the member pointer, type-erased
};

struct BoundCall {
    Ref<Component> target;
    const MethodInfo* method = nullptr;
    MethodArg arg;            // fixed argument from the scene file
    bool dynamicArg = false;  // take the widget's value (a slider's) instead
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Bool;
    RefKind refKind = RefKind::None;
    AssetKind assetKind = AssetKind::None;
    std::string refTypeName;  // for component refs: the C++ type's name, for messages
    std::int64_t intMin = std::numeric_limits<std::int32_t>::min();
    std::int64_t intMax = std::numeric_limits<std::int32_t>::max();
    void* (*address)(Component&, const void* member) = nullptr;
    std::shared_ptr<const void> member;
    // For Ref fields: is this object a fitting target, and store it (push for lists).
    bool (*accepts)(Object&) = nullptr;
    void (*assignRef)(void* field, Object* target) = nullptr;
    // For reference lists: empty the list, so a file's list replaces the type's default.
    void (*clearRefs)(void* field) = nullptr;
    // For asset lists: replace the list with these assets (already of the list's kind).
    void (*assignAssets)(void* field, const std::vector<const void*>& assets) = nullptr;
    // For events: the widget passes its own number (a slider's value) to dynamic bindings.
    bool eventPassesValue = false;

    void* at(Component& c) const { return address(c, member.get()); }
};

struct TypeInfo {
    std::string name;
    std::unique_ptr<Component> (*create)() = nullptr;
    bool (*isInstance)(const Component&) = nullptr;
    // Checked by the loader once fields and references are set: empty when the component is
    // sound, else the fault in a few words ("radius must be positive and finite").
    std::string (*validate)(const Component&) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* field(std::string_view n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const MethodInfo* findMethod(std::string_view n) const {
        for (const auto& m : methods)
            if (m.name == n) return &m;
        return nullptr;
    }
};

class TypeRegistry {
  public:
    static TypeRegistry& global();
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* findFor(const Component& c) const;  // by the component's typeName()
    void add(TypeInfo info);  // a second registration of one name replaces nothing
    std::vector<std::string> names() const;

  private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
};

namespace detail {
template <class X>
struct IsRef : std::false_type {};
template <class X>
struct IsRef<Ref<X>> : std::true_type {
    using target = X;
};
template <class X>
struct IsVector : std::false_type {};
template <class X, class A>
struct IsVector<std::vector<X, A>> : std::true_type {
    using element = X;
    // Only asset lists may use another allocator: every other list is read back as a plain one.
    static constexpr bool plain = std::is_same_v<A, std::allocator<X>>;
};
// Fills an asset list of the field's own list type from the plan's resolved assets.
template <class L>
void assignAssetsTo(void* field, const std::vector<const void*>& assets) {
    using E = typename L::value_type;
    auto& out = *static_cast<L*>(field);
    out.clear();
    for (const void* a : assets) out.push_back(static_cast<E>(const_cast<void*>(a)));
}

template <class A>
constexpr AssetKind assetKindOf() {
    if constexpr (std::is_same_v<A, Material*>)
        return AssetKind::Material;
    else if constexpr (std::is_same_v<A, Texture*>)
        return AssetKind::Texture;
    else if constexpr (std::is_same_v<A, AudioClip*>)
        return AssetKind::AudioClip;
    else if constexpr (std::is_same_v<A, const Prefab*>)
        return AssetKind::Prefab;
    else
        return AssetKind::None;
}
template <class X>
constexpr RefKind refKindOf() {
    if constexpr (std::is_same_v<X, GameObject>)
        return RefKind::GameObject;
    else if constexpr (std::is_same_v<X, Transform>)
        return RefKind::Transform;
    else
        return RefKind::Component;
}
template <class X>
bool acceptsTarget(Object& o) {
    return dynamic_cast<X*>(&o) != nullptr;
}
template <class X>
void assignRefTo(void* field, Object* target) {
    *static_cast<Ref<X>*>(field) = Ref<X>(target ? dynamic_cast<X*>(target) : nullptr);
}
template <class X>
void pushRefTo(void* field, Object* target) {
    static_cast<std::vector<Ref<X>>*>(field)->push_back(
        Ref<X>(target ? dynamic_cast<X*>(target) : nullptr));
}
template <class X>
void clearRefsOf(void* field) {
    static_cast<std::vector<Ref<X>>*>(field)->clear();
}
template <class A>
struct ArgOf {
    static constexpr ArgKind kind = ArgKind::None;
};
template <>
struct ArgOf<int> {
    static constexpr ArgKind kind = ArgKind::Int;
};
template <>
struct ArgOf<float> {
    static constexpr ArgKind kind = ArgKind::Float;
};
template <>
struct ArgOf<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
};
template <>
struct ArgOf<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
};
}  // namespace detail

template <class T>
class Fields {
  public:
    explicit Fields(TypeInfo& info) : info_(info) {}

    // Members inherited from a base class register on the derived type too.
    template <class M, class Owner>
    requires std::is_base_of_v<Owner, T> Fields& field(const char* name, M Owner::*inherited) {
        using MemberPtr = M T::*;
        const MemberPtr member = inherited;
        FieldInfo f;
        f.name = name;
        f.member = std::make_shared<MemberPtr>(member);
        f.address = [](Component& c, const void* m) -> void* {
            return &(static_cast<T&>(c).**static_cast<const MemberPtr*>(m));
        };
        classify<M>(f);
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // An int with a narrower range than int32 (a lane index, a count).
    template <class M, class Owner>
    requires std::is_base_of_v<Owner, T> Fields& field(const char* name, M Owner::*member,
                                                       std::int64_t min, std::int64_t max) {
        field(name, member);
        info_.fields.back().intMin = min;
        info_.fields.back().intMax = max;
        return *this;
    }

    // Marks the event field just added as one that passes the widget's number.
    Fields& passingValue() {
        info_.fields.back().eventPassesValue = true;
        return *this;
    }

    Fields& method(const char* name, void (T::*fn)()) { return bind<void>(name, fn); }
    template <class A>
    Fields& method(const char* name, void (T::*fn)(A)) {
        return bind<A>(name, fn);
    }

  private:
    template <class M>
    static void classify(FieldInfo& f) {
        if constexpr (std::is_same_v<M, bool>)
            f.kind = FieldKind::Bool;
        else if constexpr (std::is_same_v<M, int>)
            f.kind = FieldKind::Int;
        else if constexpr (std::is_same_v<M, float>)
            f.kind = FieldKind::Float;
        else if constexpr (std::is_same_v<M, std::string>)
            f.kind = FieldKind::String;
        else if constexpr (std::is_same_v<M, Vector3>)
            f.kind = FieldKind::Vector3;
        else if constexpr (std::is_same_v<M, Color>)
            f.kind = FieldKind::Color;
        else if constexpr (std::is_same_v<M, std::vector<BoundCall>>)
            f.kind = FieldKind::Event;
        else if constexpr (detail::assetKindOf<M>() != AssetKind::None) {
            f.kind = FieldKind::Asset;
            f.assetKind = detail::assetKindOf<M>();
        } else if constexpr (detail::IsRef<M>::value) {
            using X = typename detail::IsRef<M>::target;
            f.kind = FieldKind::Ref;
            f.refKind = detail::refKindOf<X>();
            f.refTypeName = typeid(X).name();
            f.accepts = &detail::acceptsTarget<X>;
            f.assignRef = &detail::assignRefTo<X>;
        } else if constexpr (detail::IsVector<M>::value) {
            using E = typename detail::IsVector<M>::element;
            static_assert(detail::IsVector<M>::plain || detail::assetKindOf<E>() != AssetKind::None,
                          "only an asset list may use a recycled allocator");
            if constexpr (std::is_same_v<E, int>)
                f.kind = FieldKind::IntList;
            else if constexpr (std::is_same_v<E, float>)
                f.kind = FieldKind::FloatList;
            else if constexpr (std::is_same_v<E, std::string>)
                f.kind = FieldKind::StringList;
            else if constexpr (std::is_same_v<E, Vector3>)
                f.kind = FieldKind::Vector3List;
            else if constexpr (detail::assetKindOf<E>() != AssetKind::None) {
                f.kind = FieldKind::AssetList;
                f.assetKind = detail::assetKindOf<E>();
                f.assignAssets = &detail::assignAssetsTo<M>;
            } else if constexpr (detail::IsRef<E>::value) {
                using X = typename detail::IsRef<E>::target;
                f.kind = FieldKind::RefList;
                f.refKind = detail::refKindOf<X>();
                f.refTypeName = typeid(X).name();
                f.accepts = &detail::acceptsTarget<X>;
                f.assignRef = &detail::pushRefTo<X>;
                f.clearRefs = &detail::clearRefsOf<X>;
            } else {
                static_assert(sizeof(E) == 0, "unsupported list element type for a scene field");
            }
        } else {
            static_assert(sizeof(M) == 0, "unsupported scene field type");
        }
    }

    template <class A, class Fn>
    Fields& bind(const char* name, Fn fn) {
        MethodInfo m;
        m.name = name;
        m.method = std::make_shared<Fn>(fn);
        if constexpr (std::is_void_v<A>) {
            m.arg = ArgKind::None;
            m.invoke = [](Component& c, const MethodArg&, const void* p) {
                (static_cast<T&>(c).**static_cast<const Fn*>(p))();
            };
        } else {
            using D = std::decay_t<A>;
            static_assert(detail::ArgOf<D>::kind != ArgKind::None, "unsupported argument type");
            m.arg = detail::ArgOf<D>::kind;
            m.invoke = [](Component& c, const MethodArg& a, const void* p) {
                (static_cast<T&>(c).**static_cast<const Fn*>(p))(std::get<D>(a));
            };
        }
        info_.methods.push_back(std::move(m));
        return *this;
    }

    TypeInfo& info_;
};

// Registers T under `name`; T provides `static void describe(Fields<T>&)` and returns that
// name from typeName() (BL_TYPE does both halves of the naming).
template <class T>
void registerType(const char* name) {
    (void)detail::classNumberOf(typeid(T));
    TypeInfo info;
    info.name = name;
    info.create = []() -> std::unique_ptr<Component> {
        auto c = std::make_unique<T>();
        if constexpr (std::is_base_of_v<Behaviour, T>)
            detail::setCallbackBits(*c, callbackBitsOf<T>());
        return c;
    };
    info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    if constexpr (requires(const T& t) {
                      { T::validate(t) } -> std::convertible_to<std::string>;
                  })
        info.validate = [](const Component& c) -> std::string {
            return T::validate(static_cast<const T&>(c));
        };
    Fields<T> fields(info);
    T::describe(fields);
    TypeRegistry::global().add(std::move(info));
}

// Invokes every binding of a widget event; targets that have died are skipped.
void invokeBoundCalls(const std::vector<BoundCall>& calls, const MethodArg& dynamicValue = {});

}  // namespace bl

#define BL_TYPE(T)                          \
    const char* typeName() const override { \
        return #T;                          \
    }
