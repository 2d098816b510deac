// Materials, textures, renderers and the scene's sky. Headless runs keep all of it as data so
// tests can read what a player would see; the window backend draws it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

class Texture {
  public:
    std::string name;
    int width = 0, height = 0;
};

// Materials are shared assets: changing one changes every renderer that shows it.
class Material {
  public:
    std::string name;
    Color color = Color::white();
    Texture* mainTexture = nullptr;
    Vector2 mainTextureOffset;

    float getFloat(const std::string& property) const;
    void setFloat(const std::string& property, float value);

  private:
    std::vector<std::pair<std::string, float>> floats_;
};

class RenderSettings {
  public:
    static Material* skybox();
    static void setSkybox(Material* material);
};

class Renderer : public Behaviour {
  public:
    // The first entry of `materials` is `material`; most renderers carry exactly one. Every
    // spawned shard and sparkle fills one, so it comes from recycled storage.
    RecycledVector<Material*> materials;
    Material* material() const { return materials.empty() ? nullptr : materials.front(); }
    void setMaterial(Material* m);
    // This renderer's own copy of its material, made on first use, so scrolling or tinting
    // one renderer leaves every other user of the shared material alone. Null without one.
    Material* ownMaterial();

  private:
    std::unique_ptr<Material> own_;
};

class MeshRenderer final : public Renderer {
  public:
    BL_TYPE(MeshRenderer)
    std::string mesh = "Cube";  // a primitive name the window backend knows how to draw
    static void describe(Fields<MeshRenderer>& f);
};

// The place a level is set in: its sky, light, fog, ground and scenery come from
// `themes/<theme>.json`. Only the window reads the file; headless runs keep the name alone.
class SceneryTheme final : public Component {
  public:
    BL_TYPE(SceneryTheme)
    std::string theme;
    static void describe(Fields<SceneryTheme>& f);
    // The name becomes a file name: lower-case letters, digits and underscores only.
    static std::string validate(const SceneryTheme& t);
};

// An effect that plays for `duration` seconds of game time once started. Headless runs keep
// only its state; the window backend draws the particles.
class ParticleSystem final : public Behaviour {
  public:
    BL_TYPE(ParticleSystem)
    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    int playCount() const { return plays_; }
    // Seconds of game time since the last Play; a looping effect counts round within duration.
    float elapsed() const { return time_; }

    void Start() override;
    void Update() override;
    static void describe(Fields<ParticleSystem>& f);

  private:
    float time_ = 0.0f;
    bool playing_ = false;
    int plays_ = 0;
};

}  // namespace bl
