// The pictures the window draws, read from `<assets>/textures/<name>.png` with stb_image the
// first time a texture of that name is drawn. A name with no file, or a file that is not a
// readable picture, is named once in the log and then drawn in its colour alone. Before a file
// is decoded its header is checked: at most 4096 pixels a side, and no larger than the size the
// asset catalogue gives the texture where it names one.
#pragma once

#include <map>
#include <string>

namespace bl {

class AssetCatalogue;

struct GlTexture {
    unsigned id = 0;  // 0: no picture
    int width = 0, height = 0;
    bool seeThrough = false;  // some pixel is not fully opaque: what it covers shows through
};

class TextureCache {
  public:
    // Needs a current GL context for its whole life. An empty folder reads no files. The
    // catalogue, when given, must outlive the cache.
    explicit TextureCache(std::string folder, const AssetCatalogue* catalogue = nullptr);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture named `name`, tiling (repeat wrap) and mipmapped; id 0 when there is none.
    const GlTexture& get(const std::string& name);

  private:
    std::string folder_;
    const AssetCatalogue* catalogue_ = nullptr;
    std::map<std::string, GlTexture, std::less<>> loaded_;
};

}  // namespace bl
