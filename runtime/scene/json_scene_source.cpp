// Design note. Prefabs are known by name from the folder listing before any is read, so a
// field may name a prefab that is still being read (itself, or one that includes it) without
// that being a cycle; only an instance that expands a prefab already being expanded is one.
// Everything a prefab uses is recorded, and a refusal found late takes down every prefab that
// used the refused one, so nothing sound ever hands out a template that is not.
// A prefab is read only once everything it includes is settled, found by an explicit
// depth-first walk over the include names; the reader then never recurses into another file,
// so a chain of thousands of includes is refused by its depth instead of exhausting the stack.
#include "runtime/scene/json_scene_source.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/rendering.h"
#include "runtime/scene/plan_builder.h"
#include "runtime/scene/scene_reader.h"
#include "runtime/scene/value_convert.h"

namespace bl {

namespace {
// The source that Resources::Load asks. It is not owned: the last install wins, and uninstall or
// the source's destructor clears it.
JsonSceneSource* g_installed = nullptr;

// Relative to the asset folder, and also the key looked up when the files are held in memory.
const char* kBuildList = "scenes/build.json";

std::string prefabFile(std::string_view name) {
    return "prefabs/" + std::string(name) + ".json";
}

// A scene ready to be built. It shares the checked plan with the source, so preparing the same
// scene again costs no reading; the catalogue assets the plan points to still belong to the
// source, which must be alive when build runs.
class PreparedJsonScene final : public PreparedScene {
  public:
    explicit PreparedJsonScene(std::shared_ptr<const scene::ScenePlan> plan)
        : plan_(std::move(plan)) {}
    // The sky is set between building and waking, so code run as the objects wake finds this
    // scene's sky and not the last one's. A null sky in the plan clears the earlier one.
    void build(World& world) override {
        const scene::BuiltPlan built = scene::buildDormant(world, *plan_, nullptr);
        RenderSettings::setSkybox(plan_->skybox);
        scene::bringToLife(world, built);
    }

  private:
    std::shared_ptr<const scene::ScenePlan> plan_;  // shared with the source's kept plans
};
}  // namespace

// The source as seen by one file being read: it records every prefab the file uses, so the
// source can read those too before it accepts the file.
class SourceContext final : public scene::PlanContext {
  public:
    explicit SourceContext(JsonSceneSource& s) : source_(s) {}
    // Mutable because find is const yet has to record the prefabs it hands out.
    mutable std::vector<std::string> used;

    // Looks an asset up for a field. The result is untyped, so the caller must treat it as the
    // type that belongs to kind; null means the name is unknown.
    const void* find(AssetKind kind, std::string_view name) const override {
        const AssetCatalogue& cat = *source_.catalogue_;
        switch (kind) {
            case AssetKind::Material:
                return cat.material(name);
            case AssetKind::Texture:
                return cat.texture(name);
            case AssetKind::AudioClip:
                return cat.audioClip(name);
            case AssetKind::Prefab: {
                auto it = source_.prefabs_.find(name);
                if (it == source_.prefabs_.end()) return nullptr;
                // The prefab may be unread or still being read, so its address is handed out now
                // and the name noted. finishLoad or prepare then sees to it that the prefab is
                // read and not refused.
                note(it->first);
                return it->second.prefab.get();
            }
            case AssetKind::None:
                break;
        }
        return nullptr;
    }
    std::vector<std::string> names(AssetKind kind) const override {
        const AssetCatalogue& cat = *source_.catalogue_;
        switch (kind) {
            case AssetKind::Material:
                return cat.materialNames();
            case AssetKind::Texture:
                return cat.textureNames();
            case AssetKind::AudioClip:
                return cat.audioClipNames();
            case AssetKind::Prefab:
                return source_.prefabNames();
            case AssetKind::None:
                break;
        }
        return {};
    }

