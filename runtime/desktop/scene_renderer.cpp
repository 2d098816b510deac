#include "runtime/desktop/scene_renderer.h"

#include <epoxy/gl.h>

#include "platform/camera.h"
#include "platform/rendering.h"
#include "runtime/desktop/draw_list.h"
#include "runtime/desktop/gl_program.h"
#include "runtime/desktop/primitive_mesh.h"

namespace bl {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat3 uNormal;
out vec3 vNormal;
void main() {
    vNormal = uNormal * aNormal;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    vec3 toLight = normalize(vec3(0.3, 0.8, -0.5));
    float lit = 0.4 + 0.6 * abs(dot(normalize(vNormal), toLight));
    fragColor = vec4(uColor.rgb * lit, uColor.a);
}
)";

}  // namespace

Color skyColor() {
    if (const Material* sky = RenderSettings::skybox()) return sky->color;
    return {0.19f, 0.30f, 0.47f, 1.0f};
}

std::unique_ptr<SceneRenderer> SceneRenderer::create(std::string& error) {
    std::unique_ptr<SceneRenderer> r(new SceneRenderer());
    std::string why;
    r->program_ = compileProgram(kVertex, kFragment, why);
    if (!r->program_) {
        error = "scene renderer: " + why;
        return nullptr;
    }
    r->mvpLoc_ = glGetUniformLocation(r->program_, "uMvp");
    r->normalLoc_ = glGetUniformLocation(r->program_, "uNormal");
    r->colorLoc_ = glGetUniformLocation(r->program_, "uColor");
    r->meshes_ = std::make_unique<PrimitiveMeshes>();
    return r;
}

SceneRenderer::~SceneRenderer() {
    meshes_.reset();
    if (program_) glDeleteProgram(program_);
}

void SceneRenderer::draw(const World& world, int width, int height) {
    glViewport(0, 0, width, height);
    const Color sky = skyColor();
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Camera* camera = Camera::main();
    if (!camera) return;

    const Mat4 viewProj = viewProjection(*camera);
    const Transform& eye = camera->transform();
    const std::vector<DrawItem> items = buildDrawList(world, eye.position(), eye.forward());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    for (const DrawItem& item : items) {
        const Mat4 mvp = viewProj * item.model;
        float normal[9];
        normalMatrix(item.model, normal);
        glUniformMatrix4fv(mvpLoc_, 1, GL_FALSE, mvp.m);
        glUniformMatrix3fv(normalLoc_, 1, GL_FALSE, normal);
        glUniform4f(colorLoc_, item.color.r, item.color.g, item.color.b, item.color.a);
        // See-through items test depth but do not hide what is drawn after them.
        glDepthMask(item.color.a < 1.0f ? GL_FALSE : GL_TRUE);
        meshes_->draw(item.primitive);
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace bl
