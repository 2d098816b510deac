/*
 * Loads a glTF file into one flat vertex array, refusing what a plain triangle list cannot hold.
 * readModelFile() checks the file and its size, parses it, checks its pictures, then walks the
 * primitives, where readVec3() tests an accessor's layout before copying from it. The first fault
 * ends the read with one line of error. modelFolderFaults() runs the same reader over the folder
 * and throws the meshes away, so a file passes there by the same rules that apply when it is
 * loaded.
 */
#include "runtime/model/model_file.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <system_error>

namespace bl {

namespace {

// The window decodes no pictures of a model (its parts are coloured by their materials), but a
// file that names a picture must have it: a designer who forgot to copy it should hear so.
bool keepPictureUndecoded(tinygltf::Image*, const int, std::string*, std::string*, int, int,
                          const unsigned char*, int, void*) {
    // True tells tinygltf the picture was accepted, so the load goes on without pixels.
    return true;
}

// Makes the loader's message fit inside one line of error: "Bad header. " followed by more lines
// becomes "Bad header". An empty message gives "unreadable".
std::string firstLine(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
    if (auto nl = s.find('\n'); nl != std::string::npos) s.resize(nl);
    while (!s.empty() && (s.back() == ' ' || s.back() == '.')) s.pop_back();
    return s.empty() ? "unreadable" : s;
}

// Reads accessor `index` as `count` three-float values; false with the fault in `why`.
bool readVec3(const tinygltf::Model& m, int index, std::vector<float>& out, std::string& pointer,
              std::string& why) {
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) {
        why = "no such accessor";
        return false;
    }
    const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(index)];
    pointer = "/accessors/" + std::to_string(index);
    if (a.type != TINYGLTF_TYPE_VEC3 || a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) {
        why = "not a list of three-float values";
        return false;
    }
    if (a.sparse.isSparse || a.bufferView < 0 ||
        a.bufferView >= static_cast<int>(m.bufferViews.size())) {
        pointer += "/bufferView";
        why = "no buffer view (sparse or missing data is not drawn)";
        return false;
    }
    const tinygltf::BufferView& v = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size())) {
        pointer = "/bufferViews/" + std::to_string(a.bufferView) + "/buffer";
        why = "no such buffer";
        return false;
    }
    const std::vector<unsigned char>& data = m.buffers[static_cast<std::size_t>(v.buffer)].data;
    // A stride of zero means tightly packed: three 4-byte floats, 12 bytes.
    const std::size_t stride = v.byteStride ? v.byteStride : 12;
    const std::size_t start = v.byteOffset + a.byteOffset;
    // The last value needs its own 12 bytes, not a whole stride: 3 values at stride 24 from offset
    // 0 need 48 + 12 = 60 bytes, not 72.
    const std::size_t need = a.count ? start + stride * (a.count - 1) + 12 : start;
    // A value must end inside its view as well as inside the buffer, or it would read a
    // neighbouring view's data.
    if (stride < 12 || need > data.size() || need > v.byteOffset + v.byteLength) {
        why = "reads past the end of its buffer";
        return false;
    }
    out.resize(a.count * 3);
    for (std::size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + i * stride;
        // Copied byte by byte because the offset in the file need not be aligned for a float.
        std::copy_n(reinterpret_cast<const char*>(p), 12, reinterpret_cast<char*>(&out[i * 3]));
        // A NaN or an infinity would spoil the bounds worked out from these positions.
        for (int k = 0; k < 3; ++k)
            if (!std::isfinite(out[i * 3 + k])) {
                why = "holds a value that is not a finite number";
                return false;
            }
    }
    return true;
}

