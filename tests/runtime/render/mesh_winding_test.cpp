// Which faces of a mesh the renderer may skip: only a closed surface has faces no camera
// outside it can see, and which ones depends on the way its triangles wind.
#include "runtime/render/mesh_winding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/model/model_file.h"
#include "runtime/render/gl/primitive_mesh.h"

namespace bl {
namespace {

// A closed box made of position-only triangles wound outwards, 0..1 on each axis, shifted by x0.
std::vector<float> unitBox(float x0 = 0.0f) {
    const float p[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                           {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    // Each face's corners counter-clockwise seen from outside (right-hand rule points out).
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    std::vector<float> out;
    for (const auto& f : faces)
        for (int k : {f[0], f[1], f[2], f[0], f[2], f[3]})
            out.insert(out.end(), {p[k][0] + x0, p[k][1], p[k][2]});
    return out;
}

std::vector<float> reversed(std::vector<float> v) {
    for (std::size_t t = 0; t + 9 <= v.size(); t += 9)
        for (int k = 0; k < 3; ++k) std::swap(v[t + 3 + k], v[t + 6 + k]);
    return v;
}

std::vector<float> withoutLastTriangle(std::vector<float> v) {
    v.resize(v.size() - 9);
    return v;
}

std::vector<float> joined(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(MeshWinding, ClosedSurfacesTellOutsideFromInsideAndAnythingElseIsOpen) {
    const std::vector<float> square = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0};
    // The same square once each way: closed edge for edge, but with no inside.
    const std::vector<float> sheet = joined(square, reversed(square));
    // A box whose top corner was nudged by less than the joining distance still closes.
    std::vector<float> nudged = unitBox();
    for (std::size_t i = 0; i < nudged.size(); i += 3)
        if (nudged[i] == 1 && nudged[i + 1] == 1 && nudged[i + 2] == 1) nudged[i] += 1e-5f;
    // A sliver two of whose corners join covers nothing and keeps the box closed.
    const std::vector<float> sliver = {0, 0, 0, 1, 0, 0, 1.00001f, 1e-6f, 0};
    // The last face (two triangles) wound the other way round.
    const std::vector<float> box = unitBox();
    const std::vector<float> turned =
        joined({box.begin(), box.end() - 18}, reversed({box.end() - 18, box.end()}));
    struct Case {
        const char* what;
        std::vector<float> triangles;
        Winding expected;
    };
    const Case cases[] = {
        {"box wound outwards", unitBox(), Winding::Outward},
        {"box wound inwards", reversed(unitBox()), Winding::Inward},
        {"box missing a triangle", withoutLastTriangle(unitBox()), Winding::Open},
        {"two boxes side by side", joined(unitBox(), unitBox(3)), Winding::Outward},
        {"two boxes sharing a face", joined(unitBox(), unitBox(1)), Winding::Outward},
        {"two boxes wound both ways", joined(reversed(unitBox()), unitBox(3)), Winding::Open},
        {"two boxes wound inwards", joined(reversed(unitBox()), reversed(unitBox(3))),
         Winding::Inward},
        {"box with one face turned", turned, Winding::Open},
        {"flat square", square, Winding::Open},
        {"square drawn from both sides", sheet, Winding::Open},
        {"corner nudged within the join", nudged, Winding::Outward},
        {"sliver beside a box", joined(unitBox(), sliver), Winding::Outward},
        {"nothing", {}, Winding::Open},
    };
    for (const Case& c : cases) EXPECT_EQ(meshWinding(c.triangles, 3), c.expected) << c.what;
    // Extra floats after each position (normals, colours) are stepped over.
    std::vector<float> wide;
    for (std::size_t i = 0; i < box.size(); i += 3)
        wide.insert(wide.end(), {box[i], box[i + 1], box[i + 2], 9, 9});
    EXPECT_EQ(meshWinding(wide, 5), Winding::Outward);
    EXPECT_EQ(meshWinding(box, 2), Winding::Open) << "a stride without room for a position";
}

// The built-in shapes as the renderer draws them: the box wound outwards, the sphere inwards,
// and the square for words and ground open, so it is drawn from both sides.
TEST(MeshWinding, BuiltInShapesWindAsTheRendererAssumes) {
    EXPECT_EQ(meshWinding(primitiveVertices(Primitive::Box), kFloatsPerVertex), Winding::Outward);
    EXPECT_EQ(meshWinding(primitiveVertices(Primitive::Sphere), kFloatsPerVertex), Winding::Inward);
    EXPECT_EQ(meshWinding(primitiveVertices(Primitive::Quad), kFloatsPerVertex), Winding::Open);
}

// A face lit once at its corners must have one normal: a box's and a square's faces do, a
// sphere's turn across every face, and one bent corner is enough to keep a mesh round.
TEST(MeshWinding, FlatNormalsOnlyWhereEveryFaceHasOne) {
    EXPECT_TRUE(flatNormals(primitiveVertices(Primitive::Box), kFloatsPerVertex, 3));
    EXPECT_TRUE(flatNormals(primitiveVertices(Primitive::Quad), kFloatsPerVertex, 3));
    EXPECT_FALSE(flatNormals(primitiveVertices(Primitive::Sphere), kFloatsPerVertex, 3));
    std::vector<float> bent = primitiveVertices(Primitive::Box);
    bent[bent.size() - kFloatsPerVertex + 3] += 1e-4f;  // the last corner's normal
    EXPECT_FALSE(flatNormals(bent, kFloatsPerVertex, 3));
    // Two triangles each flat in itself, facing different ways, are flat.
    const std::vector<float> two = {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1,
                                    0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0};
    EXPECT_TRUE(flatNormals(two, 6, 3));
    EXPECT_FALSE(flatNormals(two, 6, 4)) << "no room for a normal";
    EXPECT_FALSE(flatNormals({}, 6, 3)) << "no triangles";
}

// The scenery that fills most of a frame is made of closed parts, so its hidden faces are
// skipped; a model with a part left open is still drawn, from both sides.
TEST(MeshWinding, TheBusiestSceneryModelsClose) {
    const std::filesystem::path folder = std::filesystem::path(BRAINLANE_ASSET_DIR) / "models";
    std::vector<std::string> closed;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".glb") continue;
        ModelMesh mesh;
        std::string error;
        ASSERT_TRUE(readModelFile(entry.path(), entry.path().string(), mesh, error)) << error;
        if (meshWinding(mesh.vertices, kModelFloatsPerVertex) != Winding::Open)
            closed.push_back(entry.path().stem().string());
    }
    std::sort(closed.begin(), closed.end());
    for (const char* name : {"Tower", "Lamp", "Tree_Pine", "Tree_Round", "Rock"})
        EXPECT_TRUE(std::binary_search(closed.begin(), closed.end(), name)) << name;
}

}  // namespace
}  // namespace bl
