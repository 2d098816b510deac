// Design note. References wait for a second pass so an object may point at any other object
// of its file, before or after it. Prefab instances are expanded in place: the prefab's plan
// is copied with its indices shifted, its ids are published as "instance/inner", and the
// instance's "set" overrides replace field values on the copy (references in them resolve
// against the including file, which is what lets a scene wire an instance to its own objects).
#include "runtime/scene/scene_reader.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace bl::scene {

// Keeps one entry per field. If a prefab stores 2 for a field and an instance overrides it with 5,
// the entry stays in its place and holds 5. Since the last call wins, overrides have to be applied
// after the prefab's values were copied.
void PlanComponent::set(const FieldInfo* f, PlanValue value) {
    for (auto& existing : fields)
        if (existing.field == f) {
            existing.value = std::move(value);
            return;
        }
    fields.push_back({f, std::move(value)});
}

std::vector<std::int32_t> ScenePlan::roots() const {
    std::vector<std::int32_t> out;
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].parent < 0) out.push_back(static_cast<std::int32_t>(i));
    return out;
}

// Used to show C++ type names in fault messages: "N2bl6ButtonE" demangles to "bl::Button" and
// comes out as "Button". A name that cannot be demangled is returned as it came. The demangler
// allocates its result with malloc, hence std::free as the deleter.
std::string readableTypeName(const std::string& mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && d ? std::string(d.get()) : mangled;
    // Strips the namespace at the very start; a "bl::" further inside, as in a template argument,
    // stays.
    if (name.rfind("bl::", 0) == 0) name = name.substr(4);
    return name;
}

namespace {

// A binding may switch its target object on or off without a behaviour of its own, the way a
// dialog's close button hides the dialog.
constexpr std::string_view kObjectBindingName = "GameObject";

// A function-local static, because PlanCall and BoundCall keep pointers to the MethodInfo and the
// plan outlives the reader. The invoke receives a component and reaches the object through it,
// which is why a binding to an object can be stored like any other.
const std::vector<MethodInfo>& objectMethods() {
    static const std::vector<MethodInfo> methods = [] {
        MethodInfo setActive;
        setActive.name = "SetActive";
        setActive.arg = ArgKind::Bool;
        setActive.invoke = [](Component& c, const MethodArg& a, const void*) {
            c.gameObject().setActive(std::get<bool>(a));
        };
        return std::vector<MethodInfo>{std::move(setActive)};
    }();
    return methods;
}

// Far above any level; it stops a few prefabs that each include the next many times from
// multiplying into millions of objects.
constexpr std::size_t kMaxPlanObjects = 100000;

// The kinds whose values contain ids. They cannot be converted on sight, because the id may belong
// to an object further down the file.
bool isDeferred(FieldKind k) {
    return k == FieldKind::Ref || k == FieldKind::RefList || k == FieldKind::Event;
}

const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Int:
            return "an integer";
        case ArgKind::Float:
            return "a number";
        case ArgKind::Bool:
            return "true or false";
        case ArgKind::String:
            return "a string";
    }
    return "an argument";
}

// Moves references copied from a prefab plan to the copy's place in the including plan. With base
// 10, {2, 1} becomes {12, 1}: the component index counts within its object and stays. A null
// reference (object -1) must stay negative, or it would turn into a real object. The other value
// types hold no indices.
void shiftRefs(PlanValue& v, std::int32_t base) {
    auto shift = [base](PlanRef& r) {
        if (r.object >= 0) r.object += base;
    };
    if (auto* r = std::get_if<PlanRef>(&v))
        shift(*r);
    else if (auto* list = std::get_if<std::vector<PlanRef>>(&v))
        for (auto& e : *list) shift(e);
    else if (auto* calls = std::get_if<std::vector<PlanCall>>(&v))
        for (auto& c : *calls) shift(c.target);
}

// A field value set aside for the second pass. Object and component are kept as indices because
// plan_.objects may reallocate as it grows. `value` points into the parsed document, which
// therefore has to live until resolvePending() is done.
struct PendingRef {
    std::int32_t object;
    std::int32_t component;
    const FieldInfo* field;
    const Json* value;
    std::string pointer;
};

// Reads one document in two passes. The first walks the JSON depth first, appending objects,
// converting plain values and collecting ids; resolvePending() then handles the values that name
// ids. The first fault stops the walk: its message is kept in r_ and false or nullopt is passed
// up. The finished plan is moved out, so one reader serves one document.
class PlanReader {
  public:
    PlanReader(const std::string& file, PlanContext& context) : context_(context) {
        r_.file = file;
    }

