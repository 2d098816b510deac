// Flat-shaded low-poly shapes put together part by part, each part in one of the model's
// materials. A model is what a renderer draws as one piece; its parts share one mesh.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace models {

using Vec3 = std::array<float, 3>;

struct ModelMaterial {
    std::string name;  // "Paint" parts take the colour the scene gives the model
    Vec3 color;
};

struct Mesh {
    std::vector<ModelMaterial> materials;
    // One triangle list per material: positions and normals, three vertices a triangle.
    std::vector<std::vector<float>> positions, normals;

    int material(const std::string& name, Vec3 color);
    // Axis-aligned box from its centre and size.
    void box(int m, Vec3 centre, Vec3 size);
    // A frustum along y standing on `base`: radius r0 at the bottom, r1 at the top (0: a cone).
    void cylinder(int m, Vec3 base, float height, float r0, float r1, int sides);
    // An ellipsoid of radii `r` around `centre`, a few bands high.
    void sphere(int m, Vec3 centre, Vec3 r, int bands, int sides);
    // A wedge filling the box: height 0 at z = min, full height at z = max.
    void wedge(int m, Vec3 centre, Vec3 size);
    // A prism roof over the box: its ridge along x at the top.
    void roof(int m, Vec3 centre, Vec3 size);
    void triangle(int m, Vec3 a, Vec3 b, Vec3 c);
};

}  // namespace models
