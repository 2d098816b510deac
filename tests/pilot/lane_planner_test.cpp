// The skilled autopilot heads for the pane that shows the answer as the labels read now: a
// question or a pane whose text changes between looks is followed, not remembered.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/common/vocabulary.h"
#include "pilot/autopilot.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "runtime/core/world.h"

namespace bl {
namespace {

struct Track {
    World world;
    Material glass;
    GameObject* runner = nullptr;
    Text* question = nullptr;
    std::vector<TextMesh*> panes;  // lanes -1, 0, 1

    Track() {
        glass.name = std::string(looks::Glass);
        runner = &world.createObject("Runner");
        runner->tag = std::string(tags::Player);
        question = &world.createObject(labels::Question).addComponent<Text>();
        for (int lane = -1; lane <= 1; ++lane) {
            GameObject& pane = world.createObject("Pane");
            pane.transform().setPosition({static_cast<float>(lane), 1.0f, 14.0f});
            pane.addComponent<MeshRenderer>().setMaterial(&glass);
            GameObject& label = world.createObject("Label", &pane.transform());
            panes.push_back(&label.addComponent<TextMesh>());
        }
    }
};

// Runs the runner forward a few frames at a time, moving it to each lane it is swiped to, and
// gives the lane it ends in.
int laneAfter(Track& t, Autopilot& pilot, float& z, int lane, int frames) {
    std::vector<PlayerAction> out;
    for (int f = 0; f < frames; ++f) {
        z += 0.02f;
        t.runner->transform().setPosition({static_cast<float>(lane), 0.0f, z});
        out.clear();
        pilot.decide(t.world, out);
        for (std::size_t i = 0; i + 2 < out.size(); ++i)
            if (out[i].event.kind == InputEventKind::PointerDown &&
                out[i + 2].event.kind == InputEventKind::PointerUp) {
                // A swipe sends the runner all the way to that side.
                lane = out[i + 2].event.position.x > out[i].event.position.x ? 1 : -1;
            }
    }
    return lane;
}

TEST(LanePlanner, FollowsTheAnswerAsTheLabelsReadNow) {
    struct Step {
        const char* question;
        const char* left;
        const char* centre;
        const char* right;
        int lane;  // where the runner should end up
    };
    const Step steps[] = {
        {"2 + 3 = ?", "5", "7", "9", -1},
        {"2 + 3 = ?", "7", "9", "5", 1},   // the panes change, the question stays
        {"3 + 4 = ?", "7", "9", "5", -1},  // the question changes, the panes stay
        {"1 + 4 = ?", "9", "7", "5", 1},   // both change
    };
    Track t;
    Autopilot pilot(AutopilotSettings{});
    float z = 0.0f;
    int lane = 0;
    for (const Step& s : steps) {
        t.question->text = s.question;
        t.panes[0]->text = s.left;
        t.panes[1]->text = s.centre;
        t.panes[2]->text = s.right;
        lane = laneAfter(t, pilot, z, lane, 120);
        EXPECT_EQ(lane, s.lane) << s.question << " with " << s.left << " " << s.centre << " "
                                << s.right;
    }
}

}  // namespace
}  // namespace bl
