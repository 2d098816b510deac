/*
 * Checks which component field values are refused, and with what message, and how constraint names
 * turn into flags. The fixture registers the physics types, then looks each one up by name,
 * creates a component, writes one field through the type information and runs the type's validate
 * function. An empty string means the value was accepted. One test goes on to start a real object,
 * to see the names arrive in the body's flags, and the last calls the name parser directly.
 */
#include <gtest/gtest.h>

#include "platform/reflection.h"
#include "runtime/physics/physics_types.h"
#include "tests/runtime/physics/physics_rig.h"

namespace bl::test {
namespace {

class PhysicsTypes : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerPhysicsTypes(); }

    // A component made the way the scene loader makes one, with one field set.
    static std::string validateWith(const char* type, const char* field, auto value) {
        const TypeInfo* info = TypeRegistry::global().find(type);
        // Failed lookups come back as text, so a misspelt type or field shows up at the caller as
        // a mismatch with the expected message.
        if (!info) return "type not registered";
        std::unique_ptr<Component> c = info->create();
        // The field is reached through an untyped pointer, and the write takes its type from
        // value. Callers must pass exactly the field's type: 0.5f for a float field, since 0.5
        // would write a double over it.
        const FieldInfo* f = info->field(field);
        if (!f) return "no such field";
        *static_cast<decltype(value)*>(f->at(*c)) = value;
        return info->validate ? info->validate(*c) : "no validate";
    }
};

// Zero is refused for mass, radius, height and size but accepted for friction. The NaN rows matter
// because every ordered comparison with NaN is false, so a check like value <= 0 would let it
// pass.
TEST_F(PhysicsTypes, RefusesUnsoundSizes) {
    struct FloatCase {
        const char* type;
        const char* field;
        float value;
        const char* fault;  // empty: accepted
    };
    const FloatCase cases[] = {
        {"Rigidbody", "mass", 0.0f, "mass must be positive and finite"},
        {"Rigidbody", "mass", -1.0f, "mass must be positive and finite"},
        {"Rigidbody", "mass", INFINITY, "mass must be positive and finite"},
        {"Rigidbody", "mass", 0.5f, ""},
        {"Rigidbody", "drag", -0.1f, "drag must be finite and not negative"},
        {"Rigidbody", "angularDrag", NAN, "angularDrag must be finite and not negative"},
        {"SphereCollider", "radius", 0.0f, "radius must be positive and finite"},
        {"SphereCollider", "radius", NAN, "radius must be positive and finite"},
        {"SphereCollider", "radius", 0.01f, ""},
        {"CapsuleCollider", "radius", -2.0f, "radius must be positive and finite"},
        {"CapsuleCollider", "height", 0.0f, "height must be positive and finite"},
        {"CapsuleCollider", "height", INFINITY, "height must be positive and finite"},
        {"BoxCollider", "friction", -0.5f, "friction must be finite and not negative"},
        {"SphereCollider", "friction", NAN, "friction must be finite and not negative"},
        {"CapsuleCollider", "friction", 0.0f, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field + "=" + std::to_string(c.value));
        EXPECT_EQ(validateWith(c.type, c.field, c.value), c.fault);
    }
    // One bad axis is enough to refuse the whole vector: here only y is 0.
    EXPECT_EQ(validateWith("BoxCollider", "size", Vector3{1, 0, 1}),
              "size must be positive and finite on every axis");
    EXPECT_EQ(validateWith("BoxCollider", "size", Vector3{1, NAN, 1}),
              "size must be positive and finite on every axis");
    EXPECT_EQ(validateWith("BoxCollider", "center", Vector3{0, INFINITY, 0}),
              "center must be finite");
    EXPECT_EQ(validateWith("BoxCollider", "size", Vector3{0.1f, 2, 3}), "");
    EXPECT_EQ(validateWith("PhysicsSettings", "gravity", Vector3{0, NAN, 0}),
              "gravity must be finite");
    EXPECT_EQ(validateWith("PhysicsSettings", "gravity", Vector3{0, -1.6f, 0}), "");
}

TEST_F(PhysicsTypes, ConstraintNamesFromSceneFiles) {
    EXPECT_EQ(validateWith("Rigidbody", "constraints",
                           std::vector<std::string>{"FreezeRotation", "FreezePositionY"}),
              "");
    EXPECT_EQ(validateWith("Rigidbody", "constraints", std::vector<std::string>{"FreezeSideways"}),
              "constraints: unknown constraint \"FreezeSideways\"");

    // Awake folds the names into the flags.
    PhysicsRig rig;
    // The object is created without being started, so the names can be written into the component
    // before Awake reads them; bringToLife below starts it.
    GameObject& g = rig.world.createObject("Runner", nullptr, false);
    const TypeInfo* info = TypeRegistry::global().find("Rigidbody");
    Component& c = g.attach(info->create());
    *static_cast<std::vector<std::string>*>(info->field("constraints")->at(c)) = {
        "FreezeRotation", "FreezePositionY"};
    rig.world.bringToLife(g);
    // Both names must end up in the one flags value, so the expected result is the two flags
    // combined with a bitwise or.
    EXPECT_EQ(static_cast<Rigidbody&>(c).constraints,
              RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
}

TEST(ParseConstraint, NamesAndUnknowns) {
    struct Case {
        const char* name;
        bool known;
        RigidbodyConstraints flag;
    };
    // Names are matched by exact case, so "freezeall" is unknown although "FreezeAll" is known,
    // and the empty name is unknown too, unlike "None".
    for (const Case& c : {Case{"None", true, RigidbodyConstraints::None},
                          Case{"FreezePositionZ", true, RigidbodyConstraints::FreezePositionZ},
                          Case{"FreezeRotationX", true, RigidbodyConstraints::FreezeRotationX},
                          Case{"FreezeAll", true, RigidbodyConstraints::FreezeAll},
                          Case{"freezeall", false, RigidbodyConstraints::None},
                          Case{"", false, RigidbodyConstraints::None}}) {
        SCOPED_TRACE(c.name);
        RigidbodyConstraints out = RigidbodyConstraints::None;
        EXPECT_EQ(parseConstraint(c.name, out), c.known);
        // Unknown names are checked here as well: after a failed parse, out must still hold the
        // None it started with.
        EXPECT_EQ(out, c.flag);
    }
}

}  // namespace
}  // namespace bl::test
