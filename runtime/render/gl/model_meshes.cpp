/*
 * Loads models by name into GL buffers and draws many copies of one in a single call. get() reads
 * a file on the first request and answers from its table after that, while draw() refills one
 * instance buffer that every model's vertex array points at. Both need the GL context the object
 * was made on.
 */
#include "runtime/render/gl/model_meshes.h"

#include <epoxy/gl.h>

#include "platform/core/time.h"
#include "runtime/model/model_file.h"

namespace bl {

namespace {

// The layout is fixed by the model shader's inputs at locations 3 to 7; change them together.
constexpr int kInstanceFloats = 20;  // a column-major 4x4 matrix, then the paint colour

}  // namespace

ModelMeshes::ModelMeshes(std::string assetDir) : assetDir_(std::move(assetDir)) {
    glGenBuffers(1, &instanceVbo_);
}

ModelMeshes::~ModelMeshes() {
    for (auto& [name, m] : loaded_) {
        // A name that failed to load keeps an entry with zero ids, so there is nothing to free for
        // it.
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
    }
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
}

const GlModel* ModelMeshes::get(const std::string& name) {
    if (auto it = loaded_.find(name); it != loaded_.end())
        return it->second.vao ? &it->second : nullptr;
    // The entry goes in before loading, so a failure is remembered as a zero vao and is neither
    // retried nor logged again. Map entries do not move, so pointers handed out earlier stay valid
    // as more names are added.
    GlModel& m = loaded_[name];
    if (assetDir_.empty()) return nullptr;
    ModelMesh mesh;
    std::string error;
    if (!isModelName(name)) {
        Debug::Log("models: \"" + name + "\": not a model name; drawn as a plain shape");
        return nullptr;
    }
    const std::filesystem::path path = modelPath(assetDir_, name);
    if (!readModelFile(path, path.string(), mesh, error)) {
        Debug::Log("models: " + error + "; drawn as a plain shape");
        return nullptr;
    }
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(float)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // A vertex is position (3 floats), normal (3) and colour (4).
    constexpr GLsizei stride = kModelFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    // Attribute pointers remember the buffer bound when they are set, so the switch must come
    // between the vertex inputs and the instance inputs.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    constexpr GLsizei istride = kInstanceFloats * sizeof(float);
    for (int c = 0; c < 5; ++c) {
        glEnableVertexAttribArray(3 + c);
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, istride,
                              reinterpret_cast<const void*>(c * 4 * sizeof(float)));
        // Advances once per copy rather than once per vertex. Slots 3 to 6 are the matrix columns
        // and 7 is the paint.
        glVertexAttribDivisor(3 + c, 1);
    }
    glBindVertexArray(0);
    m.count = static_cast<int>(mesh.vertexCount());
    m.winding = meshWinding(mesh.vertices, kModelFloatsPerVertex);
    m.flat = flatNormals(mesh.vertices, kModelFloatsPerVertex, 3);
    for (int k = 0; k < 3; ++k) {
        m.boundsMin[k] = mesh.boundsMin[k];
        m.boundsMax[k] = mesh.boundsMax[k];
    }
    return &m;
}

void ModelMeshes::draw(const GlModel& model, const std::vector<ModelInstance>& instances) {
    if (instances.empty()) return;
    // Clearing keeps the memory, so later batches can reuse it.
    staging_.clear();
    for (const ModelInstance& i : instances) {
        staging_.insert(staging_.end(), i.model.m, i.model.m + 16);
        staging_.insert(staging_.end(), {i.paint.r, i.paint.g, i.paint.b, i.paint.a});
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Replaces the shared buffer's whole content, so each batch must be drawn before the next is
    // filled. The vertex arrays refer to the buffer by id and stay valid.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(float)),
                 staging_.data(), GL_STREAM_DRAW);
    glBindVertexArray(model.vao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, model.count, static_cast<GLsizei>(instances.size()));
}

}  // namespace bl