// Judges the text alone, component by component: "a..b.png" passes, while "../sky.png" and
// "art/../sky.png" are both refused, even though the second would end up inside the folder.
bool pictureUriSound(const std::string& uri) {
    const std::filesystem::path p(uri);
    if (p.is_absolute()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

bool isModelName(const std::string& name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

std::filesystem::path modelPath(const std::filesystem::path& assetDir, const std::string& name) {
    const std::filesystem::path glb = assetDir / "models" / (name + ".glb");
    const std::filesystem::path gltf = assetDir / "models" / (name + ".gltf");
    // With an error code exists() does not throw; a path that cannot be examined counts as absent.
    std::error_code ec;
    if (!std::filesystem::exists(glb, ec) && std::filesystem::exists(gltf, ec)) return gltf;
    return glb;
}

bool readModelFile(const std::filesystem::path& path, const std::string& shownName, ModelMesh& out,
                   std::string& error) {
    // Returns false so that a check can report and leave in one statement.
    auto fail = [&](const std::string& pointer, const std::string& why) {
        error = shownName + ": " + pointer + ": " + why;
        return false;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return fail("/", "no such model file");
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // Must come before the size test, since the size means nothing when the query failed.
    if (ec) return fail("/", "cannot be read");
    if (size > kMaxModelFileBytes)
        return fail("/", "larger than " + std::to_string(kMaxModelFileBytes >> 20) + " MiB");

    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(keepPictureUndecoded, nullptr);
    tinygltf::Model m;
    std::string err, warn;
    const bool binary = path.extension() == ".glb";
    const bool read = binary ? loader.LoadBinaryFromFile(&m, &err, &warn, path.string())
                             : loader.LoadASCIIFromFile(&m, &err, &warn, path.string());
    // The pictures are checked before the loader's own result is looked at, so when both are at
    // fault the message names the picture, which is the more useful of the two.
    for (std::size_t i = 0; i < m.images.size(); ++i) {
        const std::string& uri = m.images[i].uri;
        // These pictures are embedded, in a buffer or in the URI itself, so there is no file to
        // look for.
        if (uri.empty() || uri.rfind("data:", 0) == 0) continue;
        const std::string at = "/images/" + std::to_string(i) + "/uri";
        if (!pictureUriSound(uri))
            return fail(at, "picture \"" + uri + "\" lies outside the model's folder");
        if (!std::filesystem::is_regular_file(path.parent_path() / uri, ec))
            return fail(at, "no such picture \"" + uri + "\"");
    }
    if (!read) return fail("/", "not a readable glTF 2.0 file (" + firstLine(err) + ")");
    if (m.meshes.empty()) return fail("/meshes", "no mesh");

    ModelMesh mesh;
    // Shared by all primitives to reuse their storage; a successful readVec3() replaces the old
    // contents.
    std::vector<float> pos, nrm;
    for (std::size_t mi = 0; mi < m.meshes.size(); ++mi) {
        const auto& prims = m.meshes[mi].primitives;
        for (std::size_t pi = 0; pi < prims.size(); ++pi) {
            const tinygltf::Primitive& p = prims[pi];
            const std::string at =
                "/meshes/" + std::to_string(mi) + "/primitives/" + std::to_string(pi);
            if (p.mode != TINYGLTF_MODE_TRIANGLES) return fail(at + "/mode", "not a triangle list");
            if (p.indices >= 0)
                return fail(at + "/indices",
                            "indexed primitives are not drawn; write triangle lists");
            auto attr = [&](const char* name, std::vector<float>& into) {
                const auto it = p.attributes.find(name);
                if (it == p.attributes.end()) return fail(at + "/attributes/" + name, "missing");
                std::string pointer, why;
                // A bad accessor is reported at its own place in the file, a missing attribute at
                // the primitive.
                if (!readVec3(m, it->second, into, pointer, why)) return fail(pointer, why);
                return true;
            };
            if (!attr("POSITION", pos) || !attr("NORMAL", nrm)) return false;
            // Nine floats make a triangle, so 18 are two and 12 are refused. The equal lengths
            // matter because the loop below indexes both arrays by the size of pos.
            if (pos.size() != nrm.size() || pos.size() % 9 != 0)
                return fail(at + "/attributes",
                            "POSITION and NORMAL differ in length or make no whole triangles");
            // Counts the whole model, before anything is added: with 99999 vertices in place, one
            // more triangle would make 100002 and is refused.
            if (mesh.vertexCount() + pos.size() / 3 > kMaxModelVertices)
                return fail(at, "more than " + std::to_string(kMaxModelVertices) +
                                    " vertices in the model");
            // A primitive without a material has index -1 and stays white and unpainted.
            float colour[3] = {1, 1, 1}, paint = 0;
            if (p.material >= static_cast<int>(m.materials.size()))
                return fail(at + "/material", "no such material");
            if (p.material >= 0) {
                const tinygltf::Material& mat = m.materials[static_cast<std::size_t>(p.material)];
                const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
                for (int k = 0; k < 3 && k < static_cast<int>(f.size()); ++k)
                    colour[k] =
                        static_cast<float>(std::clamp(f[static_cast<std::size_t>(k)], 0.0, 1.0));
                // The match is exact and case-sensitive. The flag is stored per vertex, so painted
                // and coloured parts can share one array.
                paint = mat.name == "Paint" ? 1.0f : 0.0f;
            }
            for (std::size_t v = 0; v < pos.size() / 3; ++v) {
                mesh.vertices.insert(
                    mesh.vertices.end(),
                    {pos[v * 3], pos[v * 3 + 1], pos[v * 3 + 2], nrm[v * 3], nrm[v * 3 + 1],
                     nrm[v * 3 + 2], colour[0], colour[1], colour[2], paint});
                for (int k = 0; k < 3; ++k) {
                    const float c = pos[v * 3 + static_cast<std::size_t>(k)];
                    // The vertex is already in the array, so a count of 1 means the model's first.
                    // It seeds the bounds; growing them from their zero defaults would pull in the
                    // origin, and a model from x = 5 to 7 would measure 0 to 7.
                    const bool first = mesh.vertexCount() == 1;
                    mesh.boundsMin[k] = first ? c : std::min(mesh.boundsMin[k], c);
                    mesh.boundsMax[k] = first ? c : std::max(mesh.boundsMax[k], c);
                }
            }
        }
    }
    // Reached when the meshes have no primitives or only empty ones, which pass the checks above.
    if (mesh.vertices.empty()) return fail("/meshes/0/primitives", "no triangles");
    // The only write to out, so a failed read leaves the caller's mesh as it was.
    out = std::move(mesh);
    return true;
}

std::vector<std::string> modelFolderFaults(const std::filesystem::path& assetDir) {
    std::vector<std::string> names, faults;
    std::error_code ec;
    const std::filesystem::path folder = assetDir / "models";
    if (!std::filesystem::is_directory(folder, ec)) return faults;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string ext = e.path().extension().string();
        if (ext == ".glb" || ext == ".gltf") names.push_back(e.path().filename().string());
    }
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        const std::filesystem::path p = folder / n;
        if (!isModelName(p.stem().string())) {
            faults.push_back("models/" + n +
                             ": /: a model name is letters, digits and underscores");
            // A badly named file is not opened, so its contents are not reported on.
            continue;
        }
        ModelMesh mesh;
        std::string error;
        if (!readModelFile(p, "models/" + n, mesh, error)) faults.push_back(error);
    }
    return faults;
}

}  // namespace bl
