// The catalogue of named assets in assets/catalogue.json: textures (size), materials (colour,
// main texture, named float properties) and audio clips (length). It owns them; scene fields
// hold plain pointers into it, valid while the scene source that read it lives.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/rendering.h"

namespace bl {

class AssetCatalogue {
  public:
    // Null with `error` set ("catalogue.json: /materials/Sky/color: expected ...") when refused.
    static std::unique_ptr<AssetCatalogue> open(const std::filesystem::path& file,
                                                std::string& error);
    static std::unique_ptr<AssetCatalogue> fromText(std::string_view text,
                                                    std::string_view fileName, std::string& error);

    Texture* texture(std::string_view name) const { return find(textures_, name); }
    Material* material(std::string_view name) const { return find(materials_, name); }
    AudioClip* audioClip(std::string_view name) const { return find(clips_, name); }

    // Names in sorted order, for listings and "did you mean".
    std::vector<std::string> textureNames() const { return keys(textures_); }
    std::vector<std::string> materialNames() const { return keys(materials_); }
    std::vector<std::string> audioClipNames() const { return keys(clips_); }

  private:
    template <class T>
    using Table = std::map<std::string, std::unique_ptr<T>, std::less<>>;
    template <class T>
    static T* find(const Table<T>& t, std::string_view name) {
        auto it = t.find(name);
        return it == t.end() ? nullptr : it->second.get();
    }
    template <class T>
    static std::vector<std::string> keys(const Table<T>& t) {
        std::vector<std::string> out;
        for (const auto& [k, v] : t) out.push_back(k);
        return out;
    }
    friend struct CatalogueReader;

    Table<Texture> textures_;
    Table<Material> materials_;
    Table<AudioClip> clips_;
};

}  // namespace bl
