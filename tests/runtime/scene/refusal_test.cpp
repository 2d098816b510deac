// Every kind of bad scene data is refused with one line naming the file, the JSON pointer and
// the fault, and nothing is prepared.
#include <gtest/gtest.h>

#include <string>

#include "tests/runtime/scene/scene_test_types.h"

namespace bl::test {
namespace {

// Feeds faulty scene data to JsonSceneSource and compares the error text word for word. Each
// Refusal pairs a scene and its prefabs with the line expected, and the parameterised test opens
// the source, prepares "Main" and wants null plus that line. Opening succeeds for these cases,
// because a scene's contents are judged by prepare. The two tests at the end cover the other
// stages: a bad build list already fails the opening, and checkAll gathers the faults of scenes
// and prefabs into one list.
struct Refusal {
    // Also becomes the test's name once other characters are turned into underscores, so it must
    // stay unique after that change: googletest rejects duplicate names.
    const char* what;
    // A std::string and not a literal, because some scenes are put together by the helpers below.
    std::string scene;
    // Prefab JSON by prefab name. It is empty for cases whose fault lies in the scene alone.
    std::map<std::string, std::string> prefabs;
    // The whole expected message, compared exactly, so a change of wording in the loader has to be
    // repeated here.
    std::string line;
};
// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of Refusal.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.what;
}

// Nests objects through their children arrays, each round adding two levels, an object and an
// array. The top object and the objects array are levels 1 and 2, so the object at /objects/0 is
// level 3 and the one 31 children further down is level 3 + 62 = 65, the first past 64. A depth of
// 40 is therefore more than enough, and the expected pointer repeats /children/0 31 times.
std::string nestedChildren(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"children": [)";
        close += "]}";
    }
    return R"({"objects": [)" + open + close + "]}";
}

// Builds the long JSON pointer of the depth case. Zero times gives an empty string.
std::string repeated(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

// Pads with spaces before the closing brace, so the text stays valid JSON and its size is the only
// fault. The opening text is 31 characters, and 31 + 4194304 + 1 gives the 4194336 bytes named in
// the expected line.
std::string oversized() {
    std::string text = R"({"objects": [], "scene": "Main")";
    text.append(4u * 1024u * 1024u, ' ');
    return text + "}";
}

// Splices raw JSON members into a Probe, which therefore sits at /objects/0/components/0. The text
// must not be empty, or the comma after the type would be left trailing and the JSON would be
// invalid. The only object has id "a", so a reference to "a" resolves and one to "b" dangles.
std::string withProbe(const std::string& fields) {
    return R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Probe", )" + fields +
           "}]}]}";
}

// Valid on its own: the cases that use it put their fault in the scene. Its root is addressed in
// "set" by an empty key, which is why an expected pointer reads /set//Probe.needsOther with
// nothing between the slashes.
const std::string kCoin = R"({"id": "body", "name": "Coin", "components": [{"type": "Probe"}],
                              "children": [{"id": "shine", "name": "Shine"}]})";

class SceneRefusals : public ::testing::TestWithParam<Refusal> {
  protected:
    // Runs again for each case in the same process, so registering the types must bear repeating.
    void SetUp() override { registerTestTypes(); }
};

