// `brainlane play`: the game in a desktop window (SDL2 + OpenGL), with the mouse or a touch as
// the pointer, Escape as the back key and sound through SDL2_mixer. Kept apart from main so
// tests can run it for a few frames against their own asset folders.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/scripted_clicks.h"
#include "pilot/autopilot.h"

namespace bl {

struct PlayOptions {
    std::optional<std::string> dataDir;
    std::string assetDir;
    int width = 540;
    int height = 960;
    long frames = 0;  // quit after this many frames; 0 runs until the window is closed
    std::optional<std::string> screenshot;  // PNG of the last frame, written on the way out
    std::uint64_t seed = 1;
    bool fixedStep = false;                  // every frame advances the game by exactly 1/60 s
    int fps = 60;                            // frame cap without vsync; 0: no cap
    std::optional<AutopilotKind> autopilot;  // who plays instead of the mouse and keys
    std::vector<SimClick> clicks;  // pressed after the first frame that reaches their game time
    bool hidden = false;           // no visible window (tests)
    // Scene loads, the end line and the game's log lines on the terminal, and the display and
    // sound libraries' own messages left alone; without it a normal run prints nothing.
    bool verbose = false;
    std::optional<std::string> uiDump;  // the labels of the last frame as JSON (see ui_dump.h)
    // Pictures and label dumps of frames along the way (frame counted from 1), so one run can
    // show several moments.
    struct FrameFile {
        long frame = 0;
        std::string file;
    };
    std::vector<FrameFile> screenshotsAt;
    std::vector<FrameFile> uiDumpsAt;
};

// "N:FILE" with N a frame from 1; false with one line in `error` naming the text. Inline: the
// headless command reads the options too, without linking the window.
inline bool parseFrameFile(const std::string& text, PlayOptions::FrameFile& out,
                           std::string& error) {
    const std::size_t colon = text.find(':');
    long frame = 0;
    const char* begin = text.data();
    const char* end = begin + (colon == std::string::npos ? 0 : colon);
    const auto [at, ec] = std::from_chars(begin, end, frame);
    if (colon == std::string::npos || ec != std::errc{} || at != end || frame < 1 ||
        colon + 1 >= text.size()) {
        error = "\"" + text + "\": expected FRAME:FILE with FRAME a whole number from 1";
        return false;
    }
    out.frame = frame;
    out.file = text.substr(colon + 1);
    return true;
}

// 0 when the run ended (frames done, window closed or the game quit); 1 with one line on
// `err` when the options, the data folder, the store, the assets, the first scene or the
// screenshot were refused, or when a click found no active, interactable button. Without a
// display (SDL would draw offscreen unasked, or cannot start video) or without OpenGL 3.3, one
// line says so and the headless demo of one level runs instead (its status is returned).
int runPlay(const PlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace bl
