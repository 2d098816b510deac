/*
 * Draws the laid-out widgets as tinted rectangles with one shader program, in list order, so later
 * elements cover earlier ones. create() starts SDL_ttf, chooses a font, compiles the program and
 * uploads a unit square; draw() binds these and sets the screen size. Pictures, words and button
 * faces all end in quad(), which relies on that binding and so works only inside draw(). Pictures
 * come from the shared texture cache, while words are rasterised in white, kept in texts_ and
 * tinted when drawn. The same GL context has to be current from creation to destruction.
 */
#include "runtime/desktop/ui_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>
#include <stb/stb_easy_font.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/core/time.h"
#include "runtime/desktop/gl_program.h"
#include "runtime/desktop/texture_cache.h"

namespace bl {

namespace {

// Words are rasterised once at this size and scaled to their rectangle by the GPU, so one texture
// serves any widget size.
constexpr int kFontPixels = 48;
constexpr float kTextHeightShare = 0.7f;
constexpr float kLabelHeightShare = 0.5f;
constexpr int kBitmapScale = 4;  // the built-in font is drawn this many times its 12 px size

// Fonts tried after the one asked for, all from common Debian font packages.
const char* const kFallbackFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf",
};

// The face of an untinted button, and the text on faces.
const Color kButtonFace{0.16f, 0.47f, 0.96f, 1.0f};
const Color kPrimaryFace{0.18f, 0.78f, 0.35f, 1.0f};
const Color kPanelCard{0.13f, 0.19f, 0.36f, 0.97f};
const Color kScrim{0.02f, 0.03f, 0.08f, 0.55f};
const Color kScreenBackdrop{0.08f, 0.11f, 0.22f, 1.0f};
const Color kSwitchRow{0.22f, 0.29f, 0.50f, 1.0f};

// Stretches the unit square over uRect in pixels, then maps 0..uScreen to GL's -1..1: x = 270 on a
// screen 540 wide becomes 0. The v coordinate is flipped because image rows are stored top first
// while the pixel origin is at the bottom.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
uniform vec4 uRect;
uniform vec2 uScreen;
uniform float uU1;
out vec2 vUv;
out vec2 vLocal;
void main() {
    vec2 p = uRect.xy + aCorner * uRect.zw;
    vUv = vec2(aCorner.x * uU1, 1.0 - aCorner.y);
    vLocal = aCorner * uRect.zw;
    gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// For a rounded quad, d is the distance in pixels from the rounded outline, negative inside. Alpha
// runs from full at d = -0.5 through half at 0 to none at 0.5, which smooths the edge over one
// pixel. A radius of 0 skips this and leaves square corners.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec2 vLocal;
uniform vec4 uRect;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uUseTexture;
uniform float uRadius;
out vec4 fragColor;
void main() {
    vec4 c = uColor;
    if (uUseTexture != 0) c *= texture(uTexture, vUv);
    if (uRadius > 0.0) {
        vec2 halfSize = uRect.zw * 0.5;
        vec2 q = abs(vLocal - halfSize) - (halfSize - vec2(uRadius));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = c;
}
)";

// White stands for "no tint chosen", which lets the default faces and cards replace it; the margin
// allows for rounding in the colour.
bool isWhite(const Color& c) { return c.r > 0.99f && c.g > 0.99f && c.b > 0.99f; }

bool isSwitchPicture(const std::string& p) { return p.rfind("Switch_", 0) == 0; }

// Checks only that the file exists, so opening it can still fail later. The error_code overload
// makes an unreadable path count as absent instead of throwing, and an empty result means that no
// candidate was found.
std::string firstOpenableFont(const std::string& wanted) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(wanted, ec)) return wanted;
    for (const char* f : kFallbackFonts)
        if (std::filesystem::is_regular_file(f, ec)) return f;
    return {};
}