TEST_P(SceneRefusals, RefusesWithOneLine) {
    const Refusal& c = GetParam();
    SceneSourceOpenResult opened = JsonSceneSource::fromFiles(testFiles(c.scene, c.prefabs));
    // Has to hold even for the case that is not valid JSON, since opening does not judge the scene
    // text.
    ASSERT_TRUE(opened.source) << opened.error;
    std::string error;
    // Null is the sign of refusal. The error string alone would not show that nothing was
    // prepared.
    EXPECT_EQ(opened.source->prepare("Main", error), nullptr);
    EXPECT_EQ(error, c.line);
    // Guards the table as well: an expected line that itself held a newline would pass the
    // comparison above but fail here. The case with a newline in a key relies on the message
    // writing it as \x0A.
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// Most cases hold a single fault, so the expected line does not depend on which check runs first.
// Near neighbours are kept apart on purpose: 1e39 fits a double but not a 32-bit float, whose
// largest value is about 3.4e38, while 1e999 overflows the double as it is parsed. In the invalid
// JSON the brace after the trailing comma is character 27, and the pointer names the last key
// read. For the prefab cycle each refused prefab wraps the message of the one inside it, so the
// line shows the path from the scene down to the repeat.
INSTANTIATE_TEST_SUITE_P(
    Faults, SceneRefusals,
    ::testing::Values(
        Refusal{"invalid JSON",
                R"({"objects": [{"name": "A",}]})",
                {},
                "scenes/Main.json: /objects/0/name: invalid JSON at line 1, column 27: syntax "
                "error while parsing object key - "
                "unexpected '}'; expected string literal"},
        Refusal{"duplicate key",
                R"({"objects": [], "objects": []})",
                {},
                "scenes/Main.json: /objects: duplicate key \"objects\" (each key may appear once)"},
        Refusal{"depth over 64",
                nestedChildren(40),
                {},
                "scenes/Main.json: /objects/0" + repeated("/children/0", 31) +
                    ": nesting deeper than 64 levels"},
        Refusal{"file over 4 MiB",
                oversized(),
                {},
                "scenes/Main.json: (top level): file is 4194336 bytes, over the limit of 4194304 "
                "(4 MiB)"},
        Refusal{"unknown type",
                R"({"objects": [{"components": [{"type": "Prob"}]}]})",
                {},
                "scenes/Main.json: /objects/0/components/0/type: unknown component type \"Prob\" "
                "(did you mean \"Probe\"?)"},
        Refusal{"unknown field",
                withProbe(R"("sped": 2)"),
                {},
                "scenes/Main.json: /objects/0/components/0/sped: unknown field \"sped\" of Probe "
                "(did you mean \"speed\"?)"},
        Refusal{"unknown object key",
                R"({"objects": [{"nmae": "A"}]})",
                {},
                "scenes/Main.json: /objects/0/nmae: unknown key \"nmae\" (did you mean \"name\"?); "
                "expected one of "
                "id, name, tag, layer, active, transform, components, children"},
        Refusal{"control characters in a key stay on one line",
                withProbe(R"("sp\need": 2)"),
                {},
                "scenes/Main.json: /objects/0/components/0/sp\\x0Aeed: unknown field "
                "\"sp\\x0Aeed\" of Probe "
                "(did you mean \"speed\"?)"},
        Refusal{
            "wrong value type",
            withProbe(R"("speed": "fast")"),
            {},
            "scenes/Main.json: /objects/0/components/0/speed: expected a number, found \"fast\""},
        Refusal{"integer out of range",
                withProbe(R"("count": 11)"),
                {},
                "scenes/Main.json: /objects/0/components/0/count: integer out of range: expected "
                "0..10, found 11"},
        Refusal{"fraction for an integer",
                withProbe(R"("count": 2.5)"),
                {},
                "scenes/Main.json: /objects/0/components/0/count: expected an integer in 0..10, "
                "found 2.5"},
        Refusal{"float too large for 32 bits",
                withProbe(R"("speed": 1e39)"),
                {},
                "scenes/Main.json: /objects/0/components/0/speed: non-finite float: 1e+39 does not "
                "fit a 32-bit "
                "float"},
        Refusal{"number overflowing a double",
                withProbe(R"("speed": 1e999)"),
                {},
                "scenes/Main.json: /objects/0/components/0/speed: non-finite number (number "
                "overflow parsing "
                "'1e999'); numbers must be finite"},
        Refusal{"wrong array element type",
                withProbe(R"("words": ["a", 2])"),
                {},
                "scenes/Main.json: /objects/0/components/0/words/1: expected a string, found 2"},
        Refusal{"unknown material",
                withProbe(R"("material": "Ston")"),
                {},
                "scenes/Main.json: /objects/0/components/0/material: unknown material \"Ston\" "
                "(did you mean \"Stone\"?)"},
        Refusal{"duplicate id",
                R"({"objects": [{"id": "a"}, {"children": [{"id": "a"}]}]})",
                {},
                "scenes/Main.json: /objects/1/children/0/id: duplicate id \"a\" (first given at "
                "/objects/0/id)"},
        Refusal{"dangling reference",
                withProbe(R"("other": {"ref": "b"})"),
                {},
                "scenes/Main.json: /objects/0/components/0/other/ref: dangling reference: no "
                "object with id \"b\" "
                "(did you mean \"a\"?)"},
        Refusal{
            "missing id in a prefab",
            R"({"objects": [{"prefab": "Coin", "id": "c", "set": {"shien": {"active": false}}}]})",
            {{"Coin", kCoin}},
            "scenes/Main.json: /objects/0/set/shien: missing id: prefab \"Coin\" has no object "
            "with id "
            "\"shien\" (did you mean \"shine\"?)"},
        Refusal{"reference to a component the object lacks",
                withProbe(R"("caption": {"ref": "a"})"),
                {},
                "scenes/Main.json: /objects/0/components/0/caption: object \"a\" has no component "
                "that fits this "
                "field (wants Text)"},
        Refusal{"component that does not fit",
                withProbe(R"("caption": {"ref": "a", "component": "Probe"})"),
                {},
                "scenes/Main.json: /objects/0/components/0/caption/component: Probe does not fit a "
                "reference to "
                "Text"},
        Refusal{"null inside a reference list",
                withProbe(R"("group": [{"ref": "a"}, null])"),
                {},
                "scenes/Main.json: /objects/0/components/0/group/1: expected a reference {\"ref\": "
                "id}, found null "
                "(lists hold no empty entries)"},
        Refusal{"unknown method",
                withProbe(R"("onFire": [{"target": "a", "component": "Probe", "method": "Hitt"}])"),
                {},
                "scenes/Main.json: /objects/0/components/0/onFire/0/method: unknown method "
                "\"Hitt\" of Probe "
                "(did you mean \"Hit\"?)"},
        Refusal{
            "unknown method of an object",
            withProbe(
                R"("onFire": [{"target": "a", "component": "GameObject", "method": "SetActiv", "arg": true}])"),
            {},
            "scenes/Main.json: /objects/0/components/0/onFire/0/method: unknown method "
            "\"SetActiv\" of "
            "GameObject (did you mean \"SetActive\"?)"},
        Refusal{
            "dynamic binding on an event that passes no value",
            withProbe(
                R"("onFire": [{"target": "a", "component": "Probe", "method": "SetSpeed", "dynamic": true}])"),
            {},
            "scenes/Main.json: /objects/0/components/0/onFire/0/dynamic: onFire passes no value, "
            "so a binding "
            "on it cannot be dynamic"},
        Refusal{
            "binding argument of the wrong kind",
            withProbe(
                R"("onFire": [{"target": "a", "component": "Probe", "method": "Add", "arg": "two"}])"),
            {},
            "scenes/Main.json: /objects/0/components/0/onFire/0/arg: expected an integer in "
            "-2147483648..2147483647, found \"two\""},
        Refusal{
            "unknown prefab",
            R"({"objects": [{"prefab": "Con"}]})",
            {{"Coin", kCoin}},
            "scenes/Main.json: /objects/0/prefab: unknown prefab \"Con\" (did you mean \"Coin\"?)"},
        Refusal{
            "prefab cycle",
            R"({"objects": [{"prefab": "Outer"}]})",
            {{"Outer", R"({"children": [{"prefab": "Inner"}]})"},
             {"Inner", R"({"children": [{"children": [{"prefab": "Outer"}]}]})"}},
            "scenes/Main.json: /objects/0/prefab: prefab \"Outer\" is refused: prefabs/Outer.json: "
            "/children/0/prefab: prefab \"Inner\" is refused: prefabs/Inner.json: "
            "/children/0/children/0/prefab: "
            "prefab cycle: Outer -> Inner -> Outer"},
        Refusal{"required reference left out (validate hook)",
                withProbe(R"("needsOther": true)"),
                {},
                "scenes/Main.json: /objects/0/components/0: Probe: other is required when "
                "needsOther is set"},
        Refusal{"validate hook broken by a prefab override",
                R"({"objects": [{"prefab": "Coin", "set": {"": {"Probe.needsOther": true}}}]})",
                {{"Coin", kCoin}},
                "scenes/Main.json: /objects/0/set//Probe.needsOther: Probe: other is required when "
                "needsOther is "
                "set"},
        Refusal{"scene named unlike its file",
                R"({"scene": "Other"})",
                {},
                "scenes/Main.json: /scene: expected \"Main\" (the scene's file name), found "
                "\"Other\""}),
    [](const ::testing::TestParamInfo<Refusal>& info) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so "depth over 64" becomes
        // depth_over_64. The cast is needed because isalnum is undefined for negative char values.
        for (char ch : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// The build list is read while opening, so here the source itself is null and the message is in
// the result. No types are registered, as no component is ever reached.
TEST(SceneSourceOpen, RefusesABadBuildListWithOneLine) {
    // Each pair is a build list and its expected line. The duplicate is reported at the second
    // mention, /scenes/1, and not at the first.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"scenes": ["Main", "Main"]})",
         "scenes/build.json: /scenes/1: duplicate scene \"Main\""},
        {R"({"scenes": "Main"})",
         "scenes/build.json: /scenes: expected an array of scene names, found \"Main\""},
        {R"({"scenes": ["../Main"]})",
         "scenes/build.json: /scenes/0: a scene name must be a plain file name, found \"../Main\""},
    };
    for (const auto& [text, line] : cases) {
        // Starts from a fresh set of files each time and replaces only the build list, so one case
        // cannot affect the next.
        auto files = testFiles("{}");
        files["scenes/build.json"] = text;
        SceneSourceOpenResult opened = JsonSceneSource::fromFiles(files);
        EXPECT_EQ(opened.source, nullptr) << text;
        EXPECT_EQ(opened.error, line);
    }
    auto files = testFiles("{}");
    // Removing the entry stands for a file that does not exist, and the message ends in the
    // system's usual text for that.
    files.erase("scenes/build.json");
    EXPECT_EQ(JsonSceneSource::fromFiles(files).error,
              "scenes/build.json: cannot read: No such file or directory");
}

TEST(SceneSourceOpen, CheckAllReportsEachFaultOnce) {
    registerTestTypes();
    // The scene uses the broken prefab, and the prefab is also checked on its own.
    SceneSourceOpenResult opened = JsonSceneSource::fromFiles(
        testFiles(R"({"objects": [{"prefab": "Bad"}, {"prefab": "Bad"}]})",
                  {{"Bad", R"({"components": [{"type": "Probe", "count": -1}]})"},
                   {"Good", R"({"name": "G"})"}}));
    ASSERT_TRUE(opened.source) << opened.error;
    // Shared by both expected lines: once wrapped in the scene's refusal and once as the prefab's
    // own.
    const std::string prefabFault =
        "prefabs/Bad.json: /components/0/count: integer out of range: expected 0..10, found -1";
    // The list must match exactly, scenes before prefabs. The scene uses Bad twice but yields one
    // line, for /objects/0, and the sound prefab Good yields none.
    EXPECT_EQ(opened.source->checkAll(),
              (std::vector<std::string>{
                  "scenes/Main.json: /objects/0/prefab: prefab \"Bad\" is refused: " + prefabFault,
                  prefabFault}));
}

}  // namespace
}  // namespace bl::test
