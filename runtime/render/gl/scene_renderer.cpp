#include "runtime/render/gl/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>

#include "platform/camera.h"
#include "platform/core/time.h"
#include "platform/rendering.h"
#include "runtime/core/world.h"
#include "runtime/model/theme_file.h"
#include "runtime/render/draw_list.h"
#include "runtime/render/gl/gl_program.h"
#include "runtime/render/gl/model_meshes.h"
#include "runtime/render/gl/primitive_mesh.h"
#include "runtime/render/gl/text_textures.h"
#include "runtime/render/gl/texture_cache.h"
#include "runtime/render/scenery_layout.h"

namespace bl {

namespace {

constexpr float kTiledExtent = 4.0f;
// The shape programs' switches, as bits of a variant number; words are a variant of their own.
// kRound: a mesh whose normals turn across its faces (the sphere), lit pixel by pixel.
constexpr int kTextured = 1, kWorldUv = 2, kStriped = 4, kRound = 8, kWords = 16;

// A face whose three normals agree has one light and one tiling plane all over, so a flat
// mesh gets both from its corners: the same picture for less work on each of its pixels.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform vec3 uEye;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec2 vUv;
#if ROUND
out vec3 vNormal;
out vec3 vWorld;
#else
out vec3 vLit;
out vec3 vEye;
#endif
void main() {
    vec3 world = (uModel * vec4(aPos, 1.0)).xyz;
    vUv = aUv;
#if ROUND
    vNormal = uNormal * aNormal;
    vWorld = world;
#else
    vec3 n = normalize(uNormal * aNormal);
    vLit = uAmbient + uLightColor * abs(dot(n, uLightDir));
#if WORLD_UV
    vec3 a = abs(n);
    vUv = (a.y >= a.x && a.y >= a.z ? world.xz : (a.x >= a.z ? world.zy : world.xy)) / 4.0;
#endif
    vEye = world - uEye;
#endif
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// Large shapes (track, ground) tile their texture in world space, one tile every kTile units
// along the face's plane; small ones show it once a face. Striped shapes get white bands in
// screen space. Each mix of these is its own program (kSolidPrologue's switches set before
// it): on the software renderer a branch not taken still costs every pixel, and words' discard
// would keep every other shape from skipping the pixels already hidden.
const char* kSolidFragment = R"(
in vec2 vUv;
#if ROUND
in vec3 vNormal;
in vec3 vWorld;
#else
in vec3 vLit;
in vec3 vEye;
#endif
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec2 uOffset;
uniform vec3 uEye;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
#if TEXT
    // Words keep their colour whatever the light, and their empty parts hide nothing.
    fragColor = uColor * texture(uTexture, vUv);
    if (fragColor.a < 0.02) discard;
#else
#if ROUND
    vec3 n = normalize(vNormal);
    vec3 lit = uAmbient + uLightColor * abs(dot(n, uLightDir));
#else
    vec3 lit = vLit;
#endif
    vec4 c = uColor;
#if TEXTURE
    vec2 uv = vUv;
#if WORLD_UV && ROUND
    vec3 a = abs(n);
    uv = (a.y >= a.x && a.y >= a.z ? vWorld.xz : (a.x >= a.z ? vWorld.zy : vWorld.xy)) / 4.0;
#endif
    c *= texture(uTexture, uv + uOffset);
#endif
#if STRIPED
    if (mod(gl_FragCoord.x + gl_FragCoord.y, 18.0) < 7.0) c.rgb = mix(c.rgb, vec3(1.0), 0.45);
#endif
    // Far things fade into the air, so the road ends in haze rather than at an edge.
#if ROUND
    float far = distance(vWorld, uEye);
#else
    float far = length(vEye);
#endif
    float fog = uFog.y > uFog.x ? clamp((far - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) : 0.0;
    fragColor = vec4(mix(c.rgb * lit, uFogColor, fog), c.a);
#endif
}
)";

// The switches of variant `v` (kTextured, kWorldUv, kStriped, kRound bits; kWords alone),
// then `body`. Words take their corners as they come, as a round mesh does.
std::string solidSource(int v, const char* body) {
    std::string s = "#version 330 core\n";
    s += "#define TEXT " + std::to_string(v == kWords ? 1 : 0) + "\n";
    s += "#define TEXTURE " + std::to_string(v & kTextured ? 1 : 0) + "\n";
    s += "#define WORLD_UV " + std::to_string(v & kWorldUv ? 1 : 0) + "\n";
    s += "#define STRIPED " + std::to_string(v & kStriped ? 1 : 0) + "\n";
    s += "#define ROUND " + std::to_string(v & kRound || v == kWords ? 1 : 0) + "\n";
    return s + body;
}

// Models: many copies a draw call, each with its own matrix and paint colour.
const char* kModelVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aPaint;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#if ROUND
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
#else
out vec3 vShade;
out float vAlpha;
out vec3 vEye;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPos, 1.0);
    vec4 color = vec4(mix(aColor.rgb, aPaint.rgb, aColor.a), aPaint.a);
#if ROUND
    vNormal = mat3(model) * aNormal;
    vWorld = world.xyz;
    vColor = color;
#else
    // A flat model's face is one colour in one light: worked out at its corners.
    vec3 n = normalize(mat3(model) * aNormal);
    vec3 lit = uAmbient + uLightColor * max(dot(n, uLightDir), 0.0) + 0.15 * uLightColor * max(-dot(n, uLightDir), 0.0);
    vShade = color.rgb * lit;
    vAlpha = color.a;
    vEye = world.xyz - uEye;
#endif
    gl_Position = uViewProj * world;
}
)";
const char* kModelFragment = R"(
#if ROUND
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
#else
in vec3 vShade;
in float vAlpha;
in vec3 vEye;
#endif
uniform vec3 uEye;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
#if ROUND
    vec3 n = normalize(vNormal);
    vec3 lit = uAmbient + uLightColor * max(dot(n, uLightDir), 0.0) + 0.15 * uLightColor * max(-dot(n, uLightDir), 0.0);
    vec3 shade = vColor.rgb * lit;
    float alpha = vColor.a;
    float far = distance(vWorld, uEye);