    // The second pass runs after a successful first one, when the id table is complete. `error` is
    // written on failure alone.
    std::optional<ScenePlan> scene(const Json& doc, std::string_view sceneName,
                                   std::string& error) {
        if (readScene(doc, sceneName) && resolvePending()) return std::move(plan_);
        error = r_.error;
        return std::nullopt;
    }
    // A prefab document is a single object rather than a list, so its root lands at index 0 with
    // parent -1. readInstance relies on this: the root of a copy is found at the copy's base
    // index. The prefab's name serves as the root's name unless the file gives one.
    std::optional<ScenePlan> prefab(const Json& doc, std::string_view prefabName,
                                    std::string& error) {
        if (readObject(doc, "", -1, std::string(prefabName)) && resolvePending())
            return std::move(plan_);
        error = r_.error;
        return std::nullopt;
    }

  private:
    Reader r_;
    PlanContext& context_;
    ScenePlan plan_;
    // Inner ids of an instance are listed under the place where the instance got its own id.
    std::map<std::string, std::string, std::less<>> idPointers_;  // id -> where it was given
    std::vector<PendingRef> pending_;

    // The reference is good until the next object is appended, so callers keep the index and ask
    // again after reading children or instances.
    PlanObject& object(std::int32_t i) { return plan_.objects[static_cast<std::size_t>(i)]; }

    // Asked before the plan grows, so an oversized prefab is refused without being copied. With
    // 99998 objects present, 2 more are accepted and 3 are refused. The limit also keeps indices
    // well within int32.
    bool roomFor(std::size_t more, const std::string& ptr) {
        if (plan_.objects.size() + more <= kMaxPlanObjects) return true;
        return r_.fail(ptr, "the file expands to more than " + std::to_string(kMaxPlanObjects) +
                                " objects with its prefab instances");
    }
    // The index the next appended object will get; to be taken before the append.
    std::int32_t nextIndex() const { return static_cast<std::int32_t>(plan_.objects.size()); }

    // Candidates for the "did you mean" hint, inner instance paths included.
    std::vector<std::string> idNames() const {
        std::vector<std::string> out;
        for (const auto& [k, v] : plan_.ids) out.push_back(k);
        return out;
    }

    bool readScene(const Json& doc, std::string_view sceneName) {
        if (!expectObject(doc, "", r_, {"scene", "skybox", "objects"})) return false;
        // The name inside the file is optional, but when given it must agree with the name the
        // scene was asked for by.
        if (doc.contains("scene")) {
            auto name = readString(doc["scene"], "/scene", r_);
            if (!name) return false;
            if (*name != sceneName)
                return r_.fail("/scene", "expected \"" + std::string(sceneName) +
                                             "\" (the scene's file name), found " +
                                             describeValue(doc["scene"]));
        }
        // An explicit null reads like a missing entry here: skybox stays null.
        if (doc.contains("skybox") && !doc["skybox"].is_null()) {
            auto name = readString(doc["skybox"], "/skybox", r_);
            if (!name) return false;
            plan_.skybox = static_cast<Material*>(
                const_cast<void*>(context_.find(AssetKind::Material, *name)));
            // find() giving null is taken as an unknown name, so a misspelled material is refused
            // instead of clearing the sky.
            if (!plan_.skybox)
                return r_.fail("/skybox",
                               "unknown material \"" + *name + "\"" +
                                   didYouMean(*name, context_.names(AssetKind::Material)));
        }
        // A scene without "objects" is accepted and gives an empty plan.
        if (!doc.contains("objects")) return true;
        const Json& objects = doc["objects"];
        if (!objects.is_array())
            return r_.fail("/objects",
                           "expected an array of objects, found " + describeValue(objects));
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (!readObject(objects[i], pointerChild("/objects", i), -1, "GameObject"))
                return false;
        return true;
    }

    // Records an id for an object already given its index. '/' is kept for paths such as
    // "lamp/bulb", which readInstance composes, so a written id cannot collide with one of those.
    // The empty string is refused too; as an override key it stands for an instance's root.
    bool registerId(const Json& v, const std::string& ptr, std::int32_t index) {
        auto id = readString(v, ptr, r_);
        if (!id) return false;
        if (id->empty() || id->find('/') != std::string::npos)
            return r_.fail(ptr, "an id must be a non-empty string without '/' (found " +
                                    describeValue(v) + ")");
        // Covers the ids of the whole file, not just siblings, since a reference gives an id
        // without saying where in the tree it is.
        if (auto it = idPointers_.find(*id); it != idPointers_.end())
            return r_.fail(ptr, "duplicate id \"" + *id + "\" (first given at " +
                                    printablePointer(it->second) + ")");
        idPointers_.emplace(*id, ptr);
        plan_.ids.emplace(*id, index);
        return true;
    }

