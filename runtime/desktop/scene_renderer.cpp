/*
 * Draws one frame of the world with OpenGL, from the sky up to the words. SceneRenderer::create
 * compiles two programs, one for shapes and words and one for the sky, and looks up the uniform
 * locations that draw sets for each item. draw clears to the sky colour, lays the sky picture over
 * it when there is one, then walks the list from buildDrawList, skipping shapes outside the view
 * and handing items with text to drawText. Both paths share one program, so a uniform or GL state
 * changed for words must be put back or set again before the next shape. Creation, drawing and
 * destruction need the same GL context current.
 */
#include "runtime/desktop/scene_renderer.h"

#include <epoxy/gl.h>

#include "platform/camera.h"
#include "platform/rendering.h"
#include "runtime/desktop/draw_list.h"
#include "runtime/desktop/gl_program.h"
#include "runtime/desktop/primitive_mesh.h"
#include "runtime/desktop/text_textures.h"
#include "runtime/desktop/texture_cache.h"

#include <algorithm>
#include <cmath>

namespace bl {

namespace {

// A shape with an extent above this takes its texture by world position; at exactly 4 it still
// shows the texture once a face. The fragment shader divides by its own literal 4.0, so the two
// are changed together if one tile is to stay as long as this limit.
constexpr float kTiledExtent = 4.0f;

// The three locations follow the float order of primitiveVertices: position, normal, uv. The world
// position is passed on because the fragment shader may take its uv from it.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat3 uNormal;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
void main() {
    vNormal = uNormal * aNormal;
    vUv = aUv;
    vWorld = (uModel * vec4(aPos, 1.0)).xyz;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// Large shapes (track, ground) tile their texture in world space, one tile every kTile units
// along the face's plane; small ones show it once a face. Striped shapes get white bands in
// screen space.
const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uUseTexture;
uniform int uWorldUv;
uniform vec2 uOffset;
uniform int uStriped;
uniform int uText;
out vec4 fragColor;
void main() {
    // Words keep their colour whatever the light, and their empty parts hide nothing.
    if (uText != 0) {
        fragColor = uColor * texture(uTexture, vUv);
        if (fragColor.a < 0.02) discard;
        return;
    }
    vec3 n = normalize(vNormal);
    vec3 toLight = normalize(vec3(0.3, 0.8, -0.5));
    float lit = 0.4 + 0.6 * abs(dot(n, toLight));
    vec4 c = uColor;
    if (uUseTexture != 0) {
        vec2 uv = vUv;
        if (uWorldUv != 0) {
            vec3 a = abs(n);
            uv = (a.y >= a.x && a.y >= a.z ? vWorld.xz : (a.x >= a.z ? vWorld.zy : vWorld.xy)) / 4.0;
        }
        c *= texture(uTexture, uv + uOffset);
    }
    if (uStriped != 0 && mod(gl_FragCoord.x + gl_FragCoord.y, 18.0) < 7.0) c.rgb = mix(c.rgb, vec3(1.0), 0.45);
    fragColor = vec4(c.rgb * lit, c.a);
}
)";

// The sky: the sky material's picture stretched over the screen, top row at the top.
const char* kSkyVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = vec2((p.x + 1.0) * 0.5, (1.0 - p.y) * 0.5);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
// Alpha is forced to 1, so transparency in the picture has no effect on the sky.
const char* kSkyFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTexture, vUv).rgb, 1.0); }
)";

// The longest of the matrix's first three columns, which is the world length of a unit shape's
// longest axis whatever its rotation. A box scaled by (3, 1, 10) gives 10. draw uses it both for
// culling and for choosing world tiling.
float largestExtent(const Mat4& m) {
    float best = 0.0f;
    for (int c = 0; c < 3; ++c)
        best = std::max(best, std::sqrt(m.m[c * 4] * m.m[c * 4] + m.m[c * 4 + 1] * m.m[c * 4 + 1] +
                                        m.m[c * 4 + 2] * m.m[c * 4 + 2]));
    return best;
}

}  // namespace

Color skyColor() {
    if (const Material* sky = RenderSettings::skybox()) return sky->color;
    return {0.19f, 0.30f, 0.47f, 1.0f};
}

SceneRenderer::SceneRenderer(TextureCache& textures) : textures_(textures) {}

