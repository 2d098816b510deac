// Button presses a run makes for a player at given game times (`--click PATH@SECONDS` on `sim`
// and `play`): read from the command line, handed out in time order as the clock reaches them,
// and pressed on the button at that object path.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

class World;

// A button press the run makes for a player: the button's object path from its root
// ("Canvas/Home_Screen/Play_Button") and the game time at which it is pressed.
struct SimClick {
    std::string path;
    double at = 0.0;
};

// "PATH@SECONDS"; false with `error` set (one line) when the text is not of that form.
bool parseSimClick(std::string_view text, SimClick& out, std::string& error);

// The clicks of a run by time; two at the same time keep the order they were given in.
class ClickQueue {
  public:
    explicit ClickQueue(std::vector<SimClick> clicks);
    // The next click the clock has reached after a frame of `step` seconds that ends at `now`,
    // or null. Within half a frame counts as reached, so a click at 2 s lands after the frame
    // that ends at 2 s.
    const SimClick* nextDue(double now, double step);

  private:
    std::vector<SimClick> clicks_;
    std::size_t next_ = 0;
};

// Presses the active, interactable button whose object sits at `path`; false when there is
// none there.
bool clickButtonAt(World& world, const std::string& path);

}  // namespace bl