    // name, tag, layer, active and transform: each only when given, over what the object has.
    bool readHeader(const Json& j, const std::string& ptr, std::int32_t index) {
        // For an instance, `index` is the root of the copied prefab, so a key left out keeps the
        // prefab's value instead of going back to a default.
        if (j.contains("name")) {
            auto v = readString(j["name"], pointerChild(ptr, "name"), r_);
            if (!v) return false;
            object(index).name = *v;
        }
        if (j.contains("tag")) {
            auto v = readString(j["tag"], pointerChild(ptr, "tag"), r_);
            if (!v) return false;
            object(index).tag = *v;
        }
        if (j.contains("layer")) {
            auto v = readInt(j["layer"], 0, 31, pointerChild(ptr, "layer"), r_);
            if (!v) return false;
            object(index).layer = static_cast<int>(*v);
        }
        if (j.contains("active")) {
            auto v = readBool(j["active"], pointerChild(ptr, "active"), r_);
            if (!v) return false;
            object(index).active = *v;
        }
        if (j.contains("transform")) {
            const std::string tp = pointerChild(ptr, "transform");
            // The three parts are independent: an instance that gives a position alone keeps the
            // prefab root's rotation and scale.
            const Json& t = j["transform"];
            if (!expectObject(t, tp, r_, {"position", "rotation", "scale"})) return false;
            if (t.contains("position")) {
                auto v = readVector3(t["position"], pointerChild(tp, "position"), r_);
                if (!v) return false;
                object(index).position = *v;
            }
            if (t.contains("rotation")) {
                auto v = readVector3(t["rotation"], pointerChild(tp, "rotation"), r_);
                if (!v) return false;
                // Written as three Euler angles in the file, kept as a quaternion in the plan.
                object(index).rotation = Quaternion::Euler(*v);
            }
            if (t.contains("scale")) {
                auto v = readVector3(t["scale"], pointerChild(tp, "scale"), r_);
                if (!v) return false;
                object(index).scale = *v;
            }
        }
        return true;
    }

    // Runs after the parent has been appended, so a parent's index is lower than its children's.
    // buildDormant depends on that order to find the parent's transform.
    bool readChildren(const Json& j, const std::string& ptr, std::int32_t index) {
        if (!j.contains("children")) return true;
        const std::string cp = pointerChild(ptr, "children");
        const Json& children = j["children"];
        if (!children.is_array())
            return r_.fail(cp, "expected an array of objects, found " + describeValue(children));
        for (std::size_t i = 0; i < children.size(); ++i)
            if (!readObject(children[i], pointerChild(cp, i), index, "GameObject")) return false;
        return true;
    }

    // A "prefab" key makes the entry an instance, which accepts a different set of keys: "set"
    // instead of "components". Something that is not an object falls through to expectObject,
    // which reports it.
    bool readObject(const Json& j, const std::string& ptr, std::int32_t parent,
                    const std::string& defaultName) {
        if (j.is_object() && j.contains("prefab")) return readInstance(j, ptr, parent);
        if (!expectObject(
                j, ptr, r_,
                {"id", "name", "tag", "layer", "active", "transform", "components", "children"}))
            return false;
        if (!roomFor(1, ptr)) return false;
        // The index is kept rather than a reference, because reading the children below appends to
        // the same vector.
        const std::int32_t index = nextIndex();
        plan_.objects.emplace_back();
        object(index).parent = parent;
        object(index).name = defaultName;
        // Registered before the children are read, so when a child repeats its parent's id, the
        // child is the one reported as the duplicate.
        if (j.contains("id") && !registerId(j["id"], pointerChild(ptr, "id"), index)) return false;
        if (!readHeader(j, ptr, index)) return false;
        if (j.contains("components")) {
            const std::string cp = pointerChild(ptr, "components");
            const Json& comps = j["components"];
            if (!comps.is_array())
                return r_.fail(cp,
                               "expected an array of components, found " + describeValue(comps));
            for (std::size_t i = 0; i < comps.size(); ++i)
                if (!readComponent(index, comps[i], pointerChild(cp, i))) return false;
        }
        return readChildren(j, ptr, index);
    }