    // Gives a prefab whose contents are about to be expanded into the file being read. Unlike
    // find, it needs the plan itself, so the prefab must be Ready; otherwise the fault goes to r
    // and null comes back.
    const Prefab* instancePrefab(std::string_view name, const std::string& pointer,
                                 scene::Reader& r) override {
        auto it = source_.prefabs_.find(name);
        if (it == source_.prefabs_.end()) {
            r.fail(pointer, "unknown prefab \"" + std::string(name) + "\"" +
                                scene::didYouMean(name, source_.prefabNames()));
            return nullptr;
        }
        auto& entry = it->second;
        // Reading means the prefab is on the stack above us, so expanding it would never end. The
        // chain starts at its place on the stack: with x, a, b being read and b including a, the
        // message shows a -> b -> a and leaves x out.
        if (entry.state == JsonSceneSource::PrefabEntry::State::Reading) {
            std::string chain;
            auto& stack = source_.readingStack_;
            for (auto s = std::find(stack.begin(), stack.end(), it->first); s != stack.end(); ++s)
                chain += *s + " -> ";
            r.fail(pointer, "prefab cycle: " + chain + it->first);
            return nullptr;
        }
        // For a prefab's own file the walk in load has settled the includes and this returns at
        // once. prepare makes no such walk, so a scene's instances are read here.
        source_.load(entry);
        if (entry.state != JsonSceneSource::PrefabEntry::State::Ready) {
            r.fail(pointer, "prefab \"" + it->first + "\" is refused: " + entry.error);
            return nullptr;
        }
        note(it->first);
        return entry.prefab.get();
    }

    const Component& prototype(const TypeInfo& type) override { return source_.prototype(type); }

  private:
    // Keeps one entry a name, in order of first use, so the first refused prefab reported follows
    // the order of the file.
    void note(const std::string& name) const {
        if (std::find(used.begin(), used.end(), name) == used.end()) used.push_back(name);
    }
    JsonSceneSource& source_;
};

// Registers prefabs from their file names alone; their contents are read on first need. Subfolders
// of the prefab folder are not searched.
SceneSourceOpenResult JsonSceneSource::open(const std::filesystem::path& assetDir) {
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing.
    if (!std::filesystem::is_directory(assetDir, ec))
        return {nullptr, assetDir.string() + ": not an asset folder (no such directory)"};
    auto source = std::unique_ptr<JsonSceneSource>(new JsonSceneSource);
    source->dir_ = assetDir;
    const auto prefabDir = assetDir / "prefabs";
    if (std::filesystem::is_directory(prefabDir, ec)) {
        for (const auto& e : std::filesystem::directory_iterator(prefabDir, ec)) {
            if (e.path().extension() != ".json") continue;
            const std::string name = e.path().stem().string();
            // The prefab keeps a plain pointer to the source. That holds because the source stays
            // at one heap address while its unique_ptr is moved about.
            source->prefabs_[name].prefab = std::make_unique<Prefab>(name, source.get());
        }
    }
    return finishOpen(std::move(source));
}

// The in-memory counterpart of open: keys are paths such as prefabs/Coin.json.
SceneSourceOpenResult JsonSceneSource::fromFiles(std::map<std::string, std::string> files) {
    auto source = std::unique_ptr<JsonSceneSource>(new JsonSceneSource);
    source->inMemory_ = true;
    source->files_ = std::move(files);
    for (const auto& [path, text] : source->files_) {
        const std::filesystem::path p(path);
        // The parent must be exactly "prefabs", so prefabs/old/Coin.json is passed over, as open
        // passes over subfolders.
        if (p.parent_path() != "prefabs" || p.extension() != ".json") continue;
        const std::string name = p.stem().string();
        source->prefabs_[name].prefab = std::make_unique<Prefab>(name, source.get());
    }
    return finishOpen(std::move(source));
}

// The steps shared by open and fromFiles: load the catalogue, then check the build list. A missing
// catalogue counts as an empty one, but a missing build list refuses the whole source.
SceneSourceOpenResult JsonSceneSource::finishOpen(std::unique_ptr<JsonSceneSource> source) {
    std::string error;
    if (source->inMemory_) {
        auto it = source->files_.find("catalogue.json");
        source->catalogue_ = AssetCatalogue::fromText(
            it == source->files_.end() ? "{}" : it->second, "catalogue.json", error);
    } else if (source->documentExists("catalogue.json")) {
        source->catalogue_ = AssetCatalogue::open(source->dir_ / "catalogue.json", error);
    } else {
        source->catalogue_ = AssetCatalogue::fromText("{}", "catalogue.json", error);
    }
    if (!source->catalogue_) return {nullptr, error};

    auto doc = source->readDocument(kBuildList, error);
    if (!doc) return {nullptr, error};
    scene::Reader r{kBuildList, {}};
    if (!scene::expectObject(*doc, "", r, {"scenes"})) return {nullptr, r.error};
    if (!doc->contains("scenes"))
        return {nullptr,
                scene::faultLine(kBuildList, "", "missing \"scenes\" (the build's scene list)")};
    const scene::Json& list = (*doc)["scenes"];
    if (!list.is_array())
        return {nullptr, scene::faultLine(kBuildList, "/scenes",
                                          "expected an array of scene names, found " +
                                              scene::describeValue(list))};
    // A scene's position in this array becomes its build index, so the names are kept in file
    // order.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string p = scene::pointerChild("/scenes", i);
        auto name = scene::readString(list[i], p, r);
        if (!name) return {nullptr, r.error};
        // The name is later put between "scenes/" and ".json", so separators and a leading dot are
        // refused: "../x" fails on both counts. The cast to unsigned char keeps UTF-8 bytes from
        // counting as control characters where char is signed.
        const bool plain =
            !name->empty() && (*name)[0] != '.' &&
            std::none_of(name->begin(), name->end(), [](char ch) {
                return ch == '/' || ch == '\\' || static_cast<unsigned char>(ch) < 0x20;
            });
        if (!plain)
            return {nullptr, scene::faultLine(kBuildList, p,
                                              "a scene name must be a plain file name, found " +
                                                  scene::describeValue(list[i]))};
        // buildIndexOf returns the first match, so a second entry of the same name could not be
        // reached by name.
        if (std::find(source->scenes_.begin(), source->scenes_.end(), *name) !=
            source->scenes_.end())
            return {nullptr, scene::faultLine(kBuildList, p, "duplicate scene \"" + *name + "\"")};
        source->scenes_.push_back(*name);
    }
    return {std::move(source), {}};
}

