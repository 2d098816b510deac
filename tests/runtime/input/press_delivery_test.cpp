// Presses over colliders: the object under the press hears Down, then Drag in each later held
// frame, then Up, through a picker that stands in for the physics raycast.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/camera.h"
#include "platform/core/scene.h"
#include "platform/input.h"
#include "runtime/core/world.h"
#include "runtime/input/input_system.h"
#include "runtime/input/scripted/scripted_input.h"

namespace bl {
namespace {

using Lines = std::vector<std::string>;

// Spheres instead of colliders: the nearest one the ray meets in front of its origin.
class SpherePicker final : public PointerPicker {
  public:
    // Raw pointers paired with radii. The centre is read from the object's transform at each pick,
    // so an object that is about to be destroyed has to leave this list before the next pick.
    std::vector<std::pair<GameObject*, float>> spheres;
    int asked = 0;
    float lastMaxDistance = 0;
    GameObject* pick(const Ray& ray, float maxDistance) override {
        ++asked;
        lastMaxDistance = maxDistance;
        GameObject* best = nullptr;
        float bestAlong = INFINITY;
        // The projection onto the ray gives the distance to the point nearest the centre, and what
        // is left over is the sideways miss. This holds for a ray direction of unit length. A
        // centre 10 along the ray and 0.3 beside it is hit at radius 0.5, but not at 0.2.
        for (auto [object, radius] : spheres) {
            const Vector3 toCentre = object->transform().position() - ray.origin;
            const float along = Vector3::Dot(toCentre, ray.direction);
            const float miss = (toCentre - ray.direction * along).magnitude();
            // Reach is measured to the centre, not to the sphere's surface. The strict comparison
            // on bestAlong keeps the earlier entry when two centres are equally far.
            if (along > 0 && along <= maxDistance && miss <= radius && along < bestAlong) {
                best = object;
                bestAlong = along;
            }
        }
        return best;
    }
};

// Writes one line per message into a log shared by all listeners, so the order between objects
// shows as well as the order within one.
class PressListener : public Behaviour {
  public:
    // Static because addComponent creates the listeners without arguments. It must be set before
    // the first message, as note() uses it unchecked.
    static inline Lines* log = nullptr;
    void OnMouseDown() override { note("Down"); }
    // Rounds instead of truncating, so an axis of 2.9999 still prints as 30 and not 29.
    void OnMouseDrag() override {
        // Back to whole pixels, as the pointer axis is a tenth of them.
        note("Drag " +
             std::to_string(static_cast<int>(std::lround(Input::GetAxis("Mouse X") * 10.0f))));
    }
    void OnMouseUp() override { note("Up"); }

  private:
    // The line starts with the world's frame number, as in "2 A.Down", which lets a test check
    // when a message came and not only that it came.
    void note(const std::string& what) {
        log->push_back(std::to_string(gameObject().world().frameCount()) + " " + gameObject().name +
                       "." + what);
    }
};

// Builds a world with one camera and two targets, driven by scripted events. Tests queue events
// first and then call frames(), since each world step takes one sample from the script.
struct PressWorld : ::testing::Test {
    Lines log;
    World world;
    ScriptedInput script;
    SpherePicker picker;
    InputSystem input;
    Camera* camera = nullptr;
    GameObject* a = nullptr;
    GameObject* b = nullptr;

