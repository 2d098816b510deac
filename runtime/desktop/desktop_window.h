// The desktop window: SDL2 video, one window and its OpenGL 3.3 core context (entry points
// through libepoxy). Without a display, set SDL_VIDEODRIVER=offscreen: SDL then makes the same
// context on Mesa's software rasteriser and nothing appears on screen.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace bl {

struct WindowOptions {
    std::string title = "Brainlane";
    int width = 540;
    int height = 960;
    bool hidden = false;  // tests draw into a window nobody sees
};

class DesktopWindow {
  public:
    // Null with one line in `error` when SDL, the window or the GL context cannot be made.
    static std::unique_ptr<DesktopWindow> open(const WindowOptions& options, std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    // The size in pixels GL draws to (it differs from the window size on high-density screens).
    int drawableWidth() const;
    int drawableHeight() const;
    int windowWidth() const;
    int windowHeight() const;
    // Shows the frame drawn since the last call. Returns once the GL has finished the frame
    // before it, so at most one frame's work is ever queued.
    void present();
    // True when presenting waits for the display's refresh, which then paces the frames.
    bool vsync() const { return vsync_; }
    // True on SDL's offscreen or dummy driver: nothing reaches a screen.
    bool offscreen() const { return offscreen_; }

  private:
    DesktopWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool sdlStarted_ = false;
    bool vsync_ = false;
    bool offscreen_ = false;
    void* pending_ = nullptr;  // GLsync of the last presented frame
    static constexpr unsigned long long kFrameWaitNanoseconds = 1'000'000'000ULL;
};

}  // namespace bl
