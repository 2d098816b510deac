/*
 * Loads PNG pictures into GL textures on first request and answers later requests from a map.
 * get() puts a blank entry in the map before it tries the file, so a failure at any step leaves id
 * 0 behind and is neither retried nor logged again. A file has to pass an existence test, a header
 * check and the decoder before a texture is made. Entries stay until the destructor, so references
 * from get() last as long as the cache.
 */
#include "runtime/render/gl/texture_cache.h"

#include <epoxy/gl.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/time.h"
#include "runtime/core/asset_limits.h"
#include "runtime/scene/asset_catalogue.h"

namespace bl {

namespace {

// The header's check: the catalogue's size where it names the texture, within the cap.
std::string headerFault(const std::string& path, const AssetCatalogue* catalogue,
                        const std::string& name) {
    // A catalogue size of 512 by 256 is used as the limit unchanged, while a side above
    // kMaxPictureSide is lowered to it. Names the catalogue lacks get pictureFault()'s default
    // limits.
    if (const Texture* named = catalogue ? catalogue->texture(name) : nullptr)
        return pictureFault(path, std::min(named->width, kMaxPictureSide),
                            std::min(named->height, kMaxPictureSide));
    return pictureFault(path);
}

}  // namespace

TextureCache::TextureCache(std::string folder, const AssetCatalogue* catalogue)
    : folder_(std::move(folder)), catalogue_(catalogue) {}

TextureCache::~TextureCache() {
    for (auto& [name, t] : loaded_)
        if (t.id) glDeleteTextures(1, &t.id);
}

const GlTexture& TextureCache::get(const std::string& name) {
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
    GlTexture& t = loaded_[name];
    if (folder_.empty() || name.empty()) return t;
    const std::string path = (std::filesystem::path(folder_) / (name + ".png")).string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Debug::Log("textures: " + path + ": no such picture; drawn in its colour");
        return t;
    }
    if (std::string fault = headerFault(path, catalogue_, name); !fault.empty()) {
        Debug::Log("textures: " + path + ": " + fault + "; drawn in its colour");
        return t;
    }
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels gives RGBA whatever the file holds, which the upload and the alpha
    // scan below count on.
    stbi_uc* px = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!px || w <= 0 || h <= 0) {
        Debug::Log("textures: " + path + ": not a readable picture (" +
                   std::string(stbi_failure_reason() ? stbi_failure_reason() : "unknown fault") +
                   "); drawn in its colour");
        if (px) stbi_image_free(px);
        return t;
    }
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Files start at the top row; GL's texture coordinates start at the bottom, which the
    // renderers' coordinates already account for by reading v downwards.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    // Stops at the first pixel with alpha below 255, so an opaque picture is read to its end. This
    // has to run before px is freed.
    for (std::size_t i = 0; i < pixels && !t.seeThrough; ++i) t.seeThrough = px[i * 4 + 3] < 255;
    stbi_image_free(px);
    // Set only on success; UiRenderer::fitted() draws nothing for a size of zero.
    t.width = w;
    t.height = h;
    return t;
}

}  // namespace bl
