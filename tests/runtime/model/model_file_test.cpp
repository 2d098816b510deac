// Model files: every shipped model reads as triangles inside the box it is drawn for, and a
// file that is missing, malformed, too large or names a missing picture is refused with one
// line naming the file and where in it the fault is.
#include "runtime/model/model_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace bl {
namespace {

namespace fs = std::filesystem;

// One triangle as a .gltf with its buffer inline (base64 of 9 position and 9 normal floats).
std::string oneTriangle(const std::string& extra = "",
                        const std::string& attributes = R"("POSITION": 0, "NORMAL": 1)") {
    // The attributes text replaces the primitive's attribute list. The extra text goes in after
    // the last top-level field, so it must begin with a comma. The buffer is 18 floats of 4 bytes,
    // 72 in all, split into 36 bytes of positions and 36 of normals.
    return R"({"asset": {"version": "2.0"},
  "buffers": [{"byteLength": 72, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAAAAAAAAAAAAIA/AAAAAAAAAAAAAIA/AAAAAAAAAAAAAIA/"}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 36}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,1,0]},
                {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"}],
  "materials": [{"name": "Paint", "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1]}}],
  "meshes": [{"primitives": [{"attributes": {)" +
           attributes + R"(}, "material": 0}]}],
  "nodes": [{"mesh": 0}], "scenes": [{"nodes": [0]}], "scene": 0)" +
           extra + "}";
}

// A scratch asset folder that lives as long as the test's local variable and is deleted with
// everything in it. The process id in its name keeps test processes that run side by side apart.
struct Folder {
    fs::path dir = fs::temp_directory_path() / ("bl_models_" + std::to_string(::getpid()));
    Folder() { fs::create_directories(dir / "models"); }
    ~Folder() { fs::remove_all(dir); }
    void put(const std::string& name, const std::string& bytes) {
        // Binary mode writes the bytes unchanged. The stream is a temporary, so the file is closed
        // and complete when the statement ends.
        std::ofstream(dir / "models" / name, std::ios::binary) << bytes;
    }
};

TEST(ModelFile, EveryShippedModelReadsAndFitsItsBox) {
    const fs::path assets = BRAINLANE_ASSET_DIR;
    EXPECT_TRUE(modelFolderFaults(assets).empty());
    int count = 0;
    for (const auto& e : fs::directory_iterator(assets / "models")) {
        ModelMesh m;
        std::string error;
        ASSERT_TRUE(readModelFile(e.path(), e.path().filename().string(), m, error)) << error;
        // The vertices are a plain triangle list, three for each triangle, so any other remainder
        // means a broken triangle.
        EXPECT_EQ(m.vertexCount() % 3, 0u);
        EXPECT_GT(m.vertexCount(), 12u) << e.path();
        ++count;
    }
    // Without this, a folder with few or no models would pass, since the loop above checks only
    // what it finds.
    EXPECT_GT(count, 10);
    // Pieces fitted to a collider or a limb stay inside the unit box and fill it one way at least.
    for (const char* fitted :
         {"Spike", "Hammer", "Ramp", "Person", "Arm", "Leg", "Head", "Board", "Step"}) {
        ModelMesh m;
        std::string error;
        ASSERT_TRUE(readModelFile(modelPath(assets, fitted), fitted, m, error)) << error;
        float widest = 0;
        // The box runs from -0.5 to 0.5 on each axis, with 0.05 to spare at either end.
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(m.boundsMin[k], -0.55f) << fitted << " axis " << k;
            EXPECT_LE(m.boundsMax[k], 0.55f) << fitted << " axis " << k;
            widest = std::max(widest, m.boundsMax[k] - m.boundsMin[k]);
        }
        // The widest axis has to come close to the full unit: a model from -0.48 to 0.48 measures
        // 0.96 and passes, one from -0.4 to 0.4 measures 0.8 and fails.
        EXPECT_GT(widest, 0.9f) << fitted;
    }
}

TEST(ModelFile, PaintPartsTakeTheRenderersColourAndOthersKeepTheirOwn) {
    Folder f;
    f.put("Tri.gltf", oneTriangle());
    ModelMesh m;
    std::string error;
    ASSERT_TRUE(readModelFile(f.dir / "models" / "Tri.gltf", "models/Tri.gltf", m, error)) << error;
    ASSERT_EQ(m.vertexCount(), 3u);
    // The last float of a vertex is the paint mark, and 1 means that the renderer's colour
    // applies. The triangle's material is named Paint, so the mark is set.
    EXPECT_EQ(m.vertices[kModelFloatsPerVertex - 1], 1.0f) << "a Paint part";
    // Vertices lie end to end, so the index one past the first vertex is where the second begins.
    EXPECT_EQ(m.vertices[kModelFloatsPerVertex], 1.0f) << "the second vertex's position x";
    EXPECT_EQ(m.boundsMax[1], 1.0f);
}

TEST(ModelFile, BadFilesAreRefusedWithTheirFileAndPointer) {
    Folder f;
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;
        // The expected start of the error; the reader may add detail after it.
        const char* line;
    };
    // An empty file name stands for a file that is not written. The large one is a single byte
    // over the limit, so the limit itself is tested and not just a huge size.
    const Case cases[] = {
        {"missing", "", "", "models/Gone.glb: /: no such model file"},
        {"not glTF", "Junk.glb", "not a model at all",
         "models/Junk.glb: /: not a readable glTF 2.0 file"},
        {"too large", "Huge.glb", std::string(kMaxModelFileBytes + 1, 'x'),
         "models/Huge.glb: /: larger than 2 MiB"},
        {"a picture that is not there", "Sign.gltf",
         oneTriangle(R"(, "images": [{"uri": "Sign.png"}], "textures": [{"source": 0}])"),
         "models/Sign.gltf: /images/0/uri: no such picture \"Sign.png\""},
        {"a picture outside the folder", "Peek.gltf",
         oneTriangle(R"(, "images": [{"uri": "../../secret.png"}])"),
         "models/Peek.gltf: /images/0/uri: picture \"../../secret.png\" lies outside the model's "
         "folder"},
        {"no normals", "Flat.gltf", oneTriangle("", R"("POSITION": 0)"),
         "models/Flat.gltf: /meshes/0/primitives/0/attributes/NORMAL: missing"},
        {"normals read as positions of another type", "Odd.gltf",
         [] {
             std::string s = oneTriangle();
             // The last "VEC3" belongs to the normals' accessor, as the positions' accessor comes
             // before it. The new text has the same six characters, quotes included, so nothing
             // else in the JSON moves.
             s.replace(s.rfind("\"VEC3\""), 6, "\"VEC2\"");
             return s;
         }(),
         "models/Odd.gltf: /accessors/1: not a list of three-float values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With no file name the case asks for Gone.glb, which the next line then does not create.
        const std::string name = *c.file ? c.file : "Gone.glb";
        if (*c.file) f.put(name, c.bytes);
        ModelMesh m;
        std::string error;
        EXPECT_FALSE(readModelFile(f.dir / "models" / name, "models/" + name, m, error));
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(error.rfind(c.line, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        // A refused file must leave the mesh empty, even when the fault lies deep in the file, as
        // with the wrong accessor type.
        EXPECT_EQ(m.vertexCount(), 0u) << "nothing half-read";
    }
    // The folder check names each bad file once, in name order, and only those.
    const auto faults = modelFolderFaults(f.dir);
    // Seven cases but six files, because the missing one was never written. The files stay in the
    // shared folder from case to case, and Flat sorts before Huge, Junk, Odd, Peek and Sign.
    ASSERT_EQ(faults.size(), 6u);
    EXPECT_EQ(faults.front().rfind("models/Flat.gltf: ", 0), 0u);
}

}  // namespace
}  // namespace bl