#else
    vec3 shade = vShade;
    float alpha = vAlpha;
    float far = length(vEye);
#endif
    float fog = uFog.y > uFog.x ? clamp((far - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) : 0.0;
    fragColor = vec4(mix(shade, uFogColor, fog), alpha);
}
)";

std::string modelSource(bool round, const char* body) {
    return std::string("#version 330 core\n#define ROUND ") + (round ? "1" : "0") + "\n" + body;
}

// The sky: the sky material's picture stretched over the screen, top row at the top.
const char* kSkyVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = vec2((p.x + 1.0) * 0.5, (1.0 - p.y) * 0.5);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
const char* kSkyFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTexture, vUv).rgb, 1.0); }
)";

// A theme's sky: its horizon colour at the horizon's height on screen, its top colour above.
// Below the horizon it is the horizon colour the drawable was cleared to, so only the band
// above it is drawn (four vertices of a strip).
const char* kGradientVertex = R"(#version 330 core
uniform float uHorizonY;
out float vY;
void main() {
    vec2 p = vec2((gl_VertexID & 1) != 0 ? 1.0 : -1.0, gl_VertexID >= 2 ? 1.0 : clamp(uHorizonY, -1.0, 1.0));
    vY = p.y;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
const char* kGradientFragment = R"(#version 330 core
in float vY;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform float uHorizonY;
out vec4 fragColor;
void main() {
    float t = clamp((vY - uHorizonY) / 1.4, 0.0, 1.0);
    fragColor = vec4(mix(uHorizon, uTop, sqrt(t)), 1.0);
}
)";

