// What the scene renderer draws this frame, worked out without GL so it can be checked alone.
//
// Every active object with an enabled renderer that has a material is one item: a box, or a
// sphere for the meshes "Sphere" and "Capsule" (the capsule a sphere stretched to 1 x 2 x 1),
// or a flat square lying on its origin for "Plane".
// An object with a solid collider is drawn at the collider's size and centre instead (box for a
// box collider, sphere for a sphere, stretched sphere for a capsule), so the picture matches
// what the physics sees. A trigger is a zone nobody bumps into, often larger or lower than
// what marks it (a gate's zone is its lower part; a pad's zone is a block over a flat pad), so
// an object with one is drawn as its mesh. The colour is the material's; items with alpha below 1
// come after the opaque ones, farthest first, so they blend over what lies behind them.
//
// Any other mesh name is a model (models/<name>.glb) drawn where the box would be: fitted to a
// solid collider's box, or filling the object's unit box. Models are authored for that box.
// An upright capsule (a runner) is drawn as the model "Person" filling the same space;
// only as a body box when it has rendered children (its own animated limbs). A renderer inside a
// screen widget's tree (an object with a widget or a ScreenRect above it) belongs to the screen and
// is not drawn in the world. An object with a particle system is drawn as a burst of small pieces
// in its material's colour flying up and out from it while the effect plays (nothing when it does
// not); the effect's child pieces (glass shards) fly apart while it plays and are hidden after. A
// world text (an enabled TextMesh with words) is a see-through item too: a square at the object's
// place, turned and scaled with it, one line kTextLineHeight high before that scale, that the
// renderer widens to the words' shape and fills with them in the text's colour. A clearly red
// colour (red above 0.6, green and blue below 0.35) is drawn striped, so a player who cannot tell
// red from green still can.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"
#include "runtime/render/primitive.h"
#include "runtime/render/view_projection.h"

namespace bl {

class World;
class GameObject;

struct DrawItem {
    const GameObject* object = nullptr;
    Primitive primitive = Primitive::Box;
    Mat4 model;
    Color color;
    float depth = 0.0f;   // camera-space distance along the view, for ordering see-through items
    std::string texture;  // the material's main texture, empty for none
    Vector2 textureOffset;
    bool striped = false;
    std::string text;  // words drawn on a Quad; empty for a shape
    std::string mesh;  // a model under models/ drawn in the primitive's place; empty for none
};

// True for the mesh names drawn as built-in shapes; any other name is a model file's.
bool isPrimitiveMesh(const std::string& mesh);

// World units a line of world text stands, so answers read on a glass pane from the camera.
inline constexpr float kTextLineHeight = 0.65f;

// True for the colours drawn striped: red clearly above green and blue.
bool isWarningRed(const Color& c);

// The model matrix of an object's drawn shape, and which shape. False when the object has no
// enabled renderer with a material (it is not drawn).
bool drawShape(const GameObject& object, Primitive& primitive, Mat4& model, Color& color);

// Items of every active object in scene order, opaque first, then see-through far to near
// from the camera at `eye` looking along `forward`.
std::vector<DrawItem> buildDrawList(const World& world, Vector3 eye, Vector3 forward);

}  // namespace bl
