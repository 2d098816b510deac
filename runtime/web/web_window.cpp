// The desktop window's interface on the page's canvas: SDL2 makes a WebGL 2 (GLES 3.0)
// context there. The browser paces frames itself (one per animation frame) and WebGL allows no
// waiting on a fence, so presenting only hands the frame over.
#include <GLES3/gl3.h>
#include <SDL.h>

#include "runtime/desktop/desktop_window.h"

namespace bl {

std::unique_ptr<DesktopWindow> DesktopWindow::open(const WindowOptions& options,
                                                   std::string& error) {
    if (options.width <= 0 || options.height <= 0) {
        error = "window: size must be positive (got " + std::to_string(options.width) + " x " +
                std::to_string(options.height) + ")";
        return nullptr;
    }
    std::unique_ptr<DesktopWindow> w(new DesktopWindow());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("window: SDL video did not start: ") + SDL_GetError();
        return nullptr;
    }
    w->sdlStarted_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // No alpha in the canvas: the page would otherwise show through wherever blending left the
    // framebuffer's alpha below one, darkening every see-through pane.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    const Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!w->window_) {
        error = std::string("window: SDL could not use the page's canvas: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("window: no WebGL 2 context: ") + SDL_GetError();
        return nullptr;
    }
    w->vsync_ = true;  // requestAnimationFrame
    return w;
}

DesktopWindow::~DesktopWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int DesktopWindow::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int DesktopWindow::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

int DesktopWindow::windowWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int DesktopWindow::windowHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void DesktopWindow::present() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace bl