float largestExtent(const Mat4& m) {
    float best = 0.0f;
    for (int c = 0; c < 3; ++c)
        best = std::max(best, std::sqrt(m.m[c * 4] * m.m[c * 4] + m.m[c * 4 + 1] * m.m[c * 4 + 1] +
                                        m.m[c * 4 + 2] * m.m[c * 4 + 2]));
    return best;
}

// The winding on screen of the faces a camera outside a shape can see, GL_CW or GL_CCW; 0 when
// either side may show (an open mesh, a shape squashed flat). Camera space keeps the world's
// handedness (x right, y up, z ahead), so a face wound outwards shows clockwise; a mirroring
// matrix turns every face round.
unsigned shownFace(Winding winding, const Mat4& m) {
    if (winding == Winding::Open) return 0;
    const float* a = m.m;
    const float det = a[0] * (a[5] * a[10] - a[6] * a[9]) - a[4] * (a[1] * a[10] - a[2] * a[9]) +
                      a[8] * (a[1] * a[6] - a[2] * a[5]);
    if (!(std::fabs(det) > 0.0f) || !std::isfinite(det)) return 0;
    return (det > 0.0f) == (winding == Winding::Outward) ? GL_CW : GL_CCW;
}

// Scenery this far behind the camera is never seen; ahead, the fog's end hides it.
constexpr float kSceneryBehind = 25.0f, kSceneryAhead = 280.0f;
// The ground beside the road: wide enough that its edge stays in the fog.
constexpr float kGroundWidth = 600.0f, kGroundLength = 700.0f, kGroundTop = -0.03f;

// The first active SceneryTheme in scene order, or null.
const SceneryTheme* activeTheme(const World& world) {
    for (const auto& object : world.objects()) {
        if (!object->activeInHierarchy()) continue;
        if (const auto* t = object->getComponent<SceneryTheme>()) return t;
    }
    return nullptr;
}

}  // namespace

struct SceneRenderer::Places {
    std::string assetDir;
    std::map<std::string, std::optional<Theme>, std::less<>> themes;
    std::string laidTheme;
    Vector3 laidOrigin;
    std::vector<SceneryPiece> pieces;

    // The theme named `name`; null, named once in the log, when its file is missing or refused.
    const Theme* get(const std::string& name) {
        if (auto it = themes.find(name); it != themes.end())
            return it->second ? &*it->second : nullptr;
        auto& slot = themes[name];
        if (assetDir.empty()) return nullptr;
        const std::filesystem::path path =
            std::filesystem::path(assetDir) / "themes" / (name + ".json");
        Theme t;
        std::string error;
        if (!isThemeName(name) || !readThemeFile(path, path.string(), t, error)) {
            Debug::Log("themes: " + (error.empty() ? "\"" + name + "\": not a theme name" : error) +
                       "; drawn in the plain look");
            return nullptr;
        }
        slot = std::move(t);
        return &*slot;
    }
};

Color skyColor() {
    if (const Material* sky = RenderSettings::skybox()) return sky->color;
    return {0.19f, 0.30f, 0.47f, 1.0f};
}

SceneRenderer::SceneRenderer(TextureCache& textures) : textures_(textures) {}

