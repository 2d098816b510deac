// The models the scene draws, read from `<assets>/models` the first time a name is drawn and
// kept as GL buffers. A model that is missing or refused is named once in the log and drawn as
// a plain box from then on (the caller gets null).
//
// Every model shares one per-instance buffer (a model matrix and a paint colour a copy), so
// a row of trees is one draw call.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/math.h"
#include "runtime/render/mesh_winding.h"
#include "runtime/render/view_projection.h"

namespace bl {

struct GlModel {
    unsigned vao = 0, vbo = 0;
    int count = 0;
    float boundsMin[3] = {0, 0, 0}, boundsMax[3] = {0, 0, 0};
    Winding winding = Winding::Open;
    bool flat = false;  // every face's normals agree (flatNormals)
};

struct ModelInstance {
    Mat4 model;
    Color paint;
};

class ModelMeshes {
  public:
    // Needs a current GL context for its whole life. An empty folder reads no files.
    explicit ModelMeshes(std::string assetDir);
    ~ModelMeshes();
    ModelMeshes(const ModelMeshes&) = delete;
    ModelMeshes& operator=(const ModelMeshes&) = delete;

    const GlModel* get(const std::string& name);
    // Draws `model` once per instance with the bound instanced program.
    void draw(const GlModel& model, const std::vector<ModelInstance>& instances);

  private:
    std::string assetDir_;
    unsigned instanceVbo_ = 0;
    std::map<std::string, GlModel, std::less<>> loaded_;
    std::vector<float> staging_;
};

}  // namespace bl
