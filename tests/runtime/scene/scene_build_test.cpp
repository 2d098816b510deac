// A scene file built into a world: fields, hierarchy, references (to objects, transforms,
// components and into prefab instances), prefab overrides and event bindings.
#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "runtime/core/world.h"
#include "tests/runtime/scene/scene_test_types.h"
#include "tests/support/json_scene.h"

namespace bl::test {
namespace {

// Loads one scene that uses most of the file format and checks the objects it becomes. The fixture
// opens the source, loads "Main" into the world and leaves the tests to look objects up by name.
// Later tests request further loads through SceneManager, which take effect in the next world
// step: one is refused and must leave the world alone, the others rebuild the scene. The last test
// stands apart, with its own type, source and world, and loads at once through loadSceneNow.
const char* kMain = R"({
  "scene": "Main",
  "skybox": "Sky",
  "objects": [
    { "id": "hub", "name": "Hub", "tag": "Player", "layer": 3,
      "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
      "components": [
        { "type": "Probe", "flag": true, "count": 7, "speed": 2.5, "label": "hello",
          "offset": [0.5, 0, -1], "tint": "#FF000080", "numbers": [3, 1, 2], "words": ["x", "y"],
          "material": "Stone", "spawn": "Coin",
          "other": { "ref": "label" }, "anchor": { "ref": "anchor" }, "caption": { "ref": "label" },
          "peer": { "ref": "quiet", "component": "Probe" },
          "group": [ { "ref": "anchor" }, { "ref": "coin/shine" } ] } ],
      "children": [
        { "id": "label", "name": "Label", "components": [ { "type": "Text", "text": "L 1" } ] },
        { "id": "anchor", "name": "Anchor", "transform": { "position": [0, 1, 0] } } ] },
    { "id": "quiet", "name": "Quiet", "active": false,
      "components": [ { "type": "Probe", "enabled": false, "other": null } ] },
    { "id": "ui", "name": "UI", "components": [
        { "type": "Button", "onClick": [
            { "target": "hub", "component": "Probe", "method": "Hit" },
            { "target": "hub", "component": "Probe", "method": "Add", "arg": 5 },
            { "target": "anchor", "component": "GameObject", "method": "SetActive", "arg": false } ] },
        { "type": "Slider", "maxValue": 10, "onValueChanged": [
            { "target": "hub", "component": "Probe", "method": "SetSpeed", "dynamic": true } ] } ] },
    { "prefab": "Coin", "id": "coin", "name": "GoldCoin", "transform": { "position": [0, 0, 40] },
      "set": { "shine": { "active": false },
               "": { "Probe.label": "gold", "Probe.other": { "ref": "hub" } } } }
  ] })";

// The root position and the label differ from those the scene's instance gives, so the tests can
// tell an override that was applied from one that was ignored. The id "shine" is local to the
// prefab; the scene reaches it as "coin/shine".
const char* kCoin = R"({ "id": "body", "name": "Coin", "transform": { "position": [9, 9, 9] },
  "components": [ { "type": "Probe", "label": "plain", "other": { "ref": "shine" } } ],
  "children": [ { "id": "shine", "name": "Shine", "components": [ { "type": "Probe" } ] } ] })";

class SceneBuild : public ::testing::Test {
  protected:
    void SetUp() override {
        registerTestTypes();
        auto files = testFiles(kMain, {{"Coin", kCoin}});
        // The order matters: the reload test asks for scene 0 and expects Main.
        files["scenes/build.json"] = R"({"scenes": ["Main", "Broken"]})";
        // The first object is valid and the second is not. A loader that built objects as it read
        // them would leave "Half" behind, which the refusal test looks for.
        files["scenes/Broken.json"] =
            R"({"objects": [{"name": "Half"}, {"components": [{"type": "Nope"}]}]})";
        ASSERT_TRUE(loadJsonScene(world, files, "Main", source));
    }
    // The skybox is set through a static call and points at a material from this source's
    // catalogue. TearDown runs before the fixture's members are destroyed, so the pointer is
    // cleared while the material still exists.
    void TearDown() override { RenderSettings::setSkybox(nullptr); }

    // Returns the first object of that name. A missing one is recorded as a failure without
    // stopping, since the fatal assertions need a void function; the first object then stands in,
    // so the world must not be empty.
    GameObject& named(std::string_view name) {
        for (const auto& o : world.objects())
            if (o->name == name) return *o;
        ADD_FAILURE() << "no object " << name;
        return *world.objects().front();
    }

    World world;
    std::unique_ptr<JsonSceneSource> source;
};