std::unique_ptr<SceneRenderer> SceneRenderer::create(std::string& error, TextureCache& textures,
                                                     const std::string& assetDir) {
    std::unique_ptr<SceneRenderer> r(new SceneRenderer(textures));
    std::string why;
    static_assert(kWords + 1 == kSolids);
    for (int v = 0; v < kSolids && why.empty(); ++v) {
        Solid& p = r->solids_[v];
        p.id = compileProgram(solidSource(v, kVertex).c_str(),
                              solidSource(v, kSolidFragment).c_str(), why);
        if (!p.id) break;
        p.mvp = glGetUniformLocation(p.id, "uMvp");
        p.normal = glGetUniformLocation(p.id, "uNormal");
        p.model = glGetUniformLocation(p.id, "uModel");
        p.color = glGetUniformLocation(p.id, "uColor");
        p.offset = glGetUniformLocation(p.id, "uOffset");
        glUseProgram(p.id);
        glUniform1i(glGetUniformLocation(p.id, "uTexture"), 0);
    }
    glUseProgram(0);
    if (why.empty()) r->skyProgram_ = compileProgram(kSkyVertex, kSkyFragment, why);
    if (r->skyProgram_)
        r->gradientProgram_ = compileProgram(kGradientVertex, kGradientFragment, why);
    for (int round = 0; round < 2 && r->gradientProgram_ && why.empty(); ++round)
        r->modelPrograms_[round] = compileProgram(modelSource(round, kModelVertex).c_str(),
                                                  modelSource(round, kModelFragment).c_str(), why);
    if (!r->skyProgram_ || !r->gradientProgram_ || !r->modelPrograms_[0] || !r->modelPrograms_[1]) {
        error = "scene renderer: " + why;
        return nullptr;
    }
    glGenVertexArrays(1, &r->skyVao_);
    r->meshes_ = std::make_unique<PrimitiveMeshes>();
    r->models_ = std::make_unique<ModelMeshes>(assetDir);
    r->places_ = std::make_unique<Places>();
    r->places_->assetDir = assetDir;
    r->words_ = TextTextures::create(error, kDefaultFontPath, true);
    if (!r->words_) return nullptr;
    return r;
}

SceneRenderer::~SceneRenderer() {
    words_.reset();
    models_.reset();
    meshes_.reset();
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    for (unsigned p : {modelPrograms_[0], modelPrograms_[1], gradientProgram_, skyProgram_})
        if (p) glDeleteProgram(p);
    for (const Solid& p : solids_)
        if (p.id) glDeleteProgram(p.id);
}

const SceneRenderer::Solid& SceneRenderer::use(int variant) {
    const Solid& p = solids_[variant];
    glUseProgram(p.id);
    return p;
}

namespace {

struct Air {
    Vector3 lightDir{0.3f, 0.8f, -0.5f};
    Color light{0.6f, 0.6f, 0.6f, 1}, ambient{0.4f, 0.4f, 0.4f, 1}, fog{0, 0, 0, 1};
    float fogStart = 0, fogEnd = 0;  // no fog
};

void setAir(unsigned program, const Air& air, Vector3 eye) {
    const Vector3 l = air.lightDir.normalized();
    glUniform3f(glGetUniformLocation(program, "uEye"), eye.x, eye.y, eye.z);
    glUniform3f(glGetUniformLocation(program, "uLightDir"), l.x, l.y, l.z);
    glUniform3f(glGetUniformLocation(program, "uLightColor"), air.light.r, air.light.g,
                air.light.b);
    glUniform3f(glGetUniformLocation(program, "uAmbient"), air.ambient.r, air.ambient.g,
                air.ambient.b);
    glUniform3f(glGetUniformLocation(program, "uFogColor"), air.fog.r, air.fog.g, air.fog.b);
    glUniform2f(glGetUniformLocation(program, "uFog"), air.fogStart, air.fogEnd);
}

}  // namespace

