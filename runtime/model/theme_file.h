// A place a level is set in: `<assets>/themes/<name>.json`, named by the level's SceneryTheme.
// It gives the sky's two colours, the light, the distance fog, the ground beside the road and
// rows of scenery models along it. The window reads it; headless runs never do.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/math.h"

namespace bl {

struct SceneryRow {
    std::string model;                       // a file under models/
    Color color = Color::white();            // the model's paint
    float every = 8.0f;                      // metres between two pieces on one side
    float nearSide = 5.0f, farSide = 12.0f;  // distance from the road's middle, both sides
    float scaleMin = 1.0f, scaleMax = 1.0f;
    int seed = 1;  // where pieces fall, the same on every run
};

struct Theme {
    Color skyTop{0.35f, 0.6f, 0.95f, 1}, skyHorizon{0.8f, 0.9f, 1.0f, 1};
    Color fogColor{0.8f, 0.9f, 1.0f, 1};
    float fogStart = 30.0f, fogEnd = 90.0f;
    Vector3 lightDirection{0.3f, 0.8f, -0.5f};  // towards the light, normalised on reading
    Color lightColor{1, 1, 1, 1}, ambient{0.4f, 0.4f, 0.4f, 1};
    Color groundColor{0.4f, 0.65f, 0.3f, 1};
    std::string groundTexture;  // a picture under textures/, tiled; empty for the colour alone
    std::vector<SceneryRow> scenery;
};

inline constexpr std::uintmax_t kMaxThemeFileBytes = 64u << 10;
inline constexpr std::size_t kMaxSceneryRows = 16;

// Reads the theme at `path`. False with one line in `error` naming `shownName` and the JSON
// pointer of the fault. Models are named, not read: modelFolderFaults checks them.
bool readThemeFile(const std::filesystem::path& path, const std::string& shownName, Theme& out,
                   std::string& error);

// A theme name is lower-case letters, digits and underscores, at most 32: it is a file name.
bool isThemeName(const std::string& name);

// Every fault of every theme under `<assetDir>/themes`, including scenery naming a model with
// no file, one line each in name order.
std::vector<std::string> themeFolderFaults(const std::filesystem::path& assetDir);

}  // namespace bl