TEST_F(SceneBuild, FillsFieldsAndHierarchy) {
    GameObject& hub = named("Hub");
    EXPECT_EQ(hub.tag, "Player");
    EXPECT_EQ(hub.layer, 3);
    EXPECT_EQ(hub.transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_NEAR(hub.transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(hub.transform().localScale(), Vector3(2, 2, 2));
    ASSERT_EQ(hub.transform().childCount(), 2u);
    EXPECT_EQ(hub.transform().child(0).gameObject().name, "Label");
    // The local position stays as written, although the parent is scaled by 2.
    EXPECT_EQ(hub.transform().find("Anchor")->localPosition(), Vector3(0, 1, 0));

    Probe& p = *hub.getComponent<Probe>();
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.count, 7);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_EQ(p.label, "hello");
    EXPECT_EQ(p.offset, Vector3(0.5f, 0, -1));
    EXPECT_FLOAT_EQ(p.tint.r, 1.0f);
    // The colour is written as red, green, blue, alpha in hex: 80 is 128, so alpha is 128 / 255,
    // about 0.502.
    EXPECT_NEAR(p.tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(p.numbers, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(p.words, (std::vector<std::string>{"x", "y"}));
    // Compared by address: the field must hold the catalogue's own material, not an equal one.
    EXPECT_EQ(p.material, source->catalogue().material("Stone"));
    ASSERT_NE(p.material, nullptr);
    EXPECT_EQ(p.material->mainTexture, source->catalogue().texture("Tex"));
    ASSERT_NE(p.spawn, nullptr);
    EXPECT_EQ(p.spawn->name(), "Coin");
    EXPECT_EQ(RenderSettings::skybox(), source->catalogue().material("Sky"));
    EXPECT_EQ(world.activeSceneName(), "Main");
}

TEST_F(SceneBuild, ResolvesReferencesBeforeAnythingWakes) {
    Probe& p = *named("Hub").getComponent<Probe>();
    EXPECT_EQ(p.other.get(), &named("Label"));
    EXPECT_EQ(p.otherAtAwake, "Label") << "references are wired before Awake";
    EXPECT_EQ(p.anchor.get(), &named("Anchor").transform());
    // The reference names only the object. The field's type picks the Text on it, while peer names
    // its component outright.
    EXPECT_EQ(p.caption.get(), named("Label").getComponent<Text>());
    // Quiet comes after Hub in the file, so a reference may point forward to an object not yet
    // read.
    EXPECT_EQ(p.peer.get(), named("Quiet").getComponent<Probe>());
    ASSERT_EQ(p.group.size(), 2u);
    EXPECT_EQ(p.group[0].get(), &named("Anchor"));
    EXPECT_EQ(p.group[1].get(), &named("Shine"))
        << "instance/inner ids reach into a prefab instance";
}

TEST_F(SceneBuild, KeepsInactiveObjectsAndDisabledBehavioursAsleep) {
    GameObject& quiet = named("Quiet");
    EXPECT_FALSE(quiet.activeSelf());
    Probe& q = *quiet.getComponent<Probe>();
    EXPECT_FALSE(q.enabled());
    // The placeholder text is still there, which shows that Awake never ran on this Probe.
    EXPECT_EQ(q.otherAtAwake, "(not awake)");
    EXPECT_EQ(named("Hub").getComponent<Probe>()->enables, 1);
}

TEST_F(SceneBuild, AppliesPrefabInstanceOverrides) {
    GameObject& coin = named("GoldCoin");
    EXPECT_EQ(coin.transform().localPosition(), Vector3(0, 0, 40))
        << "the instance's position replaces the prefab's";
    Probe& body = *coin.getComponent<Probe>();
    EXPECT_EQ(body.label, "gold");
    // The id "hub" does not exist inside the prefab. An override's reference is looked up among
    // the scene's ids and replaces the prefab's own link to "shine".
    EXPECT_EQ(body.other.get(), &named("Hub"))
        << "an override may point at the scene's own objects";
    Transform* shine = coin.transform().find("Shine");
    ASSERT_NE(shine, nullptr);
    EXPECT_FALSE(shine->gameObject().activeSelf());
}

TEST_F(SceneBuild, BindsButtonAndSliderEvents) {
    Probe& p = *named("Hub").getComponent<Probe>();
    GameObject& ui = named("UI");
    ASSERT_TRUE(ui.getComponent<Button>()->click());
    // The second click shows that the bindings stay in place and run once per click: two hits, and
    // 5 + 5 = 10 in total. Anchor is set to false again, not toggled.
    ASSERT_TRUE(ui.getComponent<Button>()->click());
    EXPECT_EQ(p.hits, 2);
    EXPECT_EQ(p.total, 10);
    EXPECT_FALSE(named("Anchor").activeSelf()) << "a binding can switch its target object off";
    // The value lies within the maxValue of 10 given in the file and differs from the 2.5 that
    // speed was loaded with.
    ui.getComponent<Slider>()->setValue(7.5f);
    EXPECT_FLOAT_EQ(p.speed, 7.5f) << "a dynamic binding passes the slider's value";
}

TEST_F(SceneBuild, RefusedLoadChangesNothing) {
    // Addresses are kept in order, so the later comparison fails if an object was replaced by an
    // equal one, not only if one is missing.
    std::vector<const GameObject*> before;
    for (const auto& o : world.objects()) before.push_back(o.get());
    std::string refused;
    world.onLoadRefused = [&](const std::string& e) { refused = e; };
    SceneManager::LoadScene("Broken");
    // LoadScene only makes the request. The refusal arrives through the callback during this step,
    // so nothing can be checked before it.
    world.step(1.0f / 60.0f);
    EXPECT_EQ(refused,
              "scenes/Broken.json: /objects/1/components/0/type: unknown component type \"Nope\"");
    std::vector<const GameObject*> after;
    for (const auto& o : world.objects()) after.push_back(o.get());
    EXPECT_EQ(after, before);
    EXPECT_EQ(world.activeSceneName(), "Main");
    EXPECT_EQ(world.findObject("Half"), nullptr);

    // A name outside the build list is refused through the same callback, and its message
    // overwrites the one before.
    SceneManager::LoadScene("Elsewhere");
    world.step(1.0f / 60.0f);
    EXPECT_EQ(refused,
              "scene load: \"Elsewhere\" is not in the build's scene list (scenes/build.json)");
}

// A reload builds from the plan kept at the first load: each copy must be as the file says,
// its references wired into itself, whatever the copies before it went through.
TEST_F(SceneBuild, ReloadBuildsFreshObjects) {
    // The second round changes objects that the first reload made, so it would show a reload that
    // had altered the kept plan.
    for (int reload = 1; reload <= 2; ++reload) {
        named("Hub").getComponent<Probe>()->label = "changed";
        named("GoldCoin").getComponent<Probe>()->label = "changed";
        named("Anchor").transform().setLocalPosition({5, 5, 5});
        SceneManager::LoadScene(0);
        world.step(1.0f / 60.0f);
        // Looked up again after the step, because references taken before it belong to the objects
        // of the old scene.
        Probe& p = *named("Hub").getComponent<Probe>();
        EXPECT_EQ(p.label, "hello") << "reload " << reload;
        EXPECT_EQ(named("GoldCoin").getComponent<Probe>()->label, "gold") << "reload " << reload;
        EXPECT_EQ(named("Anchor").transform().localPosition(), Vector3(0, 1, 0));
        EXPECT_EQ(p.other.get(), &named("Label")) << "reload " << reload;
        ASSERT_EQ(p.group.size(), 2u);
        EXPECT_EQ(p.group[1].get(), &named("Shine")) << "reload " << reload;
        // Shows that the old scene is gone. The lookup by name returns the first match and would
        // not notice a second Hub.
        int hubs = 0;
        for (const auto& o : world.objects()) hubs += o->name == "Hub";
        EXPECT_EQ(hubs, 1);
    }
}

}  // namespace
}  // namespace bl::test

namespace bl::test {
namespace {

// A type whose list starts with an entry of its own: a file's list replaces it, not extends it.
class Preset final : public Behaviour {
  public:
    BL_TYPE(Preset)
    std::vector<Ref<GameObject>> picks{Ref<GameObject>()};
    static void describe(Fields<Preset>& f) { f.field("picks", &Preset::picks); }
};

TEST(SceneLists, AFilesListReplacesTheTypesDefault) {
    registerTestTypes();
    registerType<Preset>("Preset");
    SceneSourceOpenResult opened = JsonSceneSource::fromFiles(testFiles(R"({"objects": [
        {"id": "a", "name": "A"},
        {"name": "Holder", "components": [{"type": "Preset", "picks": [{"ref": "a"}]}]},
        {"name": "Untouched", "components": [{"type": "Preset"}]}]})"));
    ASSERT_TRUE(opened.source) << opened.error;
    World world;
    // The source must be installed before the load below, as the world is given only a scene name.
    opened.source->install(world);
    std::string error;
    ASSERT_TRUE(world.loadSceneNow("Main", error)) << error;
    // Both start as null, so an object or component that was not built stops the test at the
    // assertion below.
    const Preset* holder = nullptr;
    const Preset* untouched = nullptr;
    for (const auto& o : world.objects()) {
        if (o->name == "Holder") holder = o->getComponent<Preset>();
        if (o->name == "Untouched") untouched = o->getComponent<Preset>();
    }
    ASSERT_TRUE(holder && untouched);
    // One entry, and that one is A: the default entry was dropped and not filled in behind.
    ASSERT_EQ(holder->picks.size(), 1u);
    EXPECT_EQ(holder->picks[0]->name, "A");
    EXPECT_EQ(untouched->picks.size(), 1u) << "a list the file leaves out keeps its default";
}

}  // namespace
}  // namespace bl::test
