// Builds every model under assets/models as a glTF 2.0 binary (.glb) that a designer can open
// in any glTF editor. Run: make-models <assets>/models. The output is the same on every run.
//
// Scenery stands on its origin in metres. Pieces of the track that the game fits to a
// collider (spikes, the hammer, the ramp, the runner) fill the unit box -0.5..0.5 instead.
// Parts in the material "Paint" take the colour the scene gives the model, so one tree is a
// green tree in the meadow and an orange one in autumn.
#include <tiny_gltf.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "mesh_builder.h"

using models::Mesh;

namespace {

const models::Vec3 kPaint{1, 1, 1}, kBark{0.42f, 0.27f, 0.14f}, kSkin{0.96f, 0.78f, 0.62f},
    kHair{0.25f, 0.15f, 0.08f}, kShoe{0.15f, 0.15f, 0.18f}, kMetal{0.55f, 0.58f, 0.62f},
    kWood{0.62f, 0.42f, 0.22f}, kWindow{0.98f, 0.88f, 0.45f}, kRoof{0.72f, 0.2f, 0.16f},
    kSnow{0.97f, 0.98f, 1.0f}, kLava{1.0f, 0.35f, 0.05f}, kDark{0.12f, 0.12f, 0.14f},
    kDenim{0.2f, 0.3f, 0.6f};

void treeRound(Mesh& m) {
    m.cylinder(m.material("Bark", kBark), {0, 0, 0}, 1.6f, 0.18f, 0.14f, 6);
    const int leaves = m.material("Paint", kPaint);
    m.sphere(leaves, {0, 2.4f, 0}, {1.1f, 1.1f, 1.1f}, 4, 7);
    m.sphere(leaves, {0.5f, 2.0f, 0.3f}, {0.7f, 0.65f, 0.7f}, 3, 6);
}

void treePine(Mesh& m) {
    m.cylinder(m.material("Bark", kBark), {0, 0, 0}, 1.0f, 0.16f, 0.12f, 6);
    const int needles = m.material("Paint", kPaint);
    m.cylinder(needles, {0, 0.8f, 0}, 1.5f, 1.1f, 0, 8);
    m.cylinder(needles, {0, 1.7f, 0}, 1.3f, 0.85f, 0, 8);
    m.cylinder(needles, {0, 2.5f, 0}, 1.1f, 0.6f, 0, 8);
}

void rock(Mesh& m) {
    const int stone = m.material("Paint", kPaint);
    m.sphere(stone, {0, 0.35f, 0}, {0.9f, 0.6f, 0.75f}, 3, 6);
    m.sphere(stone, {0.6f, 0.2f, 0.3f}, {0.45f, 0.35f, 0.4f}, 3, 5);
}

void house(Mesh& m) {
    m.box(m.material("Paint", kPaint), {0, 1.1f, 0}, {3.0f, 2.2f, 2.6f});
    m.roof(m.material("Roof", kRoof), {0, 2.9f, 0}, {3.3f, 1.4f, 3.0f});
    m.box(m.material("Wood", kWood), {0, 0.6f, -1.31f}, {0.7f, 1.2f, 0.04f});
    const int glass = m.material("Window", kWindow);
    m.box(glass, {-0.9f, 1.4f, -1.31f}, {0.6f, 0.55f, 0.04f});
    m.box(glass, {0.9f, 1.4f, -1.31f}, {0.6f, 0.55f, 0.04f});
}

void tower(Mesh& m) {
    m.box(m.material("Paint", kPaint), {0, 4.0f, 0}, {3.0f, 8.0f, 3.0f});
    const int glass = m.material("Window", kWindow);
    for (int floor = 0; floor < 6; ++floor)
        for (int side = -1; side <= 1; side += 2) {
            m.box(glass, {-0.7f, 1.0f + floor * 1.2f, side * 1.51f}, {0.6f, 0.6f, 0.04f});
            m.box(glass, {0.7f, 1.0f + floor * 1.2f, side * 1.51f}, {0.6f, 0.6f, 0.04f});
        }
    m.box(m.material("Roof", kDark), {0, 8.1f, 0}, {3.2f, 0.2f, 3.2f});
}

void cactus(Mesh& m) {
    const int green = m.material("Paint", kPaint);
    m.cylinder(green, {0, 0, 0}, 2.4f, 0.3f, 0.25f, 7);
    m.cylinder(green, {0.55f, 0.9f, 0}, 0.9f, 0.17f, 0.15f, 6);
    m.box(green, {0.35f, 0.95f, 0}, {0.5f, 0.25f, 0.25f});
    m.cylinder(green, {-0.5f, 1.3f, 0}, 0.7f, 0.15f, 0.13f, 6);
    m.box(green, {-0.32f, 1.35f, 0}, {0.45f, 0.22f, 0.22f});
}

void palm(Mesh& m) {
    m.cylinder(m.material("Bark", kWood), {0, 0, 0}, 3.2f, 0.2f, 0.13f, 6);
    const int leaves = m.material("Paint", kPaint);
    for (int i = 0; i < 5; ++i) {
        const float a = 6.2831853f * i / 5;
        const float c = std::cos(a), s = std::sin(a);
        m.triangle(leaves, {0, 3.25f, 0}, {1.9f * c - 0.35f * s, 2.6f, 1.9f * s + 0.35f * c},
                   {1.9f * c + 0.35f * s, 2.6f, 1.9f * s - 0.35f * c});
    }
}

void dune(Mesh& m) {
    m.sphere(m.material("Paint", kPaint), {0, 0, 0}, {4.0f, 1.4f, 2.6f}, 4, 8);
}

void mountain(Mesh& m) {
    m.cylinder(m.material("Paint", kPaint), {0, 0, 0}, 9.0f, 7.0f, 1.6f, 7);
    m.cylinder(m.material("Cap", kSnow), {0, 9.0f, 0}, 2.0f, 1.6f, 0, 7);
}

void volcano(Mesh& m) {
    m.cylinder(m.material("Paint", kPaint), {0, 0, 0}, 8.0f, 7.0f, 1.8f, 8);
    m.cylinder(m.material("Lava", kLava), {0, 8.0f, 0}, 0.15f, 1.7f, 1.2f, 8);
}

void snowman(Mesh& m) {
    const int snow = m.material("Snow", kSnow);
    m.sphere(snow, {0, 0.55f, 0}, {0.6f, 0.55f, 0.6f}, 4, 8);
    m.sphere(snow, {0, 1.35f, 0}, {0.42f, 0.4f, 0.42f}, 4, 8);
    m.sphere(snow, {0, 1.95f, 0}, {0.3f, 0.3f, 0.3f}, 4, 8);
    m.cylinder(m.material("Paint", kPaint), {0, 2.18f, 0}, 0.35f, 0.22f, 0.22f, 8);  // the hat
    m.box(m.material("Carrot", kLava), {0, 1.95f, -0.38f}, {0.08f, 0.08f, 0.25f});
}

void lamp(Mesh& m) {
    m.cylinder(m.material("Pole", kDark), {0, 0, 0}, 3.2f, 0.08f, 0.06f, 6);
    m.sphere(m.material("Light", kWindow), {0, 3.35f, 0}, {0.28f, 0.28f, 0.28f}, 3, 6);
}

void fence(Mesh& m) {
    const int wood = m.material("Paint", kPaint);
    for (int i = -1; i <= 1; ++i) m.box(wood, {0, 0.45f, i * 1.2f}, {0.12f, 0.9f, 0.12f});
    m.box(wood, {0, 0.65f, 0}, {0.06f, 0.12f, 2.6f});
    m.box(wood, {0, 0.35f, 0}, {0.06f, 0.12f, 2.6f});
}

// A plate with four rows of steel cones: nobody runs into that on purpose.
void spike(Mesh& m) {
    m.box(m.material("Base", kDark), {0, -0.45f, 0}, {1.0f, 0.1f, 1.0f});
    const int steel = m.material("Paint", kPaint);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.cylinder(steel, {-0.33f + 0.33f * i, -0.4f, -0.33f + 0.33f * j}, 0.9f, 0.14f, 0, 6);
}

// A mallet head at the bottom of the box on a wooden handle up to its top.
void hammer(Mesh& m) {
    m.box(m.material("Paint", kPaint), {0, -0.22f, 0}, {1.0f, 0.56f, 1.0f});
    m.box(m.material("Band", kDark), {0, -0.22f, 0}, {1.02f, 0.12f, 1.02f});
    m.cylinder(m.material("Handle", kWood), {0, 0.06f, 0}, 0.44f, 0.13f, 0.11f, 6);
}

void ramp(Mesh& m) {
    m.wedge(m.material("Paint", kPaint), {0, 0, 0}, {1.0f, 1.0f, 1.0f});
    const int stripe = m.material("Stripe", {0.98f, 0.85f, 0.2f});
    for (int i = 0; i < 3; ++i) {
        const float z = -0.35f + 0.3f * i, y = z + 0.5f - 0.5f + 0.012f;
        m.box(stripe, {0, y, z}, {0.9f, 0.02f, 0.06f});
    }
}

// A runner: legs, body, arms, a round head with hair, in the capsule's unit box.
// The shirt is the model's paint, so each runner wears its own colour.
void person(Mesh& m) {
    const int shirt = m.material("Paint", kPaint), skin = m.material("Skin", kSkin),
              jeans = m.material("Jeans", kDenim), shoe = m.material("Shoe", kShoe),
              hair = m.material("Hair", kHair);
    m.box(shoe, {-0.13f, -0.47f, -0.04f}, {0.2f, 0.06f, 0.3f});
    m.box(shoe, {0.13f, -0.47f, -0.04f}, {0.2f, 0.06f, 0.3f});
    m.box(jeans, {-0.13f, -0.25f, 0}, {0.19f, 0.4f, 0.2f});
    m.box(jeans, {0.13f, -0.25f, 0}, {0.19f, 0.4f, 0.2f});
    m.box(shirt, {0, 0.1f, 0}, {0.5f, 0.36f, 0.28f});
    m.box(shirt, {-0.32f, 0.16f, 0}, {0.13f, 0.22f, 0.15f});
    m.box(shirt, {0.32f, 0.16f, 0}, {0.13f, 0.22f, 0.15f});
    m.box(skin, {-0.32f, -0.03f, 0}, {0.11f, 0.18f, 0.12f});
    m.box(skin, {0.32f, -0.03f, 0}, {0.11f, 0.18f, 0.12f});
    m.box(skin, {0, 0.3f, 0}, {0.12f, 0.06f, 0.12f});
    m.sphere(skin, {0, 0.4f, 0}, {0.16f, 0.1f, 0.16f}, 4, 8);
    m.sphere(hair, {0, 0.45f, 0.02f}, {0.17f, 0.06f, 0.17f}, 3, 8);
}

// A runner's own limbs and head, each filling its mesh's unit box (the animation moves them).
// Painted in the limb's material: bare arms and a face in the skin's colour.
void arm(Mesh& m) {
    const int paint = m.material("Paint", kPaint);
    m.box(paint, {0, 0.05f, 0}, {0.9f, 0.9f, 0.9f});
    m.sphere(paint, {0, -0.42f, 0}, {0.55f, 0.1f, 0.55f}, 3, 6);
}

void leg(Mesh& m) {
    m.box(m.material("Paint", kPaint), {0, 0.06f, 0}, {1.0f, 0.88f, 1.0f});
    m.box(m.material("Shoe", kShoe), {0, -0.44f, 0.1f}, {1.05f, 0.12f, 0.9f});
}

// Faces +z, the way the runner runs; the camera behind it sees the hair.
void head(Mesh& m) {
    m.sphere(m.material("Paint", kPaint), {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 6, 10);
    const int hair = m.material("Hair", kHair);
    m.sphere(hair, {0, 0.12f, -0.06f}, {0.52f, 0.4f, 0.48f}, 5, 10);
    const int eye = m.material("Eye", kDark);
    m.box(eye, {-0.16f, 0.05f, 0.47f}, {0.09f, 0.12f, 0.05f});
    m.box(eye, {0.16f, 0.05f, 0.47f}, {0.09f, 0.12f, 0.05f});
    m.box(m.material("Mouth", {0.75f, 0.25f, 0.25f}), {0, -0.2f, 0.46f}, {0.2f, 0.05f, 0.05f});
}

// The board the result is written on: a panel on two posts, its face towards -z.
void board(Mesh& m) {
    m.box(m.material("Paint", kPaint), {0, 0.15f, 0}, {1.0f, 0.7f, 0.06f});
    m.box(m.material("Frame", kWood), {0, 0.15f, 0.02f}, {1.06f, 0.76f, 0.05f});
    const int post = m.material("Post", kDark);
    m.box(post, {-0.42f, -0.35f, 0.03f}, {0.06f, 0.3f, 0.06f});
    m.box(post, {0.42f, -0.35f, 0.03f}, {0.06f, 0.3f, 0.06f});
}

// One stair of the multiplier zone: a block with a bevelled top edge.
void step(Mesh& m) {
    m.box(m.material("Paint", kPaint), {0, -0.05f, 0}, {1.0f, 0.9f, 1.0f});
    m.box(m.material("Edge", {0.95f, 0.95f, 0.95f}), {0, 0.45f, -0.46f}, {1.0f, 0.1f, 0.08f});
}

// A windmill's tower, standing on its origin: a white-washed body (the paint), a red cap, a
// door and windows on its -z face, which looks down the track at the runner. Its sails are a
// model of their own, so the scene can turn them about the hub.
void windmill(Mesh& m) {
    m.cylinder(m.material("Paint", kPaint), {0, 0, 0}, 6.0f, 1.4f, 0.9f, 8);
    m.cylinder(m.material("Roof", kRoof), {0, 6.0f, 0}, 1.6f, 1.1f, 0, 8);
    m.box(m.material("Wood", kWood), {0, 0.75f, -1.38f}, {0.8f, 1.5f, 0.12f});
    const int glass = m.material("Window", kWindow);
    m.box(glass, {0, 3.0f, -1.19f}, {0.5f, 0.6f, 0.12f});
    m.box(glass, {0, 4.6f, -1.04f}, {0.45f, 0.55f, 0.12f});
}

// Four lattice sails round a hub at the origin, in the x-y plane so they turn about z. Each
// sail's cloth lies on the same side of its spar going round, as a real mill's does.
void sails(Mesh& m) {
    m.box(m.material("Hub", kDark), {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    const int spar = m.material("Spar", kWood);
    const int cloth = m.material("Paint", kPaint);
    m.box(spar, {0, 0, 0}, {7.0f, 0.16f, 0.12f});
    m.box(spar, {0, 0, 0}, {0.16f, 7.0f, 0.12f});
    m.box(cloth, {0.4f, 2.1f, 0.02f}, {0.65f, 2.6f, 0.04f});
    m.box(cloth, {2.1f, -0.4f, 0.02f}, {2.6f, 0.65f, 0.04f});
    m.box(cloth, {-0.4f, -2.1f, 0.02f}, {0.65f, 2.6f, 0.04f});
    m.box(cloth, {-2.1f, 0.4f, 0.02f}, {2.6f, 0.65f, 0.04f});
}

// A fair-weather cloud: a few soft puffs of different sizes on a flat-ish base, about 9 m
// across, centred on its origin. The paint is the sky's white.
void cloud(Mesh& m) {
    const int puff = m.material("Paint", kPaint);
    m.sphere(puff, {0, 0, 0}, {2.2f, 1.8f, 1.8f}, 6, 12);
    m.sphere(puff, {-2.1f, -0.4f, 0.2f}, {1.6f, 1.3f, 1.4f}, 6, 12);
    m.sphere(puff, {2.2f, -0.5f, -0.1f}, {1.7f, 1.2f, 1.5f}, 6, 12);
    m.sphere(puff, {-0.9f, 0.9f, -0.3f}, {1.3f, 1.2f, 1.2f}, 5, 10);
    m.sphere(puff, {3.6f, -0.8f, 0.1f}, {1.0f, 0.8f, 1.0f}, 5, 10);
    m.sphere(puff, {0.2f, -0.9f, 0}, {3.8f, 0.8f, 1.7f}, 5, 12);
}

void addAccessor(tinygltf::Model& out, const std::vector<float>& data, int bufferOffset,
                 bool withBounds) {
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = static_cast<std::size_t>(bufferOffset);
    view.byteLength = data.size() * sizeof(float);
    view.target = TINYGLTF_TARGET_ARRAY_BUFFER;
    out.bufferViews.push_back(view);
    tinygltf::Accessor a;
    a.bufferView = static_cast<int>(out.bufferViews.size() - 1);
    a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    a.count = data.size() / 3;
    a.type = TINYGLTF_TYPE_VEC3;
    if (withBounds) {
        a.minValues = {1e9, 1e9, 1e9};
        a.maxValues = {-1e9, -1e9, -1e9};
        for (std::size_t i = 0; i < data.size(); ++i) {
            a.minValues[i % 3] = std::min(a.minValues[i % 3], static_cast<double>(data[i]));
            a.maxValues[i % 3] = std::max(a.maxValues[i % 3], static_cast<double>(data[i]));
        }
    }
    out.accessors.push_back(a);
}

bool write(const Mesh& mesh, const std::string& name, const std::filesystem::path& folder) {
    tinygltf::Model out;
    out.asset.version = "2.0";
    out.asset.generator = "brainlane make-models";
    tinygltf::Buffer buffer;
    tinygltf::Mesh gm;
    gm.name = name;
    for (std::size_t i = 0; i < mesh.materials.size(); ++i) {
        if (mesh.positions[i].empty()) continue;
        tinygltf::Material mat;
        mat.name = mesh.materials[i].name;
        const auto& c = mesh.materials[i].color;
        mat.pbrMetallicRoughness.baseColorFactor = {c[0], c[1], c[2], 1.0};
        mat.pbrMetallicRoughness.metallicFactor = 0.0;
        out.materials.push_back(mat);
        tinygltf::Primitive prim;
        prim.mode = TINYGLTF_MODE_TRIANGLES;
        prim.material = static_cast<int>(out.materials.size() - 1);
        for (const auto* data : {&mesh.positions[i], &mesh.normals[i]}) {
            const int offset = static_cast<int>(buffer.data.size());
            const auto* bytes = reinterpret_cast<const unsigned char*>(data->data());
            buffer.data.insert(buffer.data.end(), bytes, bytes + data->size() * sizeof(float));
            addAccessor(out, *data, offset, data == &mesh.positions[i]);
            prim.attributes[data == &mesh.positions[i] ? "POSITION" : "NORMAL"] =
                static_cast<int>(out.accessors.size() - 1);
        }
        gm.primitives.push_back(prim);
    }
    out.buffers.push_back(buffer);
    out.meshes.push_back(gm);
    tinygltf::Node node;
    node.name = name;
    node.mesh = 0;
    out.nodes.push_back(node);
    tinygltf::Scene scene;
    scene.nodes = {0};
    out.scenes.push_back(scene);
    out.defaultScene = 0;
    tinygltf::TinyGLTF writer;
    const std::string path = (folder / (name + ".glb")).string();
    if (!writer.WriteGltfSceneToFile(&out, path, true, true, false, true)) {
        std::fprintf(stderr, "make-models: %s: cannot write\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-models <assets>/models\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::map<std::string, std::function<void(Mesh&)>> all = {
        {"Tree_Round", treeRound},
        {"Tree_Pine", treePine},
        {"Rock", rock},
        {"House", house},
        {"Tower", tower},
        {"Cactus", cactus},
        {"Palm", palm},
        {"Dune", dune},
        {"Mountain", mountain},
        {"Volcano", volcano},
        {"Snowman", snowman},
        {"Lamp", lamp},
        {"Fence", fence},
        {"Spike", spike},
        {"Hammer", hammer},
        {"Ramp", ramp},
        {"Person", person},
        {"Board", board},
        {"Step", step},
        {"Arm", arm},
        {"Leg", leg},
        {"Head", head},
        {"Windmill", windmill},
        {"Sails", sails},
        {"Cloud", cloud},
    };
    int written = 0;
    for (const auto& [name, build] : all) {
        Mesh mesh;
        build(mesh);
        if (!write(mesh, name, folder)) return 1;
        ++written;
    }
    std::printf("make-models: %d models in %s\n", written, folder.string().c_str());
    return 0;
}
