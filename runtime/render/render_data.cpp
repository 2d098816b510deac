// Materials, the sky and renderers as plain data; the window backend reads them each frame.
#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/rendering.h"

namespace bl {

namespace {
// A borrowed pointer: nothing here frees it, and JsonSceneSource's destructor clears it when it
// points into that source's catalogue.
Material* g_skybox = nullptr;
}

// A missing name gives 0, so the caller cannot tell it from a property stored as 0.
float Material::getFloat(const std::string& property) const {
    for (const auto& [name, value] : floats_)
        if (name == property) return value;
    return 0.0f;
}

// Looks for a match before appending, so a name is held once and getFloat's first match is the
// current value.
void Material::setFloat(const std::string& property, float value) {
    for (auto& [name, v] : floats_)
        if (name == property) {
            v = value;
            return;
        }
    floats_.emplace_back(property, value);
}

Material* RenderSettings::skybox() {
    return g_skybox;
}
void RenderSettings::setSkybox(Material* material) {
    g_skybox = material;
}

// Slot 0 alone is replaced; further materials stay as they were.
void Renderer::setMaterial(Material* m) {
    if (materials.empty())
        materials.push_back(m);
    else
        materials.front() = m;
}

Material* Renderer::ownMaterial() {
    Material* shared = material();
    if (!shared) return nullptr;
    // Still showing the copy made before: keep it. A material set since then gets a new copy.
    if (own_ && shared == own_.get()) return shared;
    // The new copy is complete before own_ frees the previous one; pointers to that earlier copy
    // end here.
    own_ = std::make_unique<Material>(*shared);
    setMaterial(own_.get());
    return own_.get();
}

void ParticleSystem::Play() {
    playing_ = true;
    time_ = 0.0f;
    // Restarts count too, since Play does not check playing_.
    ++plays_;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Start() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime();
    if (time_ < duration) return;
    // The overshoot carries over, so with duration 2 a time of 2.3 becomes 0.3. A looping duration
    // of 0 stops instead, as fmod by 0 gives NaN.
    if (loop && duration > 0.0f)
        time_ = std::fmod(time_, duration);
    else
        playing_ = false;
}

void ParticleSystem::describe(Fields<ParticleSystem>& f) {
    f.field("duration", &ParticleSystem::duration)
        .field("loop", &ParticleSystem::loop)
        .field("playOnAwake", &ParticleSystem::playOnAwake);
}

void SceneryTheme::describe(Fields<SceneryTheme>& f) {
    f.field("theme", &SceneryTheme::theme);
}

// An empty result means the theme is accepted; otherwise it is the message to show.
std::string SceneryTheme::validate(const SceneryTheme& t) {
    const bool sound = !t.theme.empty() && t.theme.size() <= 32 &&
                       std::all_of(t.theme.begin(), t.theme.end(), [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
                       });
    return sound ? std::string()
                 : "theme must be 1 to 32 lower-case letters, digits or underscores";
}

void MeshRenderer::describe(Fields<MeshRenderer>& f) {
    f.field("materials", &MeshRenderer::materials).field("mesh", &MeshRenderer::mesh);
}

}  // namespace bl