// Any early return destroys the half-built renderer, and the destructor skips the GL names that
// are still 0. The sky program is compiled only after the first succeeds, so `why` describes the
// one that failed.
std::unique_ptr<SceneRenderer> SceneRenderer::create(std::string& error, TextureCache& textures) {
    std::unique_ptr<SceneRenderer> r(new SceneRenderer(textures));
    std::string why;
    r->program_ = compileProgram(kVertex, kFragment, why);
    if (r->program_) r->skyProgram_ = compileProgram(kSkyVertex, kSkyFragment, why);
    if (!r->program_ || !r->skyProgram_) {
        error = "scene renderer: " + why;
        return nullptr;
    }
    glGenVertexArrays(1, &r->skyVao_);
    r->modelLoc_ = glGetUniformLocation(r->program_, "uModel");
    r->useTextureLoc_ = glGetUniformLocation(r->program_, "uUseTexture");
    r->worldUvLoc_ = glGetUniformLocation(r->program_, "uWorldUv");
    r->offsetLoc_ = glGetUniformLocation(r->program_, "uOffset");
    r->stripedLoc_ = glGetUniformLocation(r->program_, "uStriped");
    r->mvpLoc_ = glGetUniformLocation(r->program_, "uMvp");
    r->normalLoc_ = glGetUniformLocation(r->program_, "uNormal");
    r->colorLoc_ = glGetUniformLocation(r->program_, "uColor");
    r->textLoc_ = glGetUniformLocation(r->program_, "uText");
    r->meshes_ = std::make_unique<PrimitiveMeshes>();
    // Mipmapped, since words in the world may be drawn much smaller than their picture. A failure
    // here has already filled `error`.
    r->words_ = TextTextures::create(error, kDefaultFontPath, true);
    if (!r->words_) return nullptr;
    return r;
}

SceneRenderer::~SceneRenderer() {
    words_.reset();
    meshes_.reset();
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (skyProgram_) glDeleteProgram(skyProgram_);
    if (program_) glDeleteProgram(program_);
}

