// Draws the world from Camera::main as lit, textured boxes, spheres and models (see
// draw_list.h), over the sky material's picture, or its colour when it has none. One light
// from above, behind the usual camera, and an ambient floor keep every face readable.
// When an active object carries a SceneryTheme, its theme sets the place instead: a sky
// from its horizon colour up to its top colour, its light, fog towards the horizon colour,
// ground on both sides of the road and rows of scenery models along it. World texts are drawn unlit
// in their colour, hidden by what stands in front of them.
#pragma once

#include <memory>
#include <string>

#include "platform/math.h"

namespace bl {

class World;
class PrimitiveMeshes;
class ModelMeshes;
class TextureCache;
class TextTextures;
struct DrawItem;
struct Mat4;

// The clear colour: the sky material's colour, or a neutral blue-grey when there is none.
Color skyColor();

class SceneRenderer {
  public:
    // Needs a current GL context; null with one line in `error` when the shaders fail.
    // `assetDir` holds models/ and themes/; empty draws every model as a plain shape.
    static std::unique_ptr<SceneRenderer> create(std::string& error, TextureCache& textures,
                                                 const std::string& assetDir = {});
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears the drawable and draws the world; nothing but the sky without a main camera.
    void draw(const World& world, int width, int height);

  private:
    explicit SceneRenderer(TextureCache& textures);
    void drawText(const DrawItem& item, const Mat4& viewProj);
    TextureCache& textures_;
    struct Places;
    // The programs of shapes and words: one for each mix of a picture, world tiling, stripes
    // and normals that turn across a face, then the words' own.
    struct Solid {
        unsigned id = 0;
        int mvp = -1, normal = -1, model = -1, color = -1, offset = -1;
    };
    static constexpr int kSolids = 17;
    const Solid& use(int variant);
    Solid solids_[kSolids];
    unsigned skyProgram_ = 0, skyVao_ = 0, gradientProgram_ = 0;
    unsigned modelPrograms_[2] = {};  // flat faces, then normals that turn across a face
    std::unique_ptr<PrimitiveMeshes> meshes_;
    std::unique_ptr<ModelMeshes> models_;
    std::unique_ptr<Places> places_;
    std::unique_ptr<TextTextures> words_;
};

}  // namespace bl
