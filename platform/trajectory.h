// Flight prediction for a thrown or fired projectile: steps it under gravity and drag, stops at
// the first solid collider it would meet, and shows the predicted path as a line with a marker
// at its end. Headless runs keep the line as data, so tests read what a player would see.
#pragma once

#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace bl {

// The drawn path. It is shown until `shownUntil` on the unscaled clock, so a line that is not
// redrawn disappears by itself.
struct PredictedLine {
    std::vector<Vector3> points;
    float width = 0.0f;
    Material* material = nullptr;
    float textureTilingMult = 1.0f;
    float shownUntil = -1.0f;  // unscaled seconds
};

class TrajectoryPredictor final : public Behaviour {
  public:
    BL_TYPE(TrajectoryPredictor)
    // How finely the flight is stepped, in (0, 1): each iteration advances the projectile by
    // (1 - accuracy) x 10 seconds, so 0.998 steps at the physics step of 0.02 s.
    float accuracy = 0.985f;
    int iterationLimit = 150;
    float lineWidth = 0.1f;
    Material* lineMaterial = nullptr;
    float textureTilingMult = 1.0f;
    int raycastMask = Physics::DefaultRaycastLayers;
    Ref<GameObject> endPointMarker;
    // Per prediction: whether to draw, and for how long the drawn line stays.
    bool drawDebugOnPrediction = false;
    float debugLineDuration = 0.0f;
    // Whether something looks at the drawn path and its marker all the time: a window does.
    // Unwatched (the simulator, whose player looks only when it may shoot), the path is cast
    // when it is first read: its hit or points, or settle() before a look at the marker. The
    // marker is shown or hidden at once; its place waits for the read.
    bool watched = true;

    // Steps from `start` with `velocity`; keeps the first hit (if any) and the path. Draws the
    // line and shows the marker when drawing is on; otherwise hides both. The physics world is
    // brought up to date here whether or not the path is cast now; a later read casts against
    // the world as it then stands without bringing it up to date, so the world's own steps
    // are the same whoever reads and when.
    void Predict3D(Vector3 start, Vector3 velocity, Vector3 gravity, float linearDrag = 0.0f);

    bool hitSomething() const { return settled().hitSomething_; }
    const RaycastHit& hitInfo3D() const { return settled().hit_; }
    // Every predicted point of the last prediction, the start first, the hit point last.
    const std::vector<Vector3>& predictionPoints() const { return settled().points_; }
    const PredictedLine& line() const { return settled().line_; }
    // The line is on screen now: drawn and not yet expired.
    bool lineVisible() const;
    // Casts a path that is still waiting to be read, and places the marker at its end.
    void settle() { settled(); }
    // An axis-aligned box in world space.
    struct Box {
        Vector3 lo, hi;
    };
    // Whether the last prediction's path, as it would fly with nothing in its way, comes
    // within `slack` of any of `boxes`. Worked out from the flight alone, without a cast:
    // when the answer is no, neither the drawn path nor its marker can be inside a box, so a
    // reader that cares only about those boxes can leave the path uncast. A path already
    // cast answers yes, as reading it then costs nothing. Boxes given by their near end in z
    // (`lo.z`) are answered sooner.
    bool pathMayMeet(const Box* boxes, int count, float slack) const;

  private:
    struct Request {
        Vector3 start, velocity, gravity;
        float linearDrag = 0.0f;
        bool draw = false;
    };
    // Casts the requested path if it has not been cast yet.
    const TrajectoryPredictor& settled() const;
    void castPath(bool sync);

    Request request_;
    bool pending_ = false;
    std::vector<Vector3> points_;
    RaycastHit hit_;
    bool hitSomething_ = false;
    PredictedLine line_;
};

}  // namespace bl
