#include "runtime/desktop/desktop_window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <cstring>
#include <string_view>

namespace bl {

namespace {

// The GL driver (Mesa's `*_dri.so`) stays loaded until the process ends. SDL unloads it when
// the video subsystem quits, and with it goes the driver's own record of what it allocated:
// a leak checker at exit then finds the driver's blocks pointed to by nothing and blames them
// on no library at all, so no suppression can name them. Kept loaded, they stay the driver's.
void keepGlDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.ends_with("_dri.so"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::open(const WindowOptions& options,
                                                   std::string& error) {
    if (options.width <= 0 || options.height <= 0) {
        error = "window: size must be positive (got " + std::to_string(options.width) + " x " +
                std::to_string(options.height) + ")";
        return nullptr;
    }
    std::unique_ptr<DesktopWindow> w(new DesktopWindow());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("window: SDL video did not start: ") + SDL_GetError() +
                " (without a display, set SDL_VIDEODRIVER=offscreen)";
        return nullptr;
    }
    w->sdlStarted_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!w->window_) {
        error = std::string("window: SDL could not make a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("window: no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    keepGlDriverLoaded();
    if (epoxy_gl_version() < 33) {
        error = "window: OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10) +
                " is older than the 3.3 the renderer needs";
        return nullptr;
    }
    // Vsync where the driver has it. SDL's offscreen and dummy drivers accept the setting but
    // their swap waits for nothing, so they are paced by the frame cap instead.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool drawsToScreen =
        driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    w->offscreen_ = !drawsToScreen;
    w->vsync_ = drawsToScreen && SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
    return w;
}

DesktopWindow::~DesktopWindow() {
    if (pending_) glDeleteSync(static_cast<GLsync>(pending_));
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
    // A swap need not hand the frame to the rasteriser (an offscreen surface's swap does
    // nothing), and a driver keeps every unexecuted frame's commands and buffers alive. Waiting
    // for the frame before this one bounds that to one frame in flight, whatever the driver.
    if (pending_) {
        glClientWaitSync(static_cast<GLsync>(pending_), GL_SYNC_FLUSH_COMMANDS_BIT,
                         kFrameWaitNanoseconds);
        glDeleteSync(static_cast<GLsync>(pending_));
    }
    pending_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
}

}  // namespace bl