    // "enabled" is no field of the type, since readComponent and readOverrides handle it
    // themselves, but it is offered as a suggestion so that a misspelling of it gets a useful
    // hint.
    const FieldInfo* findField(const TypeInfo& type, const std::string& name,
                               const std::string& ptr) {
        if (const FieldInfo* f = type.field(name)) return f;
        std::vector<std::string> names{"enabled"};
        for (const auto& f : type.fields) names.push_back(f.name);
        r_.fail(ptr, "unknown field \"" + name + "\" of " + type.name + didYouMean(name, names));
        return nullptr;
    }

    bool readEnabled(PlanComponent& c, const Json& v, const std::string& ptr) {
        auto on = readBool(v, ptr, r_);
        if (!on) return false;
        // The plan has no component instance yet, so the type's prototype is asked whether it is a
        // behaviour. Writing true is accepted for any component; false needs a behaviour, because
        // buildDormant would otherwise ignore it.
        if (!*on && !context_.prototype(*c.type).isBehaviour())
            return r_.fail(ptr, c.type->name + " cannot be disabled (only behaviours can)");
        c.enabled = *on;
        return true;
    }

    // A value for `field` of component `ci` on object `index`: converted now, or left for the
    // second pass when it names other objects.
    bool readFieldValue(std::int32_t index, std::int32_t ci, const FieldInfo& field, const Json& v,
                        const std::string& ptr) {
        // Deferred values get no type check here; a malformed reference is reported by the second
        // pass, after the rest of the file has been read.
        if (isDeferred(field.kind)) {
            pending_.push_back({index, ci, &field, &v, ptr});
            return true;
        }
        auto value = convertValue(field, v, ptr, context_, r_);
        if (!value) return false;
        // Goes through set() because the same path serves overrides, where the copied component
        // may already hold a value for this field.
        object(index).components[static_cast<std::size_t>(ci)].set(&field, std::move(*value));
        return true;
    }

    // The component is appended first and filled afterwards, as readFieldValue addresses it by its
    // index. Fields the file leaves out get no entry, so the built component keeps the value it
    // was constructed with.
    bool readComponent(std::int32_t index, const Json& j, const std::string& ptr) {
        if (!j.is_object())
            return r_.fail(ptr, "expected a component {\"type\": ...}, found " + describeValue(j));
        if (!j.contains("type"))
            return r_.fail(ptr, "missing \"type\" (the component's registered type name)");
        const std::string tp = pointerChild(ptr, "type");
        auto typeName = readString(j["type"], tp, r_);
        if (!typeName) return false;
        // The name is looked up in the registry as written, without a namespace or other
        // adjustment.
        const TypeInfo* type = TypeRegistry::global().find(*typeName);
        if (!type)
            return r_.fail(tp, "unknown component type \"" + *typeName + "\"" +
                                   didYouMean(*typeName, TypeRegistry::global().names()));
        const auto ci = static_cast<std::int32_t>(object(index).components.size());
        PlanComponent c;
        c.type = type;
        c.pointer = ptr;
        // File and pointer are kept for validatePlan, which runs after this reader is gone and
        // still has to say where a fault was written.
        c.file = r_.file;
        object(index).components.push_back(std::move(c));
        for (const auto& [key, v] : j.items()) {
            // "type" was read by name above, so its position among the keys does not matter.
            if (key == "type") continue;
            const std::string fp = pointerChild(ptr, key);
            if (key == "enabled") {
                if (!readEnabled(object(index).components.back(), v, fp)) return false;
                continue;
            }
            // findField has already reported an unknown key when it gives null.
            const FieldInfo* field = findField(*type, key, fp);
            if (!field || !readFieldValue(index, ci, *field, v, fp)) return false;
        }
        return true;
    }

