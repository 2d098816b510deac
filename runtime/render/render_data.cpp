// Materials, the sky and renderers as plain data; the window backend reads them each frame.
#include "platform/rendering.h"

namespace bl {

namespace {
Material* g_skybox = nullptr;
}

float Material::getFloat(const std::string& property) const {
    for (const auto& [name, value] : floats_)
        if (name == property) return value;
    return 0.0f;
}

void Material::setFloat(const std::string& property, float value) {
    for (auto& [name, v] : floats_)
        if (name == property) {
            v = value;
            return;
        }
    floats_.emplace_back(property, value);
}

Material* RenderSettings::skybox() { return g_skybox; }
void RenderSettings::setSkybox(Material* material) { g_skybox = material; }

void Renderer::setMaterial(Material* m) {
    if (materials.empty())
        materials.push_back(m);
    else
        materials.front() = m;
}

void MeshRenderer::describe(Fields<MeshRenderer>& f) {
    f.field("materials", &MeshRenderer::materials).field("mesh", &MeshRenderer::mesh);
}

}  // namespace bl
