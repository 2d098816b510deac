// Draws the laid-out screen widgets over the scene: flat rectangles in the widgets' colours
// and text rendered with SDL2_ttf. Texture assets carry only names and sizes, so images show
// their colour alone.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "runtime/desktop/ui_layout.h"

typedef struct _TTF_Font TTF_Font;

namespace bl {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class UiRenderer {
public:
    // Needs a current GL context; null with one line in `error` when the font or the shaders
    // cannot be loaded.
    static std::unique_ptr<UiRenderer> create(std::string& error, const std::string& fontPath = kDefaultFontPath);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void draw(const std::vector<UiElement>& elements, int width, int height);

private:
    struct TextTexture {
        unsigned id = 0;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    UiRenderer() = default;
    void rect(const UiRect& r, const Color& c, unsigned texture);
    const TextTexture* textTexture(const std::string& text);

    TTF_Font* font_ = nullptr;
    bool ttfStarted_ = false;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int rectLoc_ = -1, screenLoc_ = -1, colorLoc_ = -1, textureLoc_ = -1, useTextureLoc_ = -1;
    std::map<std::string, TextTexture> texts_;  // labels seen lately; dropped when unused
    std::uint64_t frame_ = 0;
};

}  // namespace bl