// Compares the sky by address, not just by name, so another source's sky of the same name is left
// alone. The sky is read through here, so it must still exist. catalogue_ is null when finishOpen
// refused the catalogue.
JsonSceneSource::~JsonSceneSource() {
    uninstall();
    // The sky is a catalogue material; it must not outlive the catalogue.
    if (Material* sky = RenderSettings::skybox();
        sky && catalogue_ && catalogue_->material(sky->name) == sky)
        RenderSettings::setSkybox(nullptr);
}

// An index out of range gives an empty name, which finishOpen keeps out of the list, so empty can
// stand for no such scene.
std::string JsonSceneSource::sceneName(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= sceneCount()) return {};
    return scenes_[static_cast<std::size_t>(buildIndex)];
}

// Gives -1 for a name outside the build list; prepare relies on that to refuse it.
int JsonSceneSource::buildIndexOf(const std::string& name) const {
    auto it = std::find(scenes_.begin(), scenes_.end(), name);
    return it == scenes_.end() ? -1 : static_cast<int>(it - scenes_.begin());
}

// A path that cannot be examined counts as absent, since the error code is dropped.
bool JsonSceneSource::documentExists(const std::string& relative) const {
    if (inMemory_) return files_.count(relative) != 0;
    std::error_code ec;
    return std::filesystem::exists(dir_ / relative, ec);
}

// Takes the same relative path in both modes and uses it in messages, so faults do not show where
// the asset folder lies. On failure the result is empty and error is set.
std::optional<scene::Json> JsonSceneSource::readDocument(const std::string& relative,
                                                         std::string& error) const {
    if (inMemory_) {
        auto it = files_.find(relative);
        if (it == files_.end()) {
            error = relative + ": cannot read: No such file or directory";
            return std::nullopt;
        }
        return scene::parseStrict(it->second, relative, error);
    }
    return scene::readStrict((dir_ / relative).string(), relative, error);
}

// Makes one instance of a component type on first request and reuses it afterwards. The key is the
// address of the TypeInfo, so a type must keep a single TypeInfo object.
const Component& JsonSceneSource::prototype(const TypeInfo& type) {
    auto& slot = prototypes_[&type];
    if (!slot) slot = type.create();
    return *slot;
}