    // Copies the prefab's objects into this plan, then layers the instance's own data on top. The
    // order is needed: the copy must exist before the header and overrides can change it, and the
    // children come last so they follow their parent in the list.
    bool readInstance(const Json& j, const std::string& ptr, std::int32_t parent) {
        if (!expectObject(
                j, ptr, r_,
                {"prefab", "id", "name", "tag", "layer", "active", "transform", "set", "children"}))
            return false;
        const std::string pp = pointerChild(ptr, "prefab");
        auto name = readString(j["prefab"], pp, r_);
        if (!name) return false;
        const Prefab* prefab = context_.instancePrefab(*name, pp, r_);
        if (!prefab) return false;
        const ScenePlan& source = prefab->plan();
        // Counts the whole prefab at once, nested instances included, since its plan is already
        // expanded.
        if (!roomFor(source.objects.size(), pp)) return false;
        // Where the copy starts. With 5 objects in the plan, a prefab of 3 with parents -1, 0, 1
        // takes indices 5, 6, 7, and their parents become the instance's parent, 5 and 6.
        const std::int32_t base = nextIndex();
        for (const PlanObject& o : source.objects) {
            plan_.objects.push_back(o);
            PlanObject& copy = plan_.objects.back();
            copy.parent = o.parent < 0 ? parent : o.parent + base;
            // The prefab's references were resolved against its own list; shifted by base, they
            // point to objects of this copy, so two instances do not share targets.
            for (auto& c : copy.components)
                for (auto& f : c.fields) shiftRefs(f.value, base);
        }
        // Without an id the inner objects get no path, so references in this file cannot name
        // them; overrides still can.
        if (j.contains("id")) {
            const std::string ip = pointerChild(ptr, "id");
            if (!registerId(j["id"], ip, base)) return false;
            const std::string prefix = j["id"].get<std::string>() + "/";
            // Paths grow with nesting: an inner id "lamp/bulb" in an instance called "room"
            // becomes "room/lamp/bulb". They cannot clash, because the instance's id was just
            // found to be unique.
            for (const auto& [inner, at] : source.ids) {
                plan_.ids.emplace(prefix + inner, at + base);
                idPointers_.emplace(prefix + inner, ip);
            }
        }
        // Index base is the prefab's root, so name, tag, transform and the rest apply to that
        // object.
        if (!readHeader(j, ptr, base)) return false;
        if (j.contains("set") && !readOverrides(j["set"], pointerChild(ptr, "set"), base, *prefab))
            return false;
        // Children written on the instance are added under the prefab's root, beside the children
        // it brought along.
        return readChildren(j, ptr, base);
    }

    // Changes the copied objects while the prefab's plan stays as it is. The keys of "set" are
    // looked up among the prefab's own ids, so they are written without the instance's prefix.
    // Plain values replace the copy's at once, references in the second pass.
    bool readOverrides(const Json& set, const std::string& ptr, std::int32_t base,
                       const Prefab& prefab) {
        if (!set.is_object())
            return r_.fail(
                ptr, "expected an object of overrides by inner id, found " + describeValue(set));
        const ScenePlan& source = prefab.plan();
        for (const auto& [path, overrides] : set.items()) {
            const std::string op = pointerChild(ptr, path);
            // The empty key "" addresses the root, whether or not the prefab gave it an id.
            std::int32_t target = base;
            if (!path.empty()) {
                auto it = source.ids.find(path);
                if (it == source.ids.end()) {
                    std::vector<std::string> inner;
                    for (const auto& [k, v] : source.ids) inner.push_back(k);
                    return r_.fail(op, "missing id: prefab \"" + prefab.name() +
                                           "\" has no object with id \"" + path + "\"" +
                                           didYouMean(path, inner));
                }
                // The prefab's index plus base gives the copy's: inner object 2 of an instance
                // starting at 5 is object 7.
                target = base + it->second;
            }
            if (!overrides.is_object())
                return r_.fail(op, "expected an object of \"Type.field\": value overrides, found " +
                                       describeValue(overrides));
            for (const auto& [key, v] : overrides.items()) {
                const std::string kp = pointerChild(op, key);
                // Has no dot because it belongs to the object, not to one of its components.
                if (key == "active") {
                    auto on = readBool(v, kp, r_);
                    if (!on) return false;
                    object(target).active = *on;
                    continue;
                }
                const auto dot = key.find('.');
                if (dot == std::string::npos)
                    return r_.fail(kp,
                                   "expected \"active\" or \"Type.field\", found \"" + key + "\"");
                // Split at the first dot: "Door.speed" gives type "Door" and field "speed".
                const std::string typeName = key.substr(0, dot), fieldName = key.substr(dot + 1);
                auto& comps = object(target).components;
                std::int32_t ci = -1;
                // The search stops at the first component of that type, so with two of the same
                // type on an object the override goes to the earlier one. Overrides change
                // components that exist and do not add new ones.
                for (std::size_t i = 0; i < comps.size() && ci < 0; ++i)
                    if (comps[i].type->name == typeName) ci = static_cast<std::int32_t>(i);
                if (ci < 0) {
                    std::vector<std::string> present;
                    for (const auto& c : comps) present.push_back(c.type->name);
                    return r_.fail(kp, "object \"" + object(target).name + "\" of prefab \"" +
                                           prefab.name() + "\" has no " + typeName + " component" +
                                           didYouMean(typeName, present));
                }
                // The reference stays good through the rest of this step, as nothing below appends
                // components or objects.
                PlanComponent& c = comps[static_cast<std::size_t>(ci)];
                // A validate() fault of an overridden component is the override's doing.
                c.file = r_.file;
                // With several overrides on one component, the last one read is the place a fault
                // is reported at.
                c.pointer = kp;
                if (fieldName == "enabled") {
                    if (!readEnabled(c, v, kp)) return false;
                    continue;
                }
                const FieldInfo* field = findField(*c.type, fieldName, kp);
                if (!field || !readFieldValue(target, ci, *field, v, kp)) return false;
            }
        }
        return true;
    }

