// Draws the laid-out screen widgets over the scene: images with their pictures (or their
// colour alone when they have none), button faces with their word and icon, dialog panels with
// rounded corners over a dimmed screen, sliders, and text rendered with SDL2_ttf.
//
// Text is drawn as text_textures.h makes it, so labels always show.
#pragma once

#include <memory>
#include <string>

#include "runtime/render/gl/text_textures.h"
#include "runtime/ui/ui_dump.h"
#include "runtime/ui/ui_layout.h"

namespace bl {

class TextureCache;

class UiRenderer {
  public:
    // Needs a current GL context; null with one line in `error` when SDL_ttf or the shaders
    // cannot start. A font that cannot be opened falls back as above, with one log line.
    static std::unique_ptr<UiRenderer> create(std::string& error, TextureCache& textures,
                                              const std::string& fontPath = kDefaultFontPath);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // `notice`, when not empty, is a line drawn over everything near the bottom of the canvas.
    void draw(const std::vector<UiElement>& elements, int width, int height,
              const std::string& notice = {});
    // The font file text is drawn with; empty for the built-in bitmap font.
    const std::string& fontPath() const { return texts_->fontPath(); }
    // The labels the last draw left visible: a dialog's card, a screen of its own or a plain
    // opaque card (a popup's background) hides the labels drawn before it under it.
    const std::vector<DrawnLabel>& drawnLabels() const { return drawn_; }

  private:
    struct Quad {
        UiRect rect;
        Color color;
        unsigned texture = 0;
        float radius = 0.0f;  // rounded corners, pixels
        float u1 = 1.0f;      // share of the texture's width shown (fill amount)
        float angle = 0.0f;   // degrees counter-clockwise about the bottom centre
    };
    explicit UiRenderer(TextureCache& textures) : textures_(textures) {}
    void quad(const Quad& q);
    // A picture fitted inside `r` keeping its shape, centred.
    void fitted(const UiRect& r, const std::string& picture, const Color& tint);
    void text(const UiRect& r, const std::string& s, const Color& c, float heightShare);
    void buttonFace(const UiElement& e);
    // Forgets the labels drawn so far that `cover` hides.
    void covered(const UiRect& cover);

    TextureCache& textures_;
    std::unique_ptr<TextTextures> texts_;
    std::vector<DrawnLabel> drawn_;
    // One program a kind of quad (plain colour, picture, rounded): on the software renderer
    // a shader's unused branches still cost every pixel, and a full-screen flash is many.
    struct Program {
        unsigned id = 0;
        int rect = -1, screen = -1, color = -1, texture = -1, useTexture = -1;
        int radius = -1, u1 = -1, angle = -1;
    };
    enum { kPlain, kPicture, kRounded, kPrograms };
    Program programs_[kPrograms];
    int current_ = -1;
    unsigned vao_ = 0, vbo_ = 0;
};

}  // namespace bl
