// Words as GL textures, white on clear, so a renderer tints them with any colour without
// making them again. SDL2_ttf draws them with the font asked for, else the next font found of
// a short list, else a small built-in bitmap font (one log line says which was missing), so
// text always shows. A word's texture is made the first time it is asked for and dropped once
// it has gone unused for a couple of frames, so labels that change every frame (timers,
// counters) do not pile up.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace bl {

inline constexpr const char* kDefaultFontPath =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct TextTexture {
    unsigned id = 0;
    int width = 0, height = 0;  // pixels; one line of text is `height` high
    std::uint64_t lastUsed = 0;
};

class TextTextures {
  public:
    // Needs a current GL context for its whole life; null with one line in `error` when
    // SDL_ttf cannot start. `mipmapped` for text drawn much smaller than it is made (the world).
    static std::unique_ptr<TextTextures> create(std::string& error, const std::string& fontPath,
                                                bool mipmapped);
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    // The texture of `text`; null for empty text or when it cannot be drawn.
    const TextTexture* get(const std::string& text);
    // Called once a frame after drawing: drops the words not asked for lately.
    void endFrame();
    // The font file text is drawn with; empty for the built-in bitmap font.
    const std::string& fontPath() const { return fontPath_; }

  private:
    TextTextures() = default;
    TTF_Font* font_ = nullptr;
    std::string fontPath_;
    bool ttfStarted_ = false;
    bool mipmapped_ = false;
    std::map<std::string, TextTexture, std::less<>> texts_;
    std::uint64_t frame_ = 0;
};

}  // namespace bl