    // ---- second pass -------------------------------------------------------------------

    std::optional<std::int32_t> lookupId(const Json& v, const std::string& ptr) {
        auto id = readString(v, ptr, r_);
        if (!id) return std::nullopt;
        auto it = plan_.ids.find(*id);
        if (it == plan_.ids.end()) {
            r_.fail(ptr, "dangling reference: no object with id \"" + *id + "\"" +
                             didYouMean(*id, idNames()));
            return std::nullopt;
        }
        return it->second;
    }

    // Gives a plan reference for a single field or for one entry of a list. The result of null is
    // a PlanRef with object -1, which is stored as a value, so it can clear a reference an
    // instance inherited from its prefab.
    std::optional<PlanRef> readRef(const Json& v, const std::string& ptr, const FieldInfo& field) {
        if (v.is_null()) return PlanRef{};
        if (!v.is_object()) {
            r_.fail(ptr, "expected a reference {\"ref\": id} or null, found " + describeValue(v));
            return std::nullopt;
        }
        if (!expectObject(v, ptr, r_, {"ref", "component"})) return std::nullopt;
        if (!v.contains("ref")) {
            r_.fail(ptr, "missing \"ref\" (the id of the object referred to)");
            return std::nullopt;
        }
        auto target = lookupId(v["ref"], pointerChild(ptr, "ref"));
        if (!target) return std::nullopt;
        const std::string cp = pointerChild(ptr, "component");
        // Object and transform fields store the object with component -1; Wiring::target picks
        // between the two by the field's refKind. A "component" key would have no effect on them
        // and is refused.
        if (field.refKind != RefKind::Component) {
            if (v.contains("component")) {
                r_.fail(cp, std::string("this field takes the ") +
                                (field.refKind == RefKind::Transform ? "object's transform"
                                                                     : "object itself") +
                                "; drop \"component\"");
                return std::nullopt;
            }
            return PlanRef{*target, -1};
        }
        const auto& comps = object(*target).components;
        // Needed for the messages below; whether a component fits is decided by accepts().
        const std::string wanted = readableTypeName(field.refTypeName);
        if (v.contains("component")) {
            auto name = readString(v["component"], cp, r_);
            if (!name) return std::nullopt;
            for (std::size_t i = 0; i < comps.size(); ++i) {
                if (comps[i].type->name != *name) continue;
                // The real component does not exist until the plan is built, so the type's
                // prototype is tried in its place. The const_cast is there because accepts() takes
                // a non-const reference.
                if (!field.accepts(const_cast<Component&>(context_.prototype(*comps[i].type)))) {
                    r_.fail(cp, *name + " does not fit a reference to " + wanted);
                    return std::nullopt;
                }
                return PlanRef{*target, static_cast<std::int32_t>(i)};
            }
            std::vector<std::string> present;
            for (const auto& c : comps) present.push_back(c.type->name);
            r_.fail(cp, "object \"" + v["ref"].get<std::string>() + "\" has no " + *name +
                            " component" + didYouMean(*name, present));
            return std::nullopt;
        }
        // Without "component" the first one that fits is taken, in the order the object lists
        // them. If a field accepts the second and third of three components, the index is 1;
        // naming the component picks another type.
        for (std::size_t i = 0; i < comps.size(); ++i)
            if (field.accepts(const_cast<Component&>(context_.prototype(*comps[i].type))))
                return PlanRef{*target, static_cast<std::int32_t>(i)};
        r_.fail(ptr, "object \"" + v["ref"].get<std::string>() +
                         "\" has no component that fits this field (wants " + wanted + ")");
        return std::nullopt;
    }

