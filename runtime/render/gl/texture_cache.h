// The pictures the window draws, read from `<assets>/textures/<name>.png` with stb_image the
// first time a texture of that name is drawn. A name with no file, or a file that is not a
// readable picture, is named once in the log and then drawn in its colour alone.
#pragma once

#include <map>
#include <string>

namespace bl {

struct GlTexture {
    unsigned id = 0;  // 0: no picture
    int width = 0, height = 0;
};

class TextureCache {
  public:
    // Needs a current GL context for its whole life. An empty folder reads no files.
    explicit TextureCache(std::string folder);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture named `name`, tiling (repeat wrap) and mipmapped; id 0 when there is none.
    const GlTexture& get(const std::string& name);

  private:
    std::string folder_;
    std::map<std::string, GlTexture, std::less<>> loaded_;
};

}  // namespace bl
