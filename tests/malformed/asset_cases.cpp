// Malformed scene files, prefabs and catalogues: each is refused with its own one-line fault,
// before anything is built, and a run that meets a runaway template logs one line and goes on.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/register_types.h"
#include "platform/core/scene.h"
#include "platform/reflection.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"
#include "runtime/scene/json_scene_source.h"
#include "runtime/services/runtime_types.h"

namespace bl::test {
namespace {

using Files = std::map<std::string, std::string>;

// Instantiates its own prefab from Awake: without a limit every copy makes another.
class SelfSpawner final : public Behaviour {
  public:
    BL_TYPE(SelfSpawner)
    const Prefab* self = nullptr;
    // Runs inside the Instantiate call that made this copy, so the copies nest instead of
    // following one another. With self unset nothing is made, which ends the recursion at an
    // object without a prefab.
    void Awake() override {
        if (self) Instantiate(*self);
    }
    // Ties the "self" key of a component in JSON to the member, so that a prefab file can name the
    // prefab to spawn.
    static void describe(Fields<SelfSpawner>& f) { f.field("self", &SelfSpawner::self); }
};

// May be called by every test: the static initialiser runs once per process, so no type is
// registered a second time.
void registerTypes() {
    static const bool once = [] {
        registerRuntimeTypes();
        registerGameTypes();
        registerType<SelfSpawner>("SelfSpawner");
        return true;
    }();
    (void)once;
}

// A small catalogue that passes the checks, so that in the scene cases the first fault comes from
// the scene. The material refers to the texture by name, so the two have to be changed together.
const char* kCatalogue = R"({"textures": {"Tex": {"width": 4, "height": 4}},
  "materials": {"Stone": {"mainTexture": "Tex"}}, "audioClips": {"Beep": {"length": 0.5}}})";

// Builds the smallest folder that opens: a catalogue, a build list naming Main, and the scene
// itself. Only the part under test needs to be passed in.
Files withScene(std::string scene, Files more = {}) {
    Files files{{"catalogue.json", kCatalogue},
                {"scenes/build.json", R"({"scenes": ["Main"]})"},
                {"scenes/Main.json", std::move(scene)}};
    // Entries in more are added last and replace a default file of the same path.
    for (auto& [k, v] : more) files[k] = std::move(v);
    return files;
}

// The scene is an empty object, which is valid, so the first fault can only come from the
// catalogue passed in.
Files withCatalogue(std::string catalogue) {
    Files files = withScene("{}");
    files["catalogue.json"] = std::move(catalogue);
    return files;
}

// Puts the component list into a single object, which is why the expected paths of these cases
// start with /objects/0/components/0.
std::string object(const std::string& components) {
    return R"({"objects": [{"name": "A", "components": [)" + components + "]}]}";
}

// Writes all the openings first and then all the closings: nested(3, "[", "]") gives [[[]]]. The
// text is balanced at any depth, so a reader can object to nothing but the depth.
std::string nested(int depth, const std::string& open, const std::string& close) {
    std::string a, b;
    for (int i = 0; i < depth; ++i) {
        a += open;
        b += close;
    }
    return a + b;
}

// P0 includes P1, which includes P2, ... for `count` prefabs.
Files chain(int count) {
    // The scene holds only P0; the rest of the chain is reached through the files.
    Files files = withScene(R"({"objects": [{"prefab": "P0"}]})");
    for (int i = 0; i < count; ++i) {
        // The last prefab gets no children, so the chain ends without a cycle or a missing file.
        // chain(2) gives P0 with the child P1, and P1 with a name alone. That leaves depth as the
        // one fault: 33 prefabs are one more than the limit of 32.
        const std::string next =
            i + 1 < count ? R"(, "children": [{"prefab": "P)" + std::to_string(i + 1) + "\"}]" : "";
        files["prefabs/P" + std::to_string(i) + ".json"] =
            R"({"name": "P)" + std::to_string(i) + "\"" + next + "}";
    }
    return files;
}

