/*
 * Turns a ScenePlan into objects inside a World, in two steps that have to run in order.
 * buildDormant creates the objects and components, then writes the field values through Wiring,
 * which swaps plan indices for the pointers just made. The BuiltPlan it returns keeps the plan's
 * own numbering, so objects[i] and components[i][k] match the plan's entries, and bringToLife
 * takes that result to wake the roots. validatePlan runs the first step alone, on a throwaway
 * world, to let the type hooks inspect finished components.
 */
#include "runtime/scene/plan_builder.h"

#include "platform/audio.h"
#include "platform/rendering.h"
#include "runtime/scene/strict_json.h"

namespace bl::scene {

namespace {

void* assetPointer(const void* p) {
    return const_cast<void*>(p);
}

// The slot behind `at` is a typed pointer variable, so it has to be written through its own type;
// assetKind says which one that is. Prefab slots stay const, while the others need the const of
// the plan's pointer removed. Kind None leaves the slot as it was.
void assignAsset(const FieldInfo& f, void* at, const void* asset) {
    switch (f.assetKind) {
        case AssetKind::Material:
            *static_cast<Material**>(at) = static_cast<Material*>(assetPointer(asset));
            break;
        case AssetKind::Texture:
            *static_cast<Texture**>(at) = static_cast<Texture*>(assetPointer(asset));
            break;
        case AssetKind::AudioClip:
            *static_cast<AudioClip**>(at) = static_cast<AudioClip*>(assetPointer(asset));
            break;
        case AssetKind::Prefab:
            *static_cast<const Prefab**>(at) = static_cast<const Prefab*>(asset);
            break;
        case AssetKind::None:
            break;
    }
}

// Holds a reference to the BuiltPlan, which must outlive it and have its lists filled first.
class Wiring {
  public:
    explicit Wiring(const BuiltPlan& built) : built_(built) {}

    // Turns plan indices into a pointer. With kind Component, {3, 1} gives the second component of
    // object 3 and {3, -1} gives its transform; {-1, -1} gives null. The order of the tests
    // matters: the component index is used last, once -1 has been ruled out.
    Object* target(const PlanRef& r, RefKind kind) const {
        if (r.object < 0) return nullptr;
        GameObject* g = built_.objects[static_cast<std::size_t>(r.object)];
        if (kind == RefKind::GameObject) return g;
        if (kind == RefKind::Transform || r.component < 0) return &g->transform();
        return built_
            .components[static_cast<std::size_t>(r.object)][static_cast<std::size_t>(r.component)];
    }

    // The alternative held by the variant decides how the slot is written. Plain values reach the
    // last branch, which casts the slot to exactly that alternative's type, so the reader must
    // have stored the type the field really has.
    void apply(Component& c, const PlanField& pf) const {
        const FieldInfo& f = *pf.field;
        void* at = f.at(c);
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, const void*>) {
                    assignAsset(f, at, v);
                } else if constexpr (std::is_same_v<V, std::vector<const void*>>) {
                    f.assignAssets(at, v);
                } else if constexpr (std::is_same_v<V, PlanRef>) {
                    f.assignRef(at, target(v, f.refKind));
                } else if constexpr (std::is_same_v<V, std::vector<PlanRef>>) {
                    // List fields get one assignRef call per element, so entries the component was
                    // constructed with are cleared first. An empty list in the plan therefore
                    // empties the field.
                    if (f.clearRefs) f.clearRefs(at);
                    for (const PlanRef& r : v) f.assignRef(at, target(r, f.refKind));
                } else if constexpr (std::is_same_v<V, std::vector<PlanCall>>) {
                    auto& out = *static_cast<std::vector<BoundCall>*>(at);
                    out.clear();
                    for (const PlanCall& call : v) {
                        BoundCall b;
                        // With kind Component, target() gives a component, a transform or null,
                        // not a GameObject, so the downcast holds.
                        b.target = static_cast<Component*>(target(call.target, RefKind::Component));
                        b.method = call.method;
                        b.arg = call.arg;
                        b.dynamicArg = call.dynamicArg;
                        out.push_back(std::move(b));
                    }
                } else {
                    *static_cast<V*>(at) = v;
                }
            },
            pf.value);
    }

  private:
    const BuiltPlan& built_;
};

}  // namespace

BuiltPlan buildDormant(World& world, const ScenePlan& plan, Transform* parent) {
    BuiltPlan built;
    built.objects.reserve(plan.objects.size());
    built.components.resize(plan.objects.size());
    for (std::size_t i = 0; i < plan.objects.size(); ++i) {
        const PlanObject& o = plan.objects[i];
        // A parent has a lower index than its children, so it is already in built.objects here.
        // Reordering the plan's objects would break this lookup.
        Transform* p =
            o.parent < 0 ? parent : &built.objects[static_cast<std::size_t>(o.parent)]->transform();
        GameObject& g = world.createObject(o.name, p, /*alive=*/false);
        g.tag = o.tag;
        g.layer = o.layer;
        g.transform().setLocalPosition(o.position);
        g.transform().setLocalRotation(o.rotation);
        g.transform().setLocalScale(o.scale);
        built.objects.push_back(&g);
        if (o.parent < 0) built.roots.push_back(&g);
        auto& comps = built.components[i];
        comps.reserve(o.components.size());
        for (const PlanComponent& pc : o.components) {
            Component& c = g.attach(pc.type->create());
            // Switched off while the object is still dormant, before bringToLife could enable it.
            // The isBehaviour test guards the cast.
            if (!pc.enabled && c.isBehaviour()) static_cast<Behaviour&>(c).setEnabled(false);
            comps.push_back(&c);
        }
    }
    // Every object exists now, so references can be wired in any direction.
    const Wiring wiring(built);
    for (std::size_t i = 0; i < plan.objects.size(); ++i)
        for (std::size_t k = 0; k < plan.objects[i].components.size(); ++k)
            for (const PlanField& f : plan.objects[i].components[k].fields)
                wiring.apply(*built.components[i][k], f);
    // The active flags are set while the objects are still dormant, so bringToLife sees them in
    // their final state.
    for (std::size_t i = 0; i < plan.objects.size(); ++i)
        if (!plan.objects[i].active) built.objects[i]->setActive(false);
    return built;
}

void bringToLife(World& world, const BuiltPlan& built) {
    for (GameObject* root : built.roots) world.bringToLife(*root);
}

// Goes through objects and their components in plan order and stops at the first fault. A plan
// whose types have no validate hook returns before a world is made.
std::string validatePlan(const ScenePlan& plan) {
    bool any = false;
    for (const auto& o : plan.objects)
        for (const auto& c : o.components) any = any || c.type->validate != nullptr;
    if (!any) return {};
    // The scratch world is never stepped and its objects never wake: components are built
    // only to be looked at, and go again without a callback.
    World scratch;
    const BuiltPlan built = buildDormant(scratch, plan, nullptr);
    for (std::size_t i = 0; i < plan.objects.size(); ++i) {
        const auto& comps = plan.objects[i].components;
        for (std::size_t k = 0; k < comps.size(); ++k) {
            if (!comps[k].type->validate) continue;
            const std::string fault = comps[k].type->validate(*built.components[i][k]);
            if (!fault.empty())
                return faultLine(comps[k].file, comps[k].pointer,
                                 comps[k].type->name + ": " + fault);
        }
    }
    return {};
}

}  // namespace bl::scene