void SceneRenderer::draw(const World& world, int width, int height) {
    glViewport(0, 0, width, height);
    const Camera* camera = Camera::main();
    const SceneryTheme* named = camera ? activeTheme(world) : nullptr;
    const Theme* theme = named ? places_->get(named->theme) : nullptr;

    const Color sky = theme ? theme->skyHorizon : skyColor();
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Mat4 viewProj;
    if (camera) viewProj = viewProjection(*camera);
    // Blending only for what shows what lies behind it (a colour or a picture not fully
    // opaque): the software renderer blends every pixel it is asked to, even an opaque one.
    glDisable(GL_BLEND);
    bool blending = false;
    auto blend = [&](bool on) {
        if (on == blending) return;
        on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        blending = on;
    };
    // The far side of a closed opaque shape is hidden by its near side, but the software
    // renderer would still fill it pixel by pixel first whenever it comes earlier in the mesh.
    glDisable(GL_CULL_FACE);
    unsigned culling = 0;  // the winding kept, 0 for none
    auto cull = [&](unsigned face) {
        if (face == culling) return;
        if (!face)
            glDisable(GL_CULL_FACE);
        else if (!culling)
            glEnable(GL_CULL_FACE);
        if (face) glFrontFace(face);
        culling = face;
    };
    // A theme's sky is drawn after everything solid, only where nothing stands: on the software
    // renderer a full-screen pass under the scene cost as much as the scene.
    auto drawThemeSky = [&] {
        // The horizon's height on screen: a point far ahead at the eye's height.
        const Transform& eye = camera->transform();
        Vector3 flat = eye.forward();
        flat.y = 0;
        flat = flat.magnitude() > 1e-4f ? flat.normalized() : Vector3{0, 0, 1};
        const float* v = viewProj.m;
        const Vector3 far = eye.position() + flat * 1000.0f;
        const float y = v[1] * far.x + v[5] * far.y + v[9] * far.z + v[13];
        const float w = v[3] * far.x + v[7] * far.y + v[11] * far.z + v[15];
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        blend(false);
        cull(0);
        glUseProgram(gradientProgram_);
        glUniform3f(glGetUniformLocation(gradientProgram_, "uTop"), theme->skyTop.r,
                    theme->skyTop.g, theme->skyTop.b);
        glUniform3f(glGetUniformLocation(gradientProgram_, "uHorizon"), sky.r, sky.g, sky.b);
        glUniform1f(glGetUniformLocation(gradientProgram_, "uHorizonY"), w > 1e-4f ? y / w : -1.0f);
        glBindVertexArray(skyVao_);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
    };
    if (theme) {
        // drawn after the solid scene, below
    } else if (const Material* m = RenderSettings::skybox(); m && m->mainTexture) {
        if (const GlTexture& t = textures_.get(m->mainTexture->name); t.id) {
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            glUseProgram(skyProgram_);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, t.id);
            glBindVertexArray(skyVao_);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
    }
    if (!camera) return;

    const Transform& eye = camera->transform();
    const Vector3 eyePos = eye.position();
    const std::vector<DrawItem> items = buildDrawList(world, eyePos, eye.forward());
    Air air;
    if (theme) {
        air.lightDir = theme->lightDirection;
        air.light = theme->lightColor;
        air.ambient = theme->ambient;
        air.fog = theme->fogColor;
        air.fogStart = theme->fogStart;
        air.fogEnd = theme->fogEnd;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (unsigned p : modelPrograms_) {
        glUseProgram(p);
        glUniformMatrix4fv(glGetUniformLocation(p, "uViewProj"), 1, GL_FALSE, viewProj.m);
        setAir(p, air, eyePos);
    }
    for (const Solid& p : solids_) {
        glUseProgram(p.id);
        setAir(p.id, air, eyePos);
    }
    glActiveTexture(GL_TEXTURE0);
    // Shapes wholly outside the view are skipped: most of a level lies behind or beyond it.
    const float th = std::tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float sideX = std::sqrt(1.0f + 1.0f / (th * camera->aspect() * th * camera->aspect()));
    const float sideY = std::sqrt(1.0f + 1.0f / (th * th));
    const float nearPlane = camera->nearClipPlane;
    const float farPlane =
        theme ? std::min(camera->farClipPlane, theme->fogEnd) : camera->farClipPlane;
    auto outsideSphere = [&](Vector3 c, float r) {
        const float* v = viewProj.m;
        const float x = v[0] * c.x + v[4] * c.y + v[8] * c.z + v[12];
        const float y = v[1] * c.x + v[5] * c.y + v[9] * c.z + v[13];
        const float w = v[3] * c.x + v[7] * c.y + v[11] * c.z + v[15];
        return w < nearPlane - r || w > farPlane + r || x - w > r * sideX || -x - w > r * sideX ||
               y - w > r * sideY || -y - w > r * sideY;
    };
    auto outsideView = [&](const Mat4& model) {
        // a unit box's half diagonal, scaled
        return outsideSphere({model.m[12], model.m[13], model.m[14]}, largestExtent(model) * 0.87f);
    };
    auto useModelProgram = [&](const GlModel& m) { glUseProgram(modelPrograms_[m.flat ? 0 : 1]); };
    auto drawPrimitive = [&](const Mat4& model, Primitive primitive, const std::string& texture,
                             Vector2 offset, bool striped, Color color) {
        const Mat4 mvp = viewProj * model;
        float normal[9];
        normalMatrix(model, normal);
        const GlTexture& tex = textures_.get(texture);
        const int variant = (tex.id ? kTextured : 0) |
                            (tex.id && largestExtent(model) > kTiledExtent ? kWorldUv : 0) |
                            (striped ? kStriped : 0) | (meshes_->flat(primitive) ? 0 : kRound);
        const Solid& p = use(variant);
        glUniformMatrix4fv(p.mvp, 1, GL_FALSE, mvp.m);
        glUniformMatrix3fv(p.normal, 1, GL_FALSE, normal);
        glUniformMatrix4fv(p.model, 1, GL_FALSE, model.m);
        const bool blended = color.a < 1.0f || tex.seeThrough;
        blend(blended);
        // What shows through a see-through shape includes its own far side.
        cull(blended ? 0 : shownFace(meshes_->winding(primitive), model));
        if (tex.id) glBindTexture(GL_TEXTURE_2D, tex.id);
        glUniform2f(p.offset, offset.x, offset.y);
        glUniform4f(p.color, color.r, color.g, color.b, color.a);
        // See-through items test depth but do not hide what is drawn after them.
        glDepthMask(color.a < 1.0f ? GL_FALSE : GL_TRUE);
        meshes_->draw(primitive);
    };

    // Models are gathered by name and drawn a batch each: opaque ones before the first
    // see-through item, since those must blend over everything solid.
    // Each batch is split by the faces its copies show (mirrored copies show the other
    // winding); an open model keeps every copy in the last, two-sided list.
    static constexpr unsigned kShownFaces[3] = {GL_CW, GL_CCW, 0};
    struct Batch {
        const GlModel* model = nullptr;
        std::vector<ModelInstance> copies[3];
    };
    std::map<std::string, Batch, std::less<>> batches;  // by name: the same order every frame
    auto batchOf = [&](const std::string& name, const GlModel* m) -> Batch& {
        Batch& b = batches[name];
        b.model = m;
        return b;
    };
    auto addCopy = [](Batch& b, const Mat4& transform, Color paint) {
        const unsigned face = shownFace(b.model->winding, transform);
        b.copies[face == GL_CW ? 0 : face == GL_CCW ? 1 : 2].push_back({transform, paint});
    };
    // The ground on both sides of the road, just under it, following the camera; drawn after
    // the solid scene so the depth test spares it where the road and the rest cover it.
    auto drawGround = [&] {
        // Only its top is ever seen: a flat square there, not a box whose other faces the
        // software renderer would still test pixel by pixel.
        Mat4 ground;
        ground.m[0] = kGroundWidth;
        ground.m[5] = 0.0f;
        ground.m[6] = kGroundLength;
        ground.m[9] = 1.0f;
        ground.m[10] = 0.0f;
        ground.m[12] = eyePos.x;
        ground.m[13] = kGroundTop;
        ground.m[14] = eyePos.z + kGroundLength * 0.3f;
        drawPrimitive(ground, Primitive::Quad, theme->groundTexture, {}, false, theme->groundColor);
    };
    auto flushModels = [&] {
        if (batches.empty()) return;
        glDepthMask(GL_TRUE);
        blend(false);
        for (auto& [name, b] : batches) {
            useModelProgram(*b.model);
            for (int k = 0; k < 3; ++k) {
                if (b.copies[k].empty()) continue;
                cull(kShownFaces[k]);
                models_->draw(*b.model, b.copies[k]);
            }
        }
        batches.clear();
    };
    if (theme) {
        const Vector3 origin = named->transform().position();
        if (places_->laidTheme != named->theme ||
            (places_->laidOrigin - origin).magnitude() > 1e-3f) {
            places_->pieces = layScenery(*theme, origin, -kSceneryBehind, kSceneryAhead);
            places_->laidTheme = named->theme;
            places_->laidOrigin = origin;
        }
        Batch* last = nullptr;
        const std::string* lastName = nullptr;
        float radius = 0, height = 0;
        for (const SceneryPiece& p : places_->pieces) {
            if (p.model != lastName) {
                lastName = p.model;
                const GlModel* m = models_->get(*p.model);
                last = m ? &batchOf(*p.model, m) : nullptr;
                if (m) {
                    const float dx = m->boundsMax[0] - m->boundsMin[0],
                                dy = m->boundsMax[1] - m->boundsMin[1],
                                dz = m->boundsMax[2] - m->boundsMin[2];
                    radius = 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz);
                    height = 0.5f * (m->boundsMax[1] + m->boundsMin[1]);
                }
            }
            if (!last) continue;  // a missing model has been named; its row is left out
            const float r = radius * p.scale;
            if (outsideSphere(p.position + Vector3{0, height * p.scale, 0}, r)) continue;
            addCopy(*last, p.transform, p.paint);
        }
    }

    bool flushed = false;
    for (const DrawItem& item : items) {
        const bool seeThrough = !item.text.empty() || item.color.a < 1.0f;
        if (seeThrough && !flushed) {
            flushModels();
            if (theme) {
                drawGround();
                drawThemeSky();
            }
            blend(true);
            flushed = true;
        }
        if (!item.text.empty()) {
            cull(0);
            drawText(item, viewProj);
            continue;
        }
        if (outsideView(item.model)) continue;
        if (!item.mesh.empty()) {
            if (const GlModel* m = models_->get(item.mesh)) {
                if (seeThrough) {
                    useModelProgram(*m);
                    glDepthMask(GL_FALSE);
                    cull(0);
                    models_->draw(*m, {{item.model, item.color}});
                } else {
                    addCopy(batchOf(item.mesh, m), item.model, item.color);
                }
                continue;
            }
        }
        drawPrimitive(item.model, item.primitive, item.texture, item.textureOffset, item.striped,
                      item.color);
    }
    if (!flushed) {
        flushModels();
        if (theme) {
            drawGround();
            drawThemeSky();
        }
    }
    glDepthMask(GL_TRUE);
    cull(0);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glUseProgram(0);
    words_->endFrame();
}

void SceneRenderer::drawText(const DrawItem& item, const Mat4& viewProj) {
    const TextTexture* words = words_->get(item.text);
    if (!words || words->width <= 0 || words->height <= 0) return;
    // One line high, as wide as the words' picture is for that height, centred on the object.
    const float aspect = static_cast<float>(words->width) / static_cast<float>(words->height);
    const Mat4 model = item.model * Mat4::scale({aspect, 1.0f, 1.0f});
    const Mat4 mvp = viewProj * model;
    float normal[9];
    normalMatrix(model, normal);
    const Solid& p = use(kWords);
    glUniformMatrix4fv(p.mvp, 1, GL_FALSE, mvp.m);
    glUniformMatrix3fv(p.normal, 1, GL_FALSE, normal);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, model.m);
    glBindTexture(GL_TEXTURE_2D, words->id);
    glUniform4f(p.color, item.color.r, item.color.g, item.color.b, item.color.a);
    glDepthMask(GL_FALSE);
    meshes_->draw(Primitive::Quad);
}

}  // namespace bl
