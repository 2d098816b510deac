// Feeds one input to the scene loader three ways: as a scene, as a prefab that a scene
// instantiates and code spawns, and as the asset catalogue. Whatever is accepted is built and
// run for a frame, so the builder and wiring see every shape the reader lets through.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/reflection.h"
#include "platform/ui.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"
#include "runtime/scene/json_scene_source.h"
#include "runtime/services/runtime_types.h"

namespace bl {
namespace {

// A behaviour with a field of every kind, so inputs can reach every conversion and wiring path.
class FuzzProbe final : public Behaviour {
  public:
    BL_TYPE(FuzzProbe)
    bool flag = false;
    int small = 0;
    float speed = 0;
    std::string label;
    Vector3 offset;
    Color tint;
    std::vector<int> numbers;
    std::vector<float> weights;
    std::vector<std::string> words;
    std::vector<Vector3> points;
    Material* material = nullptr;
    Texture* texture = nullptr;
    AudioClip* clip = nullptr;
    const Prefab* spawn = nullptr;
    std::vector<Material*> materials;
    Ref<GameObject> other;
    Ref<Transform> anchor;
    Ref<FuzzProbe> peer;
    Ref<Text> caption;
    std::vector<Ref<GameObject>> group;
    std::vector<BoundCall> onFire;
    int fired = 0;

    void Awake() override {
        if (other) label += other->name;
        // Dereference what the loader resolved, so a dangling reference shows under ASan.
        if (peer) ++peer->fired;
        // A template that spawns from Awake, itself included, reaches the nesting limit.
        if (flag && spawn) Instantiate(*spawn);
    }
    void Poke() { ++fired; }
    void Add(int n) { fired += n % 7; }
    void Scale(float f) { speed *= f; }
    void Say(std::string s) { label = std::move(s); }
    void Toggle(bool b) { flag = b; }

    static void describe(Fields<FuzzProbe>& f) {
        f.field("flag", &FuzzProbe::flag)
            .field("small", &FuzzProbe::small, -3, 3)
            .field("speed", &FuzzProbe::speed)
            .field("label", &FuzzProbe::label)
            .field("offset", &FuzzProbe::offset)
            .field("tint", &FuzzProbe::tint)
            .field("numbers", &FuzzProbe::numbers)
            .field("weights", &FuzzProbe::weights)
            .field("words", &FuzzProbe::words)
            .field("points", &FuzzProbe::points)
            .field("material", &FuzzProbe::material)
            .field("texture", &FuzzProbe::texture)
            .field("clip", &FuzzProbe::clip)
            .field("spawn", &FuzzProbe::spawn)
            .field("materials", &FuzzProbe::materials)
            .field("other", &FuzzProbe::other)
            .field("anchor", &FuzzProbe::anchor)
            .field("peer", &FuzzProbe::peer)
            .field("caption", &FuzzProbe::caption)
            .field("group", &FuzzProbe::group)
            .field("onFire", &FuzzProbe::onFire);
        f.method("Poke", &FuzzProbe::Poke)
            .method("Add", &FuzzProbe::Add)
            .method("Scale", &FuzzProbe::Scale)
            .method("Say", &FuzzProbe::Say)
            .method("Toggle", &FuzzProbe::Toggle);
    }
    static std::string validate(const FuzzProbe& p) {
        return p.small == 3 && !p.other ? "small 3 needs other" : "";
    }
};

const char* kCatalogue = R"({"textures": {"Tex": {"width": 2, "height": 2}},
  "materials": {"Mat": {"color": "#336699", "mainTexture": "Tex", "floats": {"_Rotation": 1}}},
  "audioClips": {"Clip": {"length": 1}}})";

const char* kHost = R"({"objects": [{"prefab": "Fuzz", "id": "f"}, {"id": "h", "name": "Host"}]})";

const char* kCoin =
    R"({"id": "c", "name": "Coin", "components": [{"type": "FuzzProbe", "other": {"ref": "s"}}],
  "children": [{"id": "s", "name": "Shine", "components": [{"type": "Text", "text": "x"}]}]})";

// FUZZ_SCENE_VERBOSE=1 prints each refusal, to see which paths a corpus file reaches.
void report(const std::string& line) {
    static const bool verbose = std::getenv("FUZZ_SCENE_VERBOSE") != nullptr;
    if (verbose) std::fprintf(stderr, "refused: %s\n", line.c_str());
}

// Builds and runs what was accepted; refusals just have to be one line.
void runSource(std::map<std::string, std::string> files, bool spawn) {
    SceneSourceOpenResult opened = JsonSceneSource::fromFiles(std::move(files));
    if (!opened.source) {
        report(opened.error);
        if (opened.error.find('\n') != std::string::npos) __builtin_trap();
        return;
    }
    World world;
    opened.source->install(world);
    for (int i = 0; i < opened.source->sceneCount(); ++i) {
        std::string error;
        if (world.loadSceneNow(opened.source->sceneName(i), error)) {
            world.step(1.0f / 60.0f);
        } else if (report(error), error.empty() || error.find('\n') != std::string::npos) {
            __builtin_trap();
        }
    }
    if (spawn) {
        if (const Prefab* p = Resources::Load("Fuzz")) {
            Instantiate(*p, Vector3(1, 2, 3), Quaternion());
            Instantiate(*p);
            world.step(1.0f / 60.0f);
        }
    }
    for (const std::string& fault : opened.source->checkAll())
        if (fault.find('\n') != std::string::npos) __builtin_trap();
    opened.source->uninstall();
}

void runOne(const std::string& input) {
    static const bool registered = [] {
        registerRuntimeTypes();
        registerType<FuzzProbe>("FuzzProbe");
        return true;
    }();
    (void)registered;
    const std::string build = R"({"scenes": ["Main"]})";
    LogCapture quiet;  // logged refusals are expected; keep the run's output readable
    runSource({{"catalogue.json", kCatalogue},
               {"scenes/build.json", build},
               {"scenes/Main.json", input},
               {"prefabs/Coin.json", kCoin}},
              false);
    runSource({{"catalogue.json", kCatalogue},
               {"scenes/build.json", build},
               {"scenes/Main.json", kHost},
               {"prefabs/Fuzz.json", input},
               {"prefabs/Coin.json", kCoin}},
              true);
    runSource({{"catalogue.json", input}, {"scenes/build.json", build}, {"scenes/Main.json", "{}"}},
              false);
}

}  // namespace
}  // namespace bl

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bl::runOne(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
