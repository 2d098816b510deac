// A behaviour with a field of every kind the loader fills, and a small in-memory asset folder,
// shared by the loader's tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/reflection.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "runtime/scene/json_scene_source.h"
#include "runtime/services/runtime_types.h"

namespace bl::test {

class Probe final : public Behaviour {
  public:
    BL_TYPE(Probe)
    bool flag = false;
    int count = 0;  // 0..10
    float speed = 1.0f;
    std::string label;
    Vector3 offset;
    Color tint = Color::white();
    std::vector<int> numbers;
    std::vector<std::string> words;
    Material* material = nullptr;
    const Prefab* spawn = nullptr;
    Ref<GameObject> other;
    Ref<Transform> anchor;
    Ref<Text> caption;
    Ref<Probe> peer;
    std::vector<Ref<GameObject>> group;
    // An event without a value, which is why a dynamic binding on it is refused. Probe itself
    // never raises it.
    std::vector<BoundCall> onFire;
    bool needsOther = false;

    // What this behaviour saw when it woke, and what its bindings did since.
    std::string otherAtAwake = "(not awake)";
    int enables = 0;
    int hits = 0;
    int total = 0;

    // Keeps three outcomes apart: the initial "(not awake)" if this never ran, "(none)" if other
    // was empty, and otherwise the name of the object.
    void Awake() override { otherAtAwake = other ? other->name : "(none)"; }
    void OnEnable() override { ++enables; }
    void Hit() { ++hits; }
    void Add(int n) { total += n; }
    // Writes the same field the file fills, so a test can see a binding's value replace the loaded
    // one.
    void SetSpeed(float v) { speed = v; }

    static void describe(Fields<Probe>& f) {
        f.field("flag", &Probe::flag)
            .field("count", &Probe::count, 0, 10)
            .field("speed", &Probe::speed)
            .field("label", &Probe::label)
            .field("offset", &Probe::offset)
            .field("tint", &Probe::tint)
            .field("numbers", &Probe::numbers)
            .field("words", &Probe::words)
            .field("material", &Probe::material)
            .field("spawn", &Probe::spawn)
            .field("other", &Probe::other)
            .field("anchor", &Probe::anchor)
            .field("caption", &Probe::caption)
            .field("peer", &Probe::peer)
            .field("group", &Probe::group)
            .field("onFire", &Probe::onFire)
            .field("needsOther", &Probe::needsOther);
        f.method("Hit", &Probe::Hit)
            .method("Add", &Probe::Add)
            .method("SetSpeed", &Probe::SetSpeed);
    }
    static std::string validate(const Probe& p) {
        return p.needsOther && !p.other ? "other is required when needsOther is set" : "";
    }
};

// Tests call this again and again in one process, so registering the same types repeatedly has to
// work.
inline void registerTestTypes() {
    registerRuntimeTypes();
    registerType<Probe>("Probe");
}

// An asset folder in memory: one scene "Main" (text given per test), a catalogue, and prefabs.
inline std::map<std::string, std::string> testFiles(
    std::string mainScene, std::map<std::string, std::string> prefabs = {}) {
    std::map<std::string, std::string> files{{"catalogue.json",
                                              R"({"textures": {"Tex": {"width": 4, "height": 4}},
             "materials": {"Sky": {"color": [0.2, 0.4, 1]}, "Stone": {"mainTexture": "Tex"}},
             "audioClips": {"Beep": {"length": 0.5}}})"},
                                             {"scenes/build.json", R"({"scenes": ["Main"]})"},
                                             {"scenes/Main.json", std::move(mainScene)}};
    for (auto& [name, text] : prefabs) files["prefabs/" + name + ".json"] = std::move(text);
    return files;
}

}  // namespace bl::test
