// Where a theme's scenery stands: each row puts a piece every `every` metres on both sides of
// the road, between its near and far distance, turned and sized a little differently each
// time. The spread comes from the row's seed alone (not the game's Random), so the same
// level looks the same on every run and drawing it changes nothing the game computes.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"
#include "runtime/model/theme_file.h"
#include "runtime/render/view_projection.h"

namespace bl {

struct SceneryPiece {
    const std::string* model = nullptr;  // the row's model name (lives in the theme)
    Mat4 transform;
    Color paint;
    Vector3 position;
    float scale = 1.0f;
};

// Pieces of every row from z = `fromZ` to `toZ` along the road through `origin`.
std::vector<SceneryPiece> layScenery(const Theme& theme, Vector3 origin, float fromZ, float toZ);

}  // namespace bl
