// A hidden window with a GL context on Mesa's software rasteriser (SDL's offscreen driver,
// so no display is needed), sized like a small phone screen, with the window's view on it.
// Tests skip, saying why, only when no GL context can be made at all.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/rendering.h"
#include "runtime/core/world.h"
#include "runtime/desktop/desktop_view.h"
#include "runtime/desktop/desktop_window.h"
#include "runtime/render/gl/screenshot.h"

namespace bl::test {

// Leaves the GL driver mapped after SDL lets it go. Mesa's software driver keeps a few
// one-time allocations it never frees; unloaded, they would read as leaks at exit.
void keepGlDriverMapped();

inline Material makeMaterial(const char* name, Color c) {
    Material m;
    m.name = name;
    m.color = c;
    return m;
}

struct Rgba {
    int r, g, b, a;
};

class GlWindowTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 90;
    static constexpr int kHeight = 160;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.hidden = true;
        std::string error;
        window = DesktopWindow::open(o, error);
        if (!window) GTEST_SKIP() << "no GL context can be made here: " << error;
        keepGlDriverMapped();
        view = DesktopView::create(error);
        ASSERT_TRUE(view) << error;
        savedWidth = Screen::width();
        savedHeight = Screen::height();
        Screen::setSize(window->drawableWidth(), window->drawableHeight());
        RenderSettings::setSkybox(&sky);
    }
    void TearDown() override {
        RenderSettings::setSkybox(nullptr);
        if (window) Screen::setSize(savedWidth, savedHeight);
    }

    // Renders the world as a frame would and returns the picture, rows bottom-up.
    void draw() {
        view->drawNow();
        pixels = readPixels(Screen::width(), Screen::height());
    }
    Rgba at(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(Screen::width()) +
             static_cast<std::size_t>(x)) *
            4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    static int byte(float c) { return static_cast<int>(c * 255.0f + 0.5f); }

    Camera& addCamera(Vector3 position = {0, 0, 0}) {
        GameObject& g = world.createObject("Main Camera");
        g.tag = "MainCamera";
        g.transform().setPosition(position);
        return g.addComponent<Camera>();
    }

    Material sky = makeMaterial("Sky", Color(0.2f, 0.4f, 0.8f));
    World world;
    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<DesktopView> view;
    std::vector<std::uint8_t> pixels;
    int savedWidth = 0, savedHeight = 0;
};

}  // namespace bl::test