// Each of `levels` prefabs holds ten instances of the next: a few files, 10^levels objects.
Files fanOut(int levels) {
    // With 7 levels, F1 alone would come to 111,111 objects. Each F2 inside it expands to 11,111,
    // so nine of them and F1 itself make exactly 100,000, which is still allowed. The tenth goes
    // over, which is why the expected fault points at /children/9 of F1.
    Files files = withScene(R"({"objects": [{"prefab": "F0"}]})");
    for (int i = 0; i < levels; ++i) {
        std::string children;
        // The prefab of the last level stays empty, since there is no next file for it to name.
        for (int k = 0; i + 1 < levels && k < 10; ++k)
            children +=
                std::string(k ? ", " : "") + R"({"prefab": "F)" + std::to_string(i + 1) + "\"}";
        files["prefabs/F" + std::to_string(i) + ".json"] = R"({"children": [)" + children + "]}";
    }
    return files;
}

// One row of the table: a malformed folder and the exact fault it has to give.
struct AssetCase {
    // Also becomes the test's name once other characters are turned into underscores, so two rows
    // must still differ after that.
    const char* what;
    // A function rather than ready-made files, so the large inputs, such as 3,000 prefabs or 4 MiB
    // of spaces, are built only when their test runs.
    std::function<Files()> files;
    std::string line;  // the first fault, as `check` prints it
};
// GoogleTest finds this overload through the namespace of AssetCase and prints the short
// description instead of the raw bytes of the struct.
void PrintTo(const AssetCase& c, std::ostream* os) {
    *os << c.what;
}

// The first fault of the folder: the open's refusal, else the first of checkAll.
std::string firstFault(const Files& files) {
    // Faults are found at two stages. Some make the folder fail to open, and then there is no
    // source to question. Others show only when checkAll goes through the content, and the first
    // one it lists is taken.
    SceneSourceOpenResult opened = JsonSceneSource::fromFiles(files);
    if (!opened.source) return opened.error;
    const std::vector<std::string> faults = opened.source->checkAll();
    // A folder without faults gives a text no row expects, so a malformed file that slips through
    // fails with a readable message instead of an access to an empty list.
    return faults.empty() ? std::string("(accepted)") : faults.front();
}

class MalformedAssets : public ::testing::TestWithParam<AssetCase> {
  protected:
    // Types have to be known before a scene is read. Otherwise a component such as Loading_Fill
    // would be reported as an unknown type, and the fault the row is about would not come first.
    void SetUp() override { registerTypes(); }
};