std::vector<std::string> JsonSceneSource::prefabNames() const {
    std::vector<std::string> out;
    for (const auto& [name, e] : prefabs_) out.push_back(name);
    return out;
}

namespace {
// Deeper than any designer nests templates; far short of what would run the stack out.
constexpr int kMaxPrefabNesting = 32;

// One include found in a file: the prefab's name, and the JSON pointer to where it is named, kept
// for the message about nesting too deep.
struct Include {
    std::string name;
    std::string pointer;
};

// The prefabs an object or instance includes, itself and its children, without reading them.
// The document's own nesting is capped by the parser, so this recursion is bounded.
void collectIncludes(const scene::Json& object, const std::string& ptr, std::vector<Include>& out) {
    // Odd shapes are passed over without a fault; the reader goes through the same document later
    // and reports them.
    if (!object.is_object()) return;
    if (auto it = object.find("prefab"); it != object.end() && it->is_string())
        out.push_back({it->get<std::string>(), scene::pointerChild(ptr, "prefab")});
    // Runs for instances too, since children listed under an instance can include further prefabs.
    auto children = object.find("children");
    if (children == object.end() || !children->is_array()) return;
    const std::string cp = scene::pointerChild(ptr, "children");
    for (std::size_t i = 0; i < children->size(); ++i)
        collectIncludes((*children)[i], scene::pointerChild(cp, i), out);
}
}  // namespace

// One prefab part way through the walk. The parsed document is kept from entering to finishing, so
// the file is read once, and next is the include to look at after the current one is settled.
struct JsonSceneSource::LoadFrame {
    PrefabEntry* entry;
    std::optional<scene::Json> doc;
    std::string error;
    std::vector<Include> includes;
    std::size_t next = 0;
};

// Settles an unread prefab as Ready or Refused, together with what it includes. If a includes b
// and c, and b includes c, the files are entered a, b, c and finished c, b, a; c is not read again
// for a. A prefab in any other state, Reading among them, comes back untouched, so callers must
// check the state.
JsonSceneSource::PrefabEntry& JsonSceneSource::load(PrefabEntry& root) {
    if (root.state != PrefabEntry::State::Unread) return root;
    ++loading_;
    // Depth first over the includes with an explicit stack: each prefab is read once all it
    // includes are settled, so the reader never has to come back here for them.
    std::vector<LoadFrame> frames;
    auto enter = [&](PrefabEntry& e) {
        // Set before the includes are looked at, so a file that leads back here finds Reading and
        // is not entered a second time.
        e.state = PrefabEntry::State::Reading;
        readingStack_.push_back(e.prefab->name());
        LoadFrame f{&e, std::nullopt, {}, {}, 0};
        f.doc = readDocument(prefabFile(e.prefab->name()), f.error);
        if (f.doc) collectIncludes(*f.doc, "", f.includes);
        frames.push_back(std::move(f));
    };
    enter(root);
    while (!frames.empty()) {
        // Taken afresh each time round: enter adds to the vector and may move its frames, so f
        // must not be used after that call.
        LoadFrame& f = frames.back();
        if (f.next < f.includes.size()) {
            // The index moves on before the include is entered, so the walk resumes at the
            // following one when it comes back to this frame.
            auto it = prefabs_.find(f.includes[f.next++].name);
            // Unknown names and cycles are left for the reader, which words them.
            if (it != prefabs_.end() && it->second.state == PrefabEntry::State::Unread)
                enter(it->second);
            continue;
        }
        // The name leaves readingStack_ only after this, because the reader needs the stack to
        // spot a cycle and spell it out.
        finishLoad(f);
        readingStack_.pop_back();
        frames.pop_back();
    }
    --loading_;
    // Prefabs named by fields wait until the walk is over, so naming one is not mistaken for
    // expanding it. Only the outermost call drains the queue; draining_ stops the calls made in
    // the loop from starting a drain of their own. Refusals are spread last, once the queued
    // prefabs are settled.
    if (loading_ == 0 && !draining_) {
        draining_ = true;
        while (!pendingLoads_.empty()) {
            // Taken out of the queue before loading, since that load can add further names. A name
            // queued twice does no harm: the second load returns at once.
            const std::string next = std::move(pendingLoads_.back());
            pendingLoads_.pop_back();
            load(prefabs_.at(next));
        }
        draining_ = false;
        propagateRefusals();
    }
    return root;
}

