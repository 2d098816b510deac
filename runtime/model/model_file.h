// Models are glTF 2.0 files under `<assets>/models/<name>.glb` (or `.gltf` with its buffers and
// pictures beside it), read with tinygltf. Only the window draws them; headless runs never
// read one, so the simulator plays the same without this folder.
//
// A model is one mesh of triangle primitives, each with POSITION and NORMAL and a material
// whose base colour it is drawn in. Parts whose material is named "Paint" take the colour of
// the renderer's material instead, so one model serves many looks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bl {

// Ten floats a vertex: position, normal, colour (r, g, b), paint (1: the renderer's colour).
inline constexpr int kModelFloatsPerVertex = 10;
// A model is a prop, not a level: past these a file is refused before it is drawn.
inline constexpr std::uintmax_t kMaxModelFileBytes = 2u << 20;
inline constexpr std::size_t kMaxModelVertices = 100000;

struct ModelMesh {
    std::vector<float> vertices;  // three vertices a triangle
    float boundsMin[3] = {0, 0, 0}, boundsMax[3] = {0, 0, 0};
    std::size_t vertexCount() const { return vertices.size() / kModelFloatsPerVertex; }
};

// Reads the model at `path`. False with one line in `error`, naming `shownName` (the file as
// the asset folder calls it, e.g. "models/Tree.glb") and the JSON pointer of the fault.
bool readModelFile(const std::filesystem::path& path, const std::string& shownName, ModelMesh& out,
                   std::string& error);

// The file of model `name` in `assetDir`: the .glb when there is one, else the .gltf; the
// .glb path when neither exists.
std::filesystem::path modelPath(const std::filesystem::path& assetDir, const std::string& name);

// A model name is letters, digits and underscores, at most 64 of them: it becomes a file name.
bool isModelName(const std::string& name);

// Every fault of every model file in `<assetDir>/models`, one line each, in name order.
std::vector<std::string> modelFolderFaults(const std::filesystem::path& assetDir);

}  // namespace bl