void SceneRenderer::draw(const World& world, int width, int height) {
    glViewport(0, 0, width, height);
    const Color sky = skyColor();
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (const Material* m = RenderSettings::skybox(); m && m->mainTexture) {
        if (const GlTexture& t = textures_.get(m->mainTexture->name); t.id) {
            // With the depth test off nothing is written to the depth buffer either, so every
            // shape drawn later can cover the sky.
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            glUseProgram(skyProgram_);
            // The sky program's sampler is never set and so keeps its initial value 0, which is
            // this texture unit.
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, t.id);
            // The sky has no vertex buffer, but a core profile still needs a vertex array bound to
            // draw. The shader makes the corners from gl_VertexID: (-1,-1), (3,-1) and (-1,3), one
            // triangle that covers the whole screen.
            glBindVertexArray(skyVao_);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
    }
    const Camera* camera = Camera::main();
    if (!camera) return;

    const Mat4 viewProj = viewProjection(*camera);
    const Transform& eye = camera->transform();
    // Items are drawn in the order of this list. See-through ones blend over what is already
    // there, so that order shows in the picture.
    const std::vector<DrawItem> items = buildDrawList(world, eye.position(), eye.forward());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both sides are drawn, and the shader takes the absolute value of the light's dot product, so
    // a back face is lit like a front one.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
    // Shapes wholly outside the view are skipped: most of a level lies behind or beyond it.
    const float th = std::tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad);
    // The lengths of the side planes' normals, which turn a clip-space difference such as x - w
    // into a distance in world units. With a 60 degree field of view th * th is 1/3, so sideY is
    // sqrt(1 + 3) = 2.
    const float sideX = std::sqrt(1.0f + 1.0f / (th * camera->aspect() * th * camera->aspect()));
    const float sideY = std::sqrt(1.0f + 1.0f / (th * th));
    const float nearPlane = camera->nearClipPlane, farPlane = camera->farClipPlane;
    // Tests a sphere around the shape against the six view planes. The shapes are centred on their
    // origin, so the matrix's translation is the sphere's centre. The sphere may be larger than
    // the shape, so some shapes just outside are still drawn.
    auto outsideView = [&](const Mat4& model) {
        const Vector3 c{model.m[12], model.m[13], model.m[14]};
        const float r = largestExtent(model) * 0.87f;  // a unit box's half diagonal, scaled
        const float* v = viewProj.m;
        const float x = v[0] * c.x + v[4] * c.y + v[8] * c.z + v[12];
        const float y = v[1] * c.x + v[5] * c.y + v[9] * c.z + v[13];
        const float w = v[3] * c.x + v[7] * c.y + v[11] * c.z + v[15];
        // w is the depth along the view direction, compared directly with the near and far planes.
        // For a unit box r is 0.87; with sideY 2 and w 10 it is skipped at the top only once y
        // passes 10 + 1.74.
        return w < nearPlane - r || w > farPlane + r || x - w > r * sideX || -x - w > r * sideX ||
               y - w > r * sideY || -y - w > r * sideY;
    };
    for (const DrawItem& item : items) {
        // Words are not culled: their quad is widened in drawText, so the item's own matrix does
        // not give their size.
        if (!item.text.empty()) {
            drawText(item, viewProj);
            continue;
        }
        if (outsideView(item.model)) continue;
        const Mat4 mvp = viewProj * item.model;
        float normal[9];
        normalMatrix(item.model, normal);
        glUniformMatrix4fv(mvpLoc_, 1, GL_FALSE, mvp.m);
        glUniformMatrix3fv(normalLoc_, 1, GL_FALSE, normal);
        glUniformMatrix4fv(modelLoc_, 1, GL_FALSE, item.model.m);
        const GlTexture& tex = textures_.get(item.texture);
        // Without a texture the shader uses the plain colour, so whatever is still bound to the
        // unit does not matter.
        glUniform1i(useTextureLoc_, tex.id ? 1 : 0);
        if (tex.id) glBindTexture(GL_TEXTURE_2D, tex.id);
        glUniform1i(worldUvLoc_, largestExtent(item.model) > kTiledExtent ? 1 : 0);
        glUniform2f(offsetLoc_, item.textureOffset.x, item.textureOffset.y);
        glUniform1i(stripedLoc_, item.striped ? 1 : 0);
        glUniform4f(colorLoc_, item.color.r, item.color.g, item.color.b, item.color.a);
        // See-through items test depth but do not hide what is drawn after them.
        glDepthMask(item.color.a < 1.0f ? GL_FALSE : GL_TRUE);
        meshes_->draw(item.primitive);
    }
    // glClear obeys the depth mask. Left off after a see-through item or words, it would keep the
    // next frame's clear from resetting the depth.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
    // Ages the word pictures once all items have fetched theirs, since this may delete textures.
    words_->endFrame();
}

// Relies on draw having bound program_, texture unit 0 and the blend state. Words that have no
// picture are skipped.
void SceneRenderer::drawText(const DrawItem& item, const Mat4& viewProj) {
    const TextTexture* words = words_->get(item.text);
    if (!words || words->width <= 0 || words->height <= 0) return;
    // One line high, as wide as the words' picture is for that height, centred on the object.
    const float aspect = static_cast<float>(words->width) / static_cast<float>(words->height);
    // The widening is applied before the item's own matrix, so it follows the object's rotation. A
    // 240 by 48 picture gives aspect 5: a quad five times as wide as it is high.
    const Mat4 model = item.model * Mat4::scale({aspect, 1.0f, 1.0f});
    const Mat4 mvp = viewProj * model;
    float normal[9];
    normalMatrix(model, normal);
    glUniformMatrix4fv(mvpLoc_, 1, GL_FALSE, mvp.m);
    glUniformMatrix3fv(normalLoc_, 1, GL_FALSE, normal);
    glUniformMatrix4fv(modelLoc_, 1, GL_FALSE, model.m);
    glBindTexture(GL_TEXTURE_2D, words->id);
    glUniform1i(useTextureLoc_, 1);
    glUniform1i(worldUvLoc_, 0);
    glUniform2f(offsetLoc_, 0.0f, 0.0f);
    glUniform1i(stripedLoc_, 0);
    glUniform1i(textLoc_, 1);
    glUniform4f(colorLoc_, item.color.r, item.color.g, item.color.b, item.color.a);
    // Words are tested against depth but leave none, so the quad's empty parts cannot hide later
    // items. Each shape sets the mask again for itself.
    glDepthMask(GL_FALSE);
    meshes_->draw(Primitive::Quad);
    // The shape path never sets uText, so it has to be back at 0 before the next item.
    glUniform1i(textLoc_, 0);
}

}  // namespace bl