// Text in the built-in 12 px bitmap font, white on clear, as RGBA rows top first.
std::vector<std::uint8_t> bitmapText(const std::string& text, int& w, int& h) {
    std::string s = text;
    // Each quad takes 64 bytes, four vertices of 16 bytes, and a character needs several quads.
    // The extra 64 keep the buffer from being empty.
    std::vector<char> quads(static_cast<std::size_t>(s.size()) * 270 + 64);
    const int n = stb_easy_font_print(0, 0, s.data(), nullptr, quads.data(), static_cast<int>(quads.size()));
    // Two spare font pixels are added before scaling: a text 50 wide gives a texture of 52 * 4 =
    // 208 by 48.
    w = (stb_easy_font_width(s.data()) + 2) * kBitmapScale;
    h = 12 * kBitmapScale;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    for (int q = 0; q < n; ++q) {
        const float* v0 = reinterpret_cast<const float*>(quads.data() + q * 64);
        // The third vertex, 32 bytes in, is the corner opposite the first, so these two alone
        // describe the rectangle to fill.
        const float* v2 = reinterpret_cast<const float*>(quads.data() + q * 64 + 32);
        const int x0 = static_cast<int>(v0[0]) * kBitmapScale, y0 = static_cast<int>(v0[1]) * kBitmapScale;
        const int x1 = static_cast<int>(v2[0]) * kBitmapScale, y1 = static_cast<int>(v2[1]) * kBitmapScale;
        // Clamped to the bitmap, since a quad reaching past its edge would otherwise write outside
        // px.
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
                std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
                p[0] = p[1] = p[2] = p[3] = 255;
            }
    }
    return px;
}

}  // namespace

std::unique_ptr<UiRenderer> UiRenderer::create(std::string& error, TextureCache& textures,
                                               const std::string& fontPath) {
    // Owned from the start, so each early return below runs the destructor, which frees just the
    // parts made so far.
    std::unique_ptr<UiRenderer> r(new UiRenderer(textures));
    if (TTF_Init() != 0) {
        error = std::string("ui renderer: SDL_ttf did not start: ") + TTF_GetError();
        return nullptr;
    }
    r->ttfStarted_ = true;
    const std::string chosen = firstOpenableFont(fontPath);
    if (!chosen.empty()) r->font_ = TTF_OpenFont(chosen.c_str(), kFontPixels);
    // A missing font is not an error: font_ stays null, and textTexture then uses the built-in
    // bitmap font.
    if (r->font_) {
        r->fontPath_ = chosen;
        if (chosen != fontPath) Debug::Log("ui: " + fontPath + ": cannot open the font; using " + chosen);
    } else {
        Debug::Log("ui: " + fontPath + ": cannot open the font (" + TTF_GetError() +
                   "); using the built-in bitmap font");
    }
    std::string why;
    r->program_ = compileProgram(kVertex, kFragment, why);
    if (!r->program_) {
        error = "ui renderer: " + why;
        return nullptr;
    }
    r->rectLoc_ = glGetUniformLocation(r->program_, "uRect");
    r->screenLoc_ = glGetUniformLocation(r->program_, "uScreen");
    r->colorLoc_ = glGetUniformLocation(r->program_, "uColor");
    r->textureLoc_ = glGetUniformLocation(r->program_, "uTexture");
    r->useTextureLoc_ = glGetUniformLocation(r->program_, "uUseTexture");
    r->radiusLoc_ = glGetUniformLocation(r->program_, "uRadius");
    r->uvLoc_ = glGetUniformLocation(r->program_, "uU1");
    // Two triangles that cover the unit square; the six vertices match the count drawn in quad().
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &r->vao_);
    glGenBuffers(1, &r->vbo_);
    glBindVertexArray(r->vao_);
    glBindBuffer(GL_ARRAY_BUFFER, r->vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return r;
}

UiRenderer::~UiRenderer() {
    for (auto& [text, t] : texts_) glDeleteTextures(1, &t.id);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
    // The font has to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    if (font_) TTF_CloseFont(font_);
    if (ttfStarted_) TTF_Quit();
}

// Looks the text up by its exact characters and stamps the entry with the current frame, which
// keeps it from being dropped at the end of draw(). When rendering fails it returns null and
// stores nothing, so the next frame tries again.
const UiRenderer::TextTexture* UiRenderer::textTexture(const std::string& text) {
    if (auto it = texts_.find(text); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TextTexture t;
    t.lastUsed = frame_;
    std::vector<std::uint8_t> bitmap;
    SDL_Surface* rgba = nullptr;
    if (font_) {
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) return nullptr;
        // Bytes in R, G, B, A order, as GL_RGBA reads them.
        rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(rendered);
        if (!rgba) return nullptr;
        t.width = rgba->w;
        t.height = rgba->h;
    } else {
        bitmap = bitmapText(text, t.width, t.height);
    }
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // SDL may pad its rows, so GL is told the real row length in pixels: the pitch in bytes over 4
    // bytes a pixel. It is set back to 0 after the upload, or later uploads would be read with
    // this width.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba ? rgba->pitch / 4 : 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba ? rgba->pixels : bitmap.data());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (rgba) SDL_FreeSurface(rgba);
    return &texts_.emplace(text, t).first->second;
}