    // The alternative stored must match the method's ArgKind, because invoke reads it by type:
    // SetActive does std::get<bool>. On failure the read function has already set the message.
    std::optional<MethodArg> readArg(ArgKind kind, const Json& v, const std::string& ptr) {
        switch (kind) {
            case ArgKind::Int: {
                // Limited to 32 bits so the cast to int below keeps the value.
                auto i = readInt(v, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max(), ptr, r_);
                if (i) return MethodArg(static_cast<int>(*i));
                break;
            }
            case ArgKind::Float:
                if (auto f = readFloat(v, ptr, r_)) return MethodArg(*f);
                break;
            case ArgKind::Bool:
                if (auto b = readBool(v, ptr, r_)) return MethodArg(*b);
                break;
            case ArgKind::String:
                if (auto s = readString(v, ptr, r_)) return MethodArg(*s);
                break;
            case ArgKind::None:
                return MethodArg();
        }
        return std::nullopt;
    }

    // Checks one event binding completely, so a call that reaches the plan names an existing
    // object, a component on it and a method whose argument has the right type. Which keys are
    // allowed depends on the method, so the argument is looked at last.
    std::optional<PlanCall> readCall(const Json& e, const std::string& ep, const FieldInfo& event) {
        if (!expectObject(e, ep, r_, {"target", "component", "method", "arg", "dynamic"}))
            return std::nullopt;
        // Checked together up front, since the code below reads these keys without asking whether
        // they exist.
        for (const char* key : {"target", "component", "method"})
            if (!e.contains(key)) {
                r_.fail(ep, std::string("missing \"") + key +
                                "\" (a binding names target, component and method)");
                return std::nullopt;
            }
        auto target = lookupId(e["target"], pointerChild(ep, "target"));
        if (!target) return std::nullopt;
        const std::string cp = pointerChild(ep, "component");
        auto typeName = readString(e["component"], cp, r_);
        if (!typeName) return std::nullopt;
        const auto& comps = object(*target).components;
        std::int32_t ci = -1;
        // As with overrides, the first component of that type is taken.
        for (std::size_t i = 0; i < comps.size() && ci < 0; ++i)
            if (comps[i].type->name == *typeName) ci = static_cast<std::int32_t>(i);
        // "GameObject" is accepted on any target, though the object lists no such component; ci
        // may then still be -1.
        const bool onObject = *typeName == kObjectBindingName;
        if (ci < 0 && !onObject) {
            std::vector<std::string> present;
            for (const auto& c : comps) present.push_back(c.type->name);
            r_.fail(cp, "object \"" + e["target"].get<std::string>() + "\" has no " + *typeName +
                            " component" + didYouMean(*typeName, present));
            return std::nullopt;
        }
        // Picking by onObject first keeps ci out of the index when it is -1. Any other missing
        // component has returned above.
        const std::vector<MethodInfo>& methods =
            onObject ? objectMethods() : comps[static_cast<std::size_t>(ci)].type->methods;
        const std::string& typeLabel =
            onObject ? *typeName : comps[static_cast<std::size_t>(ci)].type->name;
        const std::string mp = pointerChild(ep, "method");
        auto methodName = readString(e["method"], mp, r_);
        if (!methodName) return std::nullopt;
        const MethodInfo* method = nullptr;
        for (const MethodInfo& m : methods)
            if (m.name == *methodName) method = &m;
        if (!method) {
            std::vector<std::string> names;
            for (const auto& m : methods) names.push_back(m.name);
            r_.fail(mp, "unknown method \"" + *methodName + "\" of " + typeLabel +
                            didYouMean(*methodName, names));
            return std::nullopt;
        }
        PlanCall call;
        // An object's own methods are called through its transform, which every object has.
        call.target = {*target, onObject ? -1 : ci};
        // A pointer into the method table of the type, or of objectMethods(); those tables must
        // stay in place for as long as the plan is used.
        call.method = method;
        const std::string what = typeLabel + "." + method->name;
        // An explicit false means the same as leaving the key out.
        if (e.contains("dynamic")) {
            auto d = readBool(e["dynamic"], pointerChild(ep, "dynamic"), r_);
            if (!d) return std::nullopt;
            call.dynamicArg = *d;
        }
        // A dynamic call gets its number when the event fires. That needs an event that passes one
        // and a method taking a Float; an Int method is refused rather than converted. A fixed
        // "arg" beside it is refused too, and call.arg keeps its default.
        if (call.dynamicArg) {
            if (!event.eventPassesValue) {
                r_.fail(pointerChild(ep, "dynamic"),
                        event.name + " passes no value, so a binding on it cannot be dynamic");
                return std::nullopt;
            }
            if (method->arg != ArgKind::Float) {
                r_.fail(pointerChild(ep, "dynamic"),
                        "a dynamic binding passes the widget's number, but " + what + " takes " +
                            argKindName(method->arg));
                return std::nullopt;
            }
            if (e.contains("arg")) {
                r_.fail(pointerChild(ep, "arg"), "a dynamic binding takes no fixed \"arg\"");
                return std::nullopt;
            }
            return call;
        }
        // An argument the method would not receive is refused instead of dropped.
        if (method->arg == ArgKind::None) {
            if (e.contains("arg")) {
                r_.fail(pointerChild(ep, "arg"), what + " takes no argument");
                return std::nullopt;
            }
            return call;
        }
        // A missing argument is not filled with zero or false; the file has to state it.
        if (!e.contains("arg")) {
            r_.fail(ep, "missing \"arg\" (" + what + " takes " + argKindName(method->arg) + ")");
            return std::nullopt;
        }
        auto arg = readArg(method->arg, e["arg"], pointerChild(ep, "arg"));
        if (!arg) return std::nullopt;
        call.arg = std::move(*arg);
        return call;
    }