// Decides whether a prefab is Ready or Refused once its includes are settled: it works out the
// nesting depth, reads the plan, checks the prefabs it uses and validates the result. The first
// fault found is the one kept.
void JsonSceneSource::finishLoad(LoadFrame& frame) {
    PrefabEntry& entry = *frame.entry;
    const std::string name = entry.prefab->name();
    const std::string file = prefabFile(name);

    // Depth counts the prefab itself, so one without includes is 1. With includes of depth 1 and 3
    // it becomes 4, and deepest names the second; on a tie the first stays.
    entry.depth = 1;
    entry.leaf = name;
    std::string deepestPointer;
    for (const Include& inc : frame.includes) {
        auto it = prefabs_.find(inc.name);
        if (it == prefabs_.end() || it->second.depth + 1 <= entry.depth) continue;
        entry.depth = it->second.depth + 1;
        entry.deepest = it->first;
        entry.leaf = it->second.leaf;
        deepestPointer = inc.pointer;
    }

    std::string error = frame.error;
    std::optional<scene::ScenePlan> plan;
    SourceContext context(*this);
    // Checked before the plan is read, so a chain that is too long is not expanded. A prefab
    // refused here keeps its depth, so one that includes it is over the limit too.
    if (error.empty() && entry.depth > kMaxPrefabNesting) {
        std::string chain = name + " -> " + entry.deepest;
        if (entry.depth > 3) chain += " -> ...";
        if (entry.depth > 2) chain += " -> " + entry.leaf;
        error = scene::faultLine(file, deepestPointer,
                                 "prefab instances nest " + std::to_string(entry.depth) +
                                     " deep, over the limit of " +
                                     std::to_string(kMaxPrefabNesting) + ": " + chain);
    } else if (frame.doc) {
        plan = scene::readPrefabPlan(*frame.doc, name, file, context, error);
    }
    if (plan) {
        // A prefab still being read passes here, the file's own name included, which lets a field
        // refer to its own prefab. If such a prefab is refused later, propagateRefusals catches
        // it.
        for (const std::string& used : context.used) {
            PrefabEntry& other = prefabs_.at(used);
            if (other.state == PrefabEntry::State::Refused) {
                error = scene::faultLine(
                    file, "", "uses prefab \"" + used + "\", which is refused: " + other.error);
                break;
            }
            if (other.state == PrefabEntry::State::Unread) pendingLoads_.push_back(used);
        }
    }
    // Runs when no used prefab was refused; an empty string back means the plan passed.
    if (plan && error.empty()) error = scene::validatePlan(*plan);
    // Kept for propagateRefusals, which needs to know who uses whom after this context is gone.
    entry.namedPrefabs = std::move(context.used);
    if (plan && error.empty()) {
        // Filled in place: fields read earlier may already hold this prefab's address, so the
        // object must not be replaced.
        entry.prefab->plan_ = std::move(*plan);
        entry.prefab->ready_ = true;
        entry.state = PrefabEntry::State::Ready;
    } else {
        entry.state = PrefabEntry::State::Refused;
        entry.error = error;
    }
}

// Repeats until a pass changes nothing, because a refusal can reach a prefab already visited. If a
// uses b, b uses c and c is refused, a pass that visits a first refuses only b; the next refuses
// a. A pass that changes something uses up a Ready prefab, so the loop ends.
void JsonSceneSource::propagateRefusals() {
    for (bool changed = true; changed;) {
        changed = false;
        for (auto& [name, entry] : prefabs_) {
            if (entry.state != PrefabEntry::State::Ready) continue;
            for (const std::string& used : entry.namedPrefabs) {
                const PrefabEntry& other = prefabs_.at(used);
                if (other.state != PrefabEntry::State::Refused) continue;
                entry.state = PrefabEntry::State::Refused;
                // Pointers to the prefab stay valid; Instantiate sees ready() turn false and puts
                // an empty object in its place.
                entry.prefab->ready_ = false;
                entry.error = scene::faultLine(
                    prefabFile(name), "",
                    "uses prefab \"" + used + "\", which is refused: " + other.error);
                changed = true;
                break;
            }
        }
    }
}