void UiRenderer::quad(const Quad& q) {
    // Nothing visible would come of these; an empty slider fill, for instance, ends here.
    if (q.rect.w <= 0.0f || q.rect.h <= 0.0f || q.color.a <= 0.0f) return;
    glUniform4f(rectLoc_, q.rect.x, q.rect.y, q.rect.w, q.rect.h);
    glUniform4f(colorLoc_, q.color.r, q.color.g, q.color.b, q.color.a);
    glUniform1i(useTextureLoc_, q.texture ? 1 : 0);
    // A radius over half the shorter side would break the corner formula, so a 100 x 20 quad
    // asking for 15 gets 10.
    glUniform1f(radiusLoc_, std::min(q.radius, std::min(q.rect.w, q.rect.h) * 0.5f));
    glUniform1f(uvLoc_, q.u1);
    if (q.texture) glBindTexture(GL_TEXTURE_2D, q.texture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

void UiRenderer::fitted(const UiRect& r, const std::string& picture, const Color& tint) {
    const GlTexture& t = textures_.get(picture);
    if (!t.id || t.width <= 0 || t.height <= 0) return;
    // The smaller ratio keeps the whole picture inside: 200 x 100 in a 100 x 100 rectangle scales
    // by 0.5 to 100 x 50, with 25 pixels free above and below.
    const float scale = std::min(r.w / static_cast<float>(t.width), r.h / static_cast<float>(t.height));
    const float w = static_cast<float>(t.width) * scale, h = static_cast<float>(t.height) * scale;
    quad({{r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h}, tint, t.id});
}

void UiRenderer::text(const UiRect& r, const std::string& s, const Color& c, float heightShare) {
    if (s.empty()) return;
    const TextTexture* t = textTexture(s);
    if (!t || t->width <= 0 || t->height <= 0) return;
    // Height is limited to a share of the rectangle and width to all of it. A 200 x 50 text in 300
    // x 100 at share 0.7 scales by min(1.4, 1.5) = 1.4 to 280 x 70.
    const float scale = std::min(r.h * heightShare / static_cast<float>(t->height), r.w / static_cast<float>(t->width));
    const float w = static_cast<float>(t->width) * scale, h = static_cast<float>(t->height) * scale;
    quad({{r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h}, c, t->id});
}

// Tries three looks in turn: a switch row, a card with a picture, and last a plain key with an
// icon, a word or both. A picture name without a texture falls through to the key.
void UiRenderer::buttonFace(const UiElement& e) {
    const UiRect& r = e.rect;
    const float round = std::min(r.w, r.h) * 0.25f;
    const Color white{1, 1, 1, 1};
    if (isSwitchPicture(e.picture)) {
        // A settings row: icon and word on the left, the switch picture on the right.
        quad({r, kSwitchRow, 0, round});
        const float pad = r.h * 0.15f;
        // In a 400 x 100 row at the origin pad is 15, so the switch area starts at x = 185 and is
        // 200 x 70.
        const UiRect sw{r.x + r.w - r.h * 2.0f - pad, r.y + pad, r.h * 2.0f, r.h - 2 * pad};
        fitted(sw, e.picture, white);
        float x = r.x + pad;
        if (!e.icon.empty()) {
            fitted({x, r.y + pad, r.h - 2 * pad, r.h - 2 * pad}, e.icon, white);
            x += r.h;
        }
        // The word gets what is left between icon and switch: in that row with an icon, x is 115
        // and the width 185 - 115 - 15 = 55. A row too narrow gives 0, and the word is not drawn.
        text({x, r.y, std::max(0.0f, sw.x - x - pad), r.h}, e.label, white, kLabelHeightShare);
        return;
    }
    const GlTexture& picture = textures_.get(e.picture);
    if (picture.id) {
        // A picture button (a shop cell): a light card with the picture fitted on it.
        quad({r, {1, 1, 1, 0.22f}, 0, round});
        fitted({r.x + r.w * 0.08f, r.y + r.h * 0.08f, r.w * 0.84f, r.h * 0.84f}, e.picture, e.color);
        return;
    }
    Color face = e.color;
    // Only an untinted face takes a default colour; a tint from the scene is kept.
    if (isWhite(face)) face = e.icon == "Icon_Play" ? kPrimaryFace : kButtonFace;
    quad({r, face, 0, round});
    // A lighter top half reads as a raised key.
    quad({{r.x, r.y + r.h * 0.5f, r.w, r.h * 0.5f}, {1, 1, 1, 0.08f}, 0, round});
    // A key 200 x 100 has room for a word beside its icon; one 150 x 100 shows the icon alone.
    const bool roomForWord = r.w > r.h * 1.8f && !e.label.empty();
    const float pad = r.h * 0.18f;
    if (!e.icon.empty() && !roomForWord) {
        fitted({r.x + pad, r.y + pad, r.w - 2 * pad, r.h - 2 * pad}, e.icon, white);
        return;
    }
    float x = r.x + pad;
    // Space is set aside only when the icon has a texture; otherwise the word takes the full width
    // between the pads.
    if (!e.icon.empty() && textures_.get(e.icon).id) {
        fitted({x, r.y + pad, r.h - 2 * pad, r.h - 2 * pad}, e.icon, white);
        x += r.h - pad;
    }
    text({x, r.y, r.x + r.w - pad - x, r.h}, e.label, white, kLabelHeightShare);
}

// Sets the GL state it needs itself, and returns with the depth test off and blending on. With no
// depth test, the order of the list alone decides what covers what.
void UiRenderer::draw(const std::vector<UiElement>& elements, int width, int height) {
    ++frame_;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    // Uniforms go to the program in use, so this has to follow glUseProgram.
    glUniform2f(screenLoc_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(textureLoc_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    const UiRect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    const UiRect canvas = canvasArea(width, height);
    for (const UiElement& e : elements) {
        if (e.button) {
            buttonFace(e);
            continue;
        }
        switch (e.kind) {
            case UiKind::Image:
            case UiKind::RawImage: {
                if (e.panel) {
                    // A dialog: the screen behind it dimmed, then its card.
                    // One covering most of the screen is a screen of its own: nothing shows behind it.
                    const bool isScreen = e.rect.w * e.rect.h > 0.6f * canvas.w * canvas.h;
                    quad({screen, isScreen ? kScreenBackdrop : kScrim});
                    // The default card replaces only a white panel without a picture; a tint or a
                    // picture keeps the panel's own colour.
                    const Color card = isWhite(e.color) && e.picture.empty() ? kPanelCard : e.color;
                    quad({e.rect, card, textures_.get(e.picture).id, std::min(e.rect.w, e.rect.h) * 0.06f});
                    break;
                }
                const unsigned tex = textures_.get(e.picture).id;
                if (e.kind == UiKind::RawImage && tex) {
                    // A picture keeps its shape; bars and fills (images) stretch.
                    fitted(e.rect, e.picture, e.color);
                    break;
                }
                const float fill = e.kind == UiKind::Image ? e.fill : 1.0f;
                // The fill cuts the quad and the texture's u range alike: at 0.25 a bar 200 wide
                // shows the left quarter of its picture in 50 pixels, not the whole picture
                // squeezed.
                quad({{e.rect.x, e.rect.y, e.rect.w * fill, e.rect.h}, e.color, tex, 0.0f, fill});
                break;
            }
            case UiKind::Button:
                buttonFace(e);
                break;
            case UiKind::Slider: {
                const float round = e.rect.h * 0.5f;
                quad({e.rect, {0.25f, 0.25f, 0.25f, 1.0f}, 0, round});
                // Drawn over the dark track from the same left edge; when the filled part is
                // narrower than it is high, quad() reduces its rounding.
                quad({{e.rect.x, e.rect.y, e.rect.w * e.fill, e.rect.h}, e.color, 0, round});
                break;
            }
            case UiKind::Text:
                text(e.rect, e.text, e.color, kTextHeightShare);
                break;
        }
    }
    glBindVertexArray(0);
    glUseProgram(0);
    // Labels that change every frame (timers, counters) must not pile up textures.
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A text last drawn in frame 10 survives frames 11 and 12 and is deleted at the end of
        // frame 13, so a label that skips a frame is not rasterised again.
        if (it->second.lastUsed + 2 < frame_) {
            glDeleteTextures(1, &it->second.id);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace bl
