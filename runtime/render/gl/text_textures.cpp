/*
 * Turns strings into GL textures and keeps them for as long as frames go on asking for them.
 * create() starts SDL_ttf and settles once on a font file or the built-in bitmap font; get() then
 * answers from a map keyed by the string, or draws, uploads and stores a new texture. get() stamps
 * the entry with the running frame number, and endFrame() advances that number and deletes entries
 * whose stamp has fallen behind. A pointer from get() therefore holds until an endFrame() drops
 * its entry.
 */
#include "runtime/render/gl/text_textures.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>
#include <stb/stb_easy_font.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/core/time.h"
#include "runtime/core/asset_limits.h"

namespace bl {

namespace {

constexpr int kFontPixels = 48;
constexpr int kBitmapScale = 4;  // the built-in font is drawn this many times its 12 px size

// Fonts tried after the one asked for, all from common Debian font packages.
const char* const kFallbackFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf",
};

// The test is that a regular file exists; the error_code overload gives false for a path that
// cannot be examined instead of throwing. An empty result means no candidate was found.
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
    // A quad takes 64 bytes: four vertices of three floats and a four-byte colour. Printing stops
    // when the buffer is full, so too small a buffer would lose strokes.
    std::vector<char> quads(static_cast<std::size_t>(s.size()) * 270 + 64);
    const int n =
        stb_easy_font_print(0, 0, s.data(), nullptr, quads.data(), static_cast<int>(quads.size()));
    w = (stb_easy_font_width(s.data()) + 2) * kBitmapScale;
    h = 12 * kBitmapScale;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    for (int q = 0; q < n; ++q) {
        const float* v0 = reinterpret_cast<const float*>(quads.data() + q * 64);
        // Byte 32 starts the third vertex, the corner diagonal to the first, so the two give the
        // whole rectangle.
        const float* v2 = reinterpret_cast<const float*>(quads.data() + q * 64 + 32);
        const int x0 = static_cast<int>(v0[0]) * kBitmapScale,
                  y0 = static_cast<int>(v0[1]) * kBitmapScale;
        const int x1 = static_cast<int>(v2[0]) * kBitmapScale,
                  y1 = static_cast<int>(v2[1]) * kBitmapScale;
        // Clamped to the image: a second line of text would start at row 48, equal to h, and is
        // cut off here instead of being written past px.
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
                std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
                p[0] = p[1] = p[2] = p[3] = 255;
            }
    }
    return px;
}

}  // namespace

std::unique_ptr<TextTextures> TextTextures::create(std::string& error, const std::string& fontPath,
                                                   bool mipmapped) {
    std::unique_ptr<TextTextures> t(new TextTextures());
    t->mipmapped_ = mipmapped;
    if (TTF_Init() != 0) {
        error = std::string("text: SDL_ttf did not start: ") + TTF_GetError();
        return nullptr;
    }
    t->ttfStarted_ = true;
    const std::string chosen = firstOpenableFont(fontPath);
    const std::string tooLarge =
        chosen.empty() ? std::string() : fileSizeFault(chosen, kMaxFontFileBytes);
    // A null font_ is what later sends get() to bitmapText().
    if (!chosen.empty() && tooLarge.empty()) t->font_ = TTF_OpenFont(chosen.c_str(), kFontPixels);
    if (t->font_) {
        t->fontPath_ = chosen;
        if (chosen != fontPath)
            Debug::Log("ui: " + fontPath + ": cannot open the font; using " + chosen);
    } else if (!tooLarge.empty()) {
        Debug::Log("ui: " + chosen + ": " + tooLarge + "; using the built-in bitmap font");
    } else {
        Debug::Log("ui: " + fontPath + ": cannot open the font (" + TTF_GetError() +
                   "); using the built-in bitmap font");
    }
    return t;
}

// The GL context must still be current. The font is closed before TTF_Quit() because SDL_ttf has
// to be running for that.
TextTextures::~TextTextures() {
    for (auto& [text, t] : texts_) glDeleteTextures(1, &t.id);
    if (font_) TTF_CloseFont(font_);
    if (ttfStarted_) TTF_Quit();
}

const TextTexture* TextTextures::get(const std::string& text) {
    if (text.empty()) return nullptr;
    if (auto it = texts_.find(text); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TextTexture t;
    t.lastUsed = frame_;
    std::vector<std::uint8_t> bitmap;
    SDL_Surface* rgba = nullptr;
    if (font_) {
        SDL_Surface* rendered =
            TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
        // Both failure returns come before anything is stored, so the next call for the same text
        // tries again.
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
    // Row length counts pixels, not bytes: a pitch of 416 is 104 pixels, even if the text is 101
    // wide. Bitmap rows are packed, which is what 0 means.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba ? rgba->pitch / 4 : 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba ? rgba->pixels : bitmap.data());
    // Back to the default, since TextureCache::get() uploads packed rows and sets only the
    // alignment.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (mipmapped_) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmapped_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (rgba) SDL_FreeSurface(rgba);
    // Map nodes stay put when others come and go, so the pointer survives later get() calls.
    return &texts_.emplace(text, t).first->second;
}

void TextTextures::endFrame() {
    ++frame_;
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A text last used in frame 5 survives the calls that move frame_ to 6 and 7 (5 + 2 is not
        // below 7) and goes when it reaches 8.
        if (it->second.lastUsed + 2 < frame_) {
            glDeleteTextures(1, &it->second.id);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace bl