// Finds a template by name, reading it on first request. A refused prefab stays refused, and later
// requests get the same stored message without another read.
const Prefab* JsonSceneSource::prefab(std::string_view name, std::string& error) {
    auto it = prefabs_.find(name);
    if (it == prefabs_.end()) {
        error = "no prefab named \"" + std::string(name) + "\"" +
                scene::didYouMean(name, prefabNames());
        return nullptr;
    }
    // load returns at once for a prefab in this state, so without this test the caller would get
    // the failure below with no message.
    if (it->second.state == PrefabEntry::State::Reading) {
        error = prefabFile(name) + ": (top level): asked for while it is still being read";
        return nullptr;
    }
    load(it->second);
    if (it->second.state != PrefabEntry::State::Ready) {
        error = it->second.error;
        return nullptr;
    }
    return it->second.prefab.get();
}

// Turns a scene of the build list into something that can be built, or returns null with error
// set. A failed scene is not kept, so the next request reads its file again.
std::unique_ptr<PreparedScene> JsonSceneSource::prepare(const std::string& name,
                                                        std::string& error) {
    if (buildIndexOf(name) < 0) {
        error =
            "scene load: \"" + name + "\" is not in the build's scene list (" + kBuildList + ")";
        return nullptr;
    }
    // A level is loaded again and again; its plan is read and checked once.
    if (auto kept = preparedScenes_.find(name); kept != preparedScenes_.end())
        return std::make_unique<PreparedJsonScene>(kept->second);
    const std::string file = "scenes/" + name + ".json";
    auto doc = readDocument(file, error);
    if (!doc) return nullptr;
    SourceContext context(*this);
    auto plan = scene::readScenePlan(*doc, name, file, context, error);
    if (!plan) return nullptr;
    // Prefabs named in fields were only recorded during reading, so they are loaded and checked
    // here. The loads record into contexts of their own, so this list does not change under the
    // loop.
    for (const std::string& used : context.used) {
        PrefabEntry& entry = prefabs_.at(used);
        load(entry);
        if (entry.state != PrefabEntry::State::Ready) {
            error = scene::faultLine(
                file, "", "uses prefab \"" + used + "\", which is refused: " + entry.error);
            return nullptr;
        }
    }
    error = scene::validatePlan(*plan);
    if (!error.empty()) return nullptr;
    auto shared = std::make_shared<const scene::ScenePlan>(std::move(*plan));
    // Stored only after the last check has passed, so the early return above can hand out a kept
    // plan without checking it again.
    preparedScenes_.emplace(name, shared);
    return std::make_unique<PreparedJsonScene>(std::move(shared));
}

// Reads the whole build and gathers the faults instead of stopping at the first. Scenes that pass
// stay in preparedScenes_, so preparing them later is cheap.
std::vector<std::string> JsonSceneSource::checkAll() {
    std::vector<std::string> faults;
    auto add = [&](const std::string& line) {
        // A line already listed is not added again, as a message can be reached by more than one
        // route.
        if (!line.empty() && std::find(faults.begin(), faults.end(), line) == faults.end())
            faults.push_back(line);
    };
    for (const std::string& name : scenes_) {
        std::string error;
        if (!prepare(name, error)) add(error);
    }
    // Visits the prefabs directly as well, so one that no scene uses is still checked.
    for (auto& [name, entry] : prefabs_) {
        load(entry);
        if (entry.state == PrefabEntry::State::Refused) add(entry.error);
    }
    return faults;
}

// Makes this source the one behind Resources::Load, replacing an earlier one without freeing it.
void JsonSceneSource::install() {
    g_installed = this;
}

// Also hands the source to the world; the plain install leaves the world's scene source as it was.
void JsonSceneSource::install(World& world) {
    world.setSceneSource(this);
    install();
}

void JsonSceneSource::uninstall() {
    // Does nothing unless this source is the current one, so destroying an older source leaves a
    // newer one installed.
    if (g_installed == this) g_installed = nullptr;
}

// Null when no source is installed; Resources::Load tests for that.
JsonSceneSource* JsonSceneSource::installed() {
    return g_installed;
}

}  // namespace bl