    // Converts one value set aside by readFieldValue. A Ref is a single object or null; RefList
    // and Event both need an array and share that check. An empty array is a valid value and gives
    // an empty list, which buildDormant writes over the component's default.
    std::optional<PlanValue> readDeferred(const PendingRef& p) {
        const Json& v = *p.value;
        const FieldInfo& field = *p.field;
        if (field.kind == FieldKind::Ref) {
            auto ref = readRef(v, p.pointer, field);
            if (!ref) return std::nullopt;
            return PlanValue(*ref);
        }
        if (!v.is_array()) {
            r_.fail(p.pointer,
                    std::string("expected an array of ") +
                        (field.kind == FieldKind::Event ? "event bindings" : "references") +
                        ", found " + describeValue(v));
            return std::nullopt;
        }
        if (field.kind == FieldKind::RefList) {
            std::vector<PlanRef> refs;
            for (std::size_t i = 0; i < v.size(); ++i) {
                const std::string ep = pointerChild(p.pointer, i);
                // readRef would accept null, as it does for a single field, so list entries are
                // checked before it is called.
                if (v[i].is_null()) {
                    r_.fail(ep,
                            "expected a reference {\"ref\": id}, found null (lists hold no empty "
                            "entries)");
                    return std::nullopt;
                }
                auto ref = readRef(v[i], ep, field);
                if (!ref) return std::nullopt;
                refs.push_back(*ref);
            }
            return PlanValue(std::move(refs));
        }
        // What is left here is Event, as isDeferred admits three kinds and the other two have
        // returned.
        std::vector<PlanCall> calls;
        for (std::size_t i = 0; i < v.size(); ++i) {
            auto call = readCall(v[i], pointerChild(p.pointer, i), field);
            if (!call) return std::nullopt;
            calls.push_back(std::move(*call));
        }
        return PlanValue(std::move(calls));
    }

    // Works in the order the values were read. No object or component is added meanwhile, so the
    // stored indices still fit. set() replaces an entry copied from a prefab, which is how a scene
    // points an instance's field at one of its own objects.
    bool resolvePending() {
        for (const PendingRef& p : pending_) {
            auto value = readDeferred(p);
            if (!value) return false;
            object(p.object).components[static_cast<std::size_t>(p.component)].set(
                p.field, std::move(*value));
        }
        return true;
    }
};

}  // namespace

// A fresh reader per call, so nothing carries over between files. `doc` has to last for the call
// alone, as the plan keeps no pointers into it. A refusal gives nullopt and drops what was read so
// far.
std::optional<ScenePlan> readScenePlan(const Json& doc, std::string_view sceneName,
                                       const std::string& file, PlanContext& context,
                                       std::string& error) {
    return PlanReader(file, context).scene(doc, sceneName, error);
}

// `doc` is the prefab's root object itself, without the "objects" wrapper of a scene, and may
// itself be an instance of another prefab.
std::optional<ScenePlan> readPrefabPlan(const Json& doc, std::string_view prefabName,
                                        const std::string& file, PlanContext& context,
                                        std::string& error) {
    return PlanReader(file, context).prefab(doc, prefabName, error);
}

}  // namespace bl::scene
