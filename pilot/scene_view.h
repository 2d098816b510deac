// What the autopilot can see of a scene: the looks of things on the track (glass panes with
// their answers, spikes, red and green obstacle parts, target boards, finish gates with their
// values, the aim marker at the end of the predicted shot), the runner it steers, the question
// on screen and the buttons of the screens. Things are recognised by their look (material) and
// labels by their text, as a player does; no game behaviour is read. Built once per scene, so
// a frame only reads a few transforms and labels.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/rendering.h"
#include "platform/trajectory.h"
#include "platform/ui.h"

namespace bl {

class World;

class SceneView {
  public:
    struct Pane {
        Ref<TextMesh> label;  // gone once the runner has broken the pane
        float z = 0.0f;
    };
    struct Gate {
        Ref<Renderer> look;
        Ref<TextMesh> label;
        float z = 0.0f;
    };
    struct Spot {  // something to keep out of: spikes, smashers, falling balls
        Ref<Transform> at;
        bool deadly = false;  // ends the level at once, rather than costing time
    };
    struct Pickup {  // a brain-power pickup, by its look: green gives, red takes
        Ref<Transform> at;
        bool gives = false;
    };
    struct ButtonSpot {
        std::string name;
        std::string path;
        Ref<Button> button;
    };

    // Looks the scene over afresh. The track is read from what is on show now (levels not
    // being played stand hidden in the scene); buttons are kept whether shown or not.
    void scan(World& world);
    bool scanned() const { return scanned_; }
    // Whether this view still shows the scene that is running (its first object is alive).
    bool current() const { return scanned_ && static_cast<bool>(anchor_); }

    Ref<Transform> runner;  // the runner carrying the player's colours
    Ref<Text> question;
    std::vector<Pane> panes;  // by z
    std::vector<Gate> gates;  // by z
    std::vector<Spot> spots;
    std::vector<Pickup> pickups;
    Ref<Text> brain;  // the brain power as the screen shows it
    struct Part {     // a red or green obstacle part, where it stood when the view was made
        Ref<Renderer> look;
        Vector3 at;
    };
    struct Target {
        Ref<Transform> board;
        Vector3 at;
        Vector3 size;  // the board as drawn: its scale
        // The obstacle parts standing beside it (within 4 along the track, 2 across), the
        // ones a hit on it flips: into `obstacleParts`, by z.
        std::vector<std::size_t> beside;
    };
    std::vector<Part> obstacleParts;  // by z
    std::vector<Target> targets;      // by z
    Ref<Transform> aimMarker;
    Ref<TrajectoryPredictor> aimLine;  // what places the marker
    std::vector<ButtonSpot> buttons;   // every button of the scene, in scene order

    // The button of that object name, when it is on screen and can be pressed.
    const ButtonSpot* pressable(std::string_view name) const;

    static bool isRed(const Renderer& r);
    static bool isGreen(const Renderer& r);
    static bool isTakenGate(const Renderer& r);

  private:
    bool scanned_ = false;
    Ref<GameObject> anchor_;
    std::multimap<std::string, std::size_t, std::less<>> byName_;  // into `buttons`, scene order
    // The few names asked after every frame, each with its buttons from byName_: a look-up
    // then compares a name or two instead of walking the tree.
    struct AskedName {
        std::string name;
        std::vector<std::size_t> buttons;  // into `buttons`, scene order
    };
    mutable std::vector<AskedName> askedNames_;
};

// "Canvas/LevelPanel/Level_Text": an object's path from its root.
std::string pathOf(const Transform& t);

}  // namespace bl