    PressWorld() {
        PressListener::log = &log;
        input.setBackend(&script);
        input.setPicker(&picker);
        world.addSystem(&input);
        GameObject& cam = world.createObject("camera");
        // The input system finds its camera by this tag; a test below takes the tag away and the
        // presses stop.
        cam.tag = "MainCamera";
        cam.transform().setPosition({0, 0, -10});
        camera = &cam.addComponent<Camera>();
        a = &target("A", {0, 0, 0});
        b = &target("B", {2, 0, 0});
        // This uses up frame 1, so the first event a test queues arrives in frame 2.
        world.step(0.02f);  // listeners start
    }
    ~PressWorld() override {
        // Members are destroyed in reverse order, so input goes before world. Taking it out here
        // keeps the world from holding a system that no longer exists.
        world.removeSystem(&input);
        PressListener::log = nullptr;
    }
    // Radius 0.5 with centres two units apart leaves a gap between A and B, so one press cannot
    // meet both.
    GameObject& target(const char* name, Vector3 at) {
        GameObject& g = world.createObject(name);
        g.transform().setPosition(at);
        g.addComponent<PressListener>();
        picker.spheres.emplace_back(&g, 0.5f);
        return g;
    }
    Vector2 pixelOf(const GameObject& g) const {
        const Vector3 p = camera->WorldToScreenPoint(g.transform().position());
        return {p.x, p.y};
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(0.02f);
    }
};

TEST_F(PressWorld, DownThenDragEachHeldFrameThenUpGoToThePressedObjectOnly) {
    const Vector2 from = pixelOf(*a);
    // Three steps of 30 px to the right: the last ends far off A, over B and beyond.
    script.drag(from, from + Vector2{90, 0}, 3);
    // These are frames 2 to 6. The third move shares its sample with the release, so frame 5 logs
    // an Up and no third Drag.
    frames(5);
    EXPECT_EQ(log, (Lines{"2 A.Down", "3 A.Drag 30", "4 A.Drag 30", "5 A.Up"}));
    EXPECT_EQ(picker.asked, 1) << "the target is chosen once, at the press";
    EXPECT_FLOAT_EQ(picker.lastMaxDistance, camera->farClipPlane - camera->nearClipPlane);
    EXPECT_EQ(input.pressTarget(), nullptr);
}

TEST_F(PressWorld, PressesPickWhatLiesUnderThem) {
    struct Case {
        const char* what;
        Vector2 pixel;
        Lines expected;
    };
    const Case cases[] = {
        {"over A", pixelOf(*a), {"A.Down", "A.Up"}},
        {"over B", pixelOf(*b), {"B.Down", "B.Up"}},
        {"empty sky", {540, 1900}, {}},
    };
    for (const auto& c : cases) {
        log.clear();
        // Press in one sample and release in the next, so two frames finish the case with no Drag
        // between them.
        script.hold(c.pixel, 1);
        frames(2);
        // Cuts the frame number, turning "2 A.Down" into "A.Down", because the cases share one
        // world and each runs in later frames than the last.
        for (auto& line : log) line = line.substr(line.find(' ') + 1);
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

TEST_F(PressWorld, PressesInsideOneSampleKeepTheirOrder) {
    script.tap(pixelOf(*a));
    frames(1);
    EXPECT_EQ(log, (Lines{"2 A.Down", "2 A.Up"}));

    log.clear();
    script.pointerDown(pixelOf(*a));
    // Offsets count samples from the next one: 0 is frame 3, 1 is frame 4 and 2 is frame 5. The
    // release of A and the press on B share frame 4 and must keep their queue order.
    script.queue(InputEvent::pointerUp(pixelOf(*a)), 1);
    script.queue(InputEvent::pointerDown(pixelOf(*b)), 1);
    script.queue(InputEvent::pointerUp(pixelOf(*b)), 2);
    frames(3);
    EXPECT_EQ(log, (Lines{"3 A.Down", "4 A.Up", "4 B.Down", "5 B.Up"}));
}

TEST_F(PressWorld, NothingIsDeliveredWithoutCameraPickerReachOrPrimaryButton) {
    script.queue(InputEvent::pointerDown(pixelOf(*a), 1));
    script.queue(InputEvent::pointerUp(pixelOf(*a), 1), 1);
    frames(2);
    EXPECT_TRUE(log.empty()) << "the right button does not press objects";

    // From here each block takes away one condition and puts it back before the next, so that each
    // silence has a single cause.
    camera->gameObject().tag = "Untagged";
    script.hold(pixelOf(*a), 1);
    frames(2);
    EXPECT_TRUE(log.empty()) << "no main camera";
    camera->gameObject().tag = "MainCamera";

    camera->farClipPlane = 5.0f;  // A stands 10 units away
    script.hold(pixelOf(*a), 1);
    frames(2);
    EXPECT_TRUE(log.empty()) << "beyond the camera's view depth";
    camera->farClipPlane = 1000.0f;

    input.setPicker(nullptr);
    script.hold(pixelOf(*a), 1);
    frames(2);
    EXPECT_TRUE(log.empty()) << "no picker";
}

TEST_F(PressWorld, DisabledAndDestroyedTargetsHearNothingMore) {
    a->getComponent<PressListener>()->setEnabled(false);
    script.hold(pixelOf(*a), 1);
    frames(2);
    EXPECT_TRUE(log.empty());
    // Enabled again only after the release, so this first press is already over and cannot reach
    // the listener late.
    a->getComponent<PressListener>()->setEnabled(true);

    script.hold(pixelOf(*a), 3);  // released in frame 7
    frames(2);
    EXPECT_EQ(log, (Lines{"4 A.Down", "5 A.Drag 0"}));
    // A was added first, so its entry is the front one. The held press keeps its target without
    // asking the picker again.
    picker.spheres.erase(picker.spheres.begin());
    Destroy(*a);  // goes at the end of the next frame, which still hears its drag
    // Frames 6 to 8 cover the scripted release in frame 7, which must log nothing.
    frames(3);
    EXPECT_EQ(log, (Lines{"4 A.Down", "5 A.Drag 0", "6 A.Drag 0"}))
        << "a destroyed target gets no more drags nor the release";
    EXPECT_EQ(input.pressTarget(), nullptr);
}

}  // namespace
}  // namespace bl