TEST_P(MalformedAssets, RefusedWithItsOwnLine) {
    // Nothing is instantiated here; the fault comes from reading and checking the files alone.
    const std::string line = firstFault(GetParam().files());
    // Compares the whole line, so the file, the path inside it, the allowed range and the value
    // found are all fixed by the table. Rewording a message means changing its rows too.
    EXPECT_EQ(line, GetParam().line);
    // Names taken from a file are quoted in the message, so a line break inside a key has to come
    // out escaped, as \x0A, to keep the log at one line per fault.
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

// Some rows sit close to another rule. 1e10 is a whole number, but JSON reads it as floating
// point, so its type is refused and not its range. -3.4e38 still fits a 32-bit float and is
// stopped by the percentage rule, while 1e39 does not fit at all. The last scene is 4,194,304
// spaces with 15 characters of JSON around them, which makes the 4194319 bytes in its message.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedAssets,
    ::testing::Values(
        AssetCase{
            "texture width 0",
            [] { return withCatalogue(R"({"textures": {"T": {"width": 0, "height": 4}}})"); },
            "catalogue.json: /textures/T/width: integer out of range: expected 1..16384, found 0"},
        AssetCase{
            "texture height negative",
            [] { return withCatalogue(R"({"textures": {"T": {"width": 4, "height": -5}}})"); },
            "catalogue.json: /textures/T/height: integer out of range: expected 1..16384, found "
            "-5"},
        AssetCase{"texture width past 32 bits",
                  [] {
                      // The number is 2 to the power of 32, plus 1. Cut down to 32 bits it would
                      // become 1 and pass as a valid width, so the range has to be checked on the
                      // full value.
                      return withCatalogue(
                          R"({"textures": {"T": {"width": 4294967297, "height": 4}}})");
                  },
                  "catalogue.json: /textures/T/width: integer out of range: expected 1..16384, "
                  "found 4294967297"},
        AssetCase{
            "texture width written as a fraction",
            [] { return withCatalogue(R"({"textures": {"T": {"width": 1e10, "height": 4}}})"); },
            "catalogue.json: /textures/T/width: expected an integer in 1..16384, found "
            "10000000000.0"},
        AssetCase{"texture width missing",
                  [] { return withCatalogue(R"({"textures": {"T": {"height": 4}}})"); },
                  "catalogue.json: /textures/T: missing \"width\" (pixels, 1..16384)"},
        AssetCase{
            "audio clip of no length",
            [] { return withCatalogue(R"({"audioClips": {"C": {"length": 0}}})"); },
            "catalogue.json: /audioClips/C/length: expected a length above 0 seconds, found 0"},
        AssetCase{"material colour of five digits",
                  [] { return withCatalogue(R"({"materials": {"M": {"color": "#12345"}}})"); },
                  "catalogue.json: /materials/M/color: expected a colour \"#RRGGBB\" or "
                  "\"#RRGGBBAA\", found "
                  "\"#12345\""},
        AssetCase{"material colour past a float",
                  [] { return withCatalogue(R"({"materials": {"M": {"color": [1e39, 0, 0]}}})"); },
                  "catalogue.json: /materials/M/color/0: non-finite float: 1e+39 does not fit a "
                  "32-bit float"},
        AssetCase{
            "catalogue nested past the limit",
            [] { return withCatalogue(R"({"textures": )" + nested(100000, "[", "]") + "}"); },
            "catalogue.json: "
            "/textures/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/"
            "0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0: nesting deeper than 64 levels"},
        AssetCase{"catalogue that is a list", [] { return withCatalogue("[]"); },
                  "catalogue.json: (top level): expected an object, found an array"},
        AssetCase{"build list naming a path",
                  [] {
                      // The scene and the catalogue stay valid and only the build list changes.
                      // Scene names are made into file paths, so one with separators or dots could
                      // lead out of the scenes folder.
                      Files f = withScene("{}");
                      f["scenes/build.json"] = R"({"scenes": ["../../etc/passwd"]})";
                      return f;
                  },
                  "scenes/build.json: /scenes/0: a scene name must be a plain file name, found "
                  "\"../../etc/passwd\""},
        AssetCase{
            "layer above 31", [] { return withScene(R"({"objects": [{"layer": 32}]})"); },
            "scenes/Main.json: /objects/0/layer: integer out of range: expected 0..31, found 32"},
        AssetCase{
            "layer below 0", [] { return withScene(R"({"objects": [{"layer": -1}]})"); },
            "scenes/Main.json: /objects/0/layer: integer out of range: expected 0..31, found -1"},
        AssetCase{"lane index below its range",
                  [] {
                      // The field has a lower limit of its own: -1 is an ordinary int, and only
                      // the declared range from 0 upwards refuses it. The message gives the
                      // largest 32-bit int as the upper end.
                      return withScene(
                          object(R"({"type": "Maths_Question_Manager", "Cur_Q_NO": -1})"));
                  },
                  "scenes/Main.json: /objects/0/components/0/Cur_Q_NO: integer out of range: "
                  "expected 0..2147483647, "
                  "found -1"},
        AssetCase{
            "loading bar that never fills",
            [] { return withScene(object(R"({"type": "Loading_Fill", "Fill_Value": -3.4e38})")); },
            "scenes/Main.json: /objects/0/components/0: Loading_Fill: Fill_Value is a percentage, "
            "0 to 100 "
            "(found -3.4e+38)"},
        AssetCase{
            "loading bar past a float",
            [] { return withScene(object(R"({"type": "Loading_Fill", "Fill_Value": 1e39})")); },
            "scenes/Main.json: /objects/0/components/0/Fill_Value: non-finite float: 1e+39 does "
            "not fit a "
            "32-bit float"},
        AssetCase{
            "NaN literal",
            [] { return withScene(R"({"objects": [{"transform": {"position": [NaN, 0, 0]}}]})"); },
            "scenes/Main.json: /objects/0/transform/position/0: invalid JSON at line 1, column 42: "
            "syntax "
            "error while parsing value - invalid literal; last read: '\"position\": [N'"},
        AssetCase{
            "number past a double",
            [] { return withScene(R"({"objects": [{"transform": {"scale": [1e400, 1, 1]}}]})"); },
            "scenes/Main.json: /objects/0/transform/scale/0: non-finite number (number overflow "
            "parsing '1e400'); numbers must be finite"},
        AssetCase{"invalid UTF-8 in a name",
                  [] { return withScene("{\"objects\": [{\"name\": \"\xC3\x28\"}]}"); },
                  "scenes/Main.json: /objects/0/name: invalid JSON at line 1, column 25: syntax "
                  "error while parsing "
                  "value - invalid string: ill-formed UTF-8 byte; last read: '\"\\xC3('"},
        AssetCase{"newline smuggled into a key",
                  [] { return withScene("{\"objects\": [{\"na\\nme\": 1}]}"); },
                  "scenes/Main.json: /objects/0/na\\x0Ame: unknown key \"na\\x0Ame\" (did you mean "
                  "\"name\"?); expected one of id, name, tag, "
                  "layer, active, transform, components, children"},
        AssetCase{
            "duplicate key",
            [] { return withScene(R"({"objects": [{"name": "A", "name": "B"}]})"); },
            "scenes/Main.json: /objects/0/name: duplicate key \"name\" (each key may appear once)"},
        AssetCase{"objects that are not a list", [] { return withScene(R"({"objects": 5})"); },
                  "scenes/Main.json: /objects: expected an array of objects, found 5"},
        AssetCase{"unknown component type",
                  [] { return withScene(object(R"({"type": "Loading_Fil"})")); },
                  "scenes/Main.json: /objects/0/components/0/type: unknown component type "
                  "\"Loading_Fil\" (did you "
                  "mean \"Loading_Fill\"?)"},
        AssetCase{"dangling reference",
                  [] {
                      // The single object in this scene has no id, so no reference can be
                      // resolved. The fault is placed at the ref itself and repeats the id that
                      // was looked for.
                      return withScene(
                          object(R"({"type": "Loading_Fill", "Loading_FillBar": {"ref": "bar"}})"));
                  },
                  "scenes/Main.json: /objects/0/components/0/Loading_FillBar/ref: dangling "
                  "reference: no object with "
                  "id \"bar\""},
        AssetCase{
            "prefab that includes itself",
            [] {
                // The prefab names itself as a child, so building it would never end. The cycle is
                // found from the files and reported with the chain of names, ahead of any depth or
                // object limit.
                return withScene(R"({"objects": [{"prefab": "Loop"}]})",
                                 {{"prefabs/Loop.json", R"({"children": [{"prefab": "Loop"}]})"}});
            },
            "scenes/Main.json: /objects/0/prefab: prefab \"Loop\" is refused: prefabs/Loop.json: "
            "/children/0/prefab: prefab cycle: Loop -> Loop"},
        AssetCase{
            "3,000 prefabs each including the next", [] { return chain(3000); },
            "scenes/Main.json: /objects/0/prefab: prefab \"P0\" is refused: prefabs/P0.json: "
            "/children/0/prefab: "
            "prefab instances nest 3000 deep, over the limit of 32: P0 -> P1 -> ... -> P2999"},
        AssetCase{"33 prefabs each including the next", [] { return chain(33); },
                  "scenes/Main.json: /objects/0/prefab: prefab \"P0\" is refused: prefabs/P0.json: "
                  "/children/0/prefab: "
                  "prefab instances nest 33 deep, over the limit of 32: P0 -> P1 -> ... -> P32"},
        AssetCase{"prefabs that multiply into millions of objects", [] { return fanOut(7); },
                  "scenes/Main.json: /objects/0/prefab: prefab \"F0\" is refused: prefabs/F0.json: "
                  "/children/0/prefab: "
                  "prefab \"F1\" is refused: prefabs/F1.json: /children/9/prefab: the file expands "
                  "to more than 100000 objects with its prefab instances"},
        AssetCase{"prefab override of an unknown inner id",
                  [] {
                      // The prefab's only id is "root", so the override under "nope" matches
                      // nothing. It is reported instead of being dropped, which would hide a
                      // mistyped id.
                      return withScene(
                          R"({"objects": [{"prefab": "Bar", "set": {"nope": {"active": false}}}]})",
                          {{"prefabs/Bar.json", R"({"id": "root"})"}});
                  },
                  "scenes/Main.json: /objects/0/set/nope: missing id: prefab \"Bar\" has no object "
                  "with id \"nope\""},
        AssetCase{"scene over 4 MiB",
                  [] { return withScene(R"({"objects": [])" + std::string(4u << 20, ' ') + "}"); },
                  "scenes/Main.json: (top level): file is 4194319 bytes, over the limit of 4194304 "
                  "(4 MiB)"}),
    [](const ::testing::TestParamInfo<AssetCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "texture
        // width 0" becomes texture_width_0.
        std::string name;
        for (char ch : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// Sound as files, but a runaway at run time: each copy's Awake makes another. The run logs one
// refusal and goes on with the copies the limit allows.
TEST(MalformedAssetsAtRunTime, SelfInstantiatingPrefabIsStoppedWithOneLine) {
    // A plain TEST has no fixture to do this, and the scene below needs SelfSpawner to be
    // registered.
    registerTypes();
    // Echo refers to itself through a component field and not as a child. Including a child is a
    // cycle in the files, but a field only names a prefab, so it is left to the running game
    // whether copies are made.
    Files files = withScene(
        R"({"objects": [{"prefab": "Echo"}]})",
        {{"prefabs/Echo.json", R"({"components": [{"type": "SelfSpawner", "self": "Echo"}]})"}});
    SceneSourceOpenResult opened = JsonSceneSource::fromFiles(files);
    ASSERT_TRUE(opened.source) << opened.error;
    // Shows that the file checks find no fault here, so the limit met during the run is the only
    // thing that stops the copies.
    EXPECT_TRUE(opened.source->checkAll().empty());
    World world;
    // Comes before the scene is loaded, since the world gets both the scene and the prefab from
    // this source.
    opened.source->install(world);
    // Created before the load, because the copies are made from Awake and the refusal may be
    // logged before the first step.
    LogCapture log;
    std::string error;
    ASSERT_TRUE(world.loadSceneNow("Main", error)) << error;
    world.step(1.0f / 60.0f);
    EXPECT_EQ(
        log.lines(),
        (std::vector<std::string>{
            "Instantiate: prefab \"Echo\" refused: instantiated from Awake or OnEnable 32 levels "
            "deep; an empty object stands in"}));
    int echoes = 0;
    for (const auto& o : world.objects()) echoes += o->name == "Echo";
    EXPECT_EQ(echoes, 1 + 32 + 1);  // the scene's, the 32 nested copies, the empty stand-in
    // The source is taken out while the world still exists; the world, declared later, is
    // destroyed before the source.
    opened.source->uninstall();
}

}  // namespace
}  // namespace bl::test
