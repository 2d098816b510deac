/*
 * Gathers the files of four asset folders by extension and passes each to a check: sounds and
 * fonts to fileSizeFault with a byte limit, pictures to pictureFault. Sizes named in
 * catalogue.json are read first, because the pass over textures looks them up. The checks answer
 * with text, where an empty string means no fault. A folder that cannot be opened adds nothing to
 * the list.
 */
#include "app/asset_size_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "runtime/core/asset_limits.h"

namespace bl {

std::vector<std::string> assetSizeFaults(const std::string& assetDir) {
    namespace fs = std::filesystem;
    std::vector<std::string> faults;
    struct Folder {
        const char* name;
        std::vector<std::string> extensions;
        std::uintmax_t limit;
        bool pictures;
    };
    const Folder folders[] = {
        {"textures", {".png"}, kMaxPictureFileBytes, true},
        {"icons", {".png"}, kMaxPictureFileBytes, true},
        {"sounds", {".wav", ".ogg"}, kMaxSoundFileBytes, false},
        {"fonts", {".ttf", ".otf"}, kMaxFontFileBytes, false},
    };
    // The catalogue's size for a texture, where it names one, bounds its picture too.
    std::map<std::string, std::pair<int, int>> named;
    {
        // A missing or malformed catalogue gives a discarded value instead of an exception; it
        // fails is_object() below, so the map stays empty.
        std::ifstream in(fs::path(assetDir) / "catalogue.json", std::ios::binary);
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_object() && doc.contains("textures") && doc["textures"].is_object()) {
            for (const auto& [name, t] : doc["textures"].items()) {
                if (!t.is_object() || !t.contains("width") || !t.contains("height")) continue;
                if (!t["width"].is_number_integer() || !t["height"].is_number_integer()) continue;
                const auto w = t["width"].get<std::int64_t>(), h = t["height"].get<std::int64_t>();
                // Clamping in 64 bits before the cast keeps a width such as 5000000000 from
                // wrapping in an int; it becomes kMaxPictureSide.
                named[name] = {static_cast<int>(std::clamp<std::int64_t>(w, 0, kMaxPictureSide)),
                               static_cast<int>(std::clamp<std::int64_t>(h, 0, kMaxPictureSide))};
            }
        }
    }
    for (const Folder& folder : folders) {
        std::error_code ec;
        std::vector<fs::path> files;
        // With the error code, a missing folder or a failed step ends the loop without throwing,
        // and the files found so far are still checked.
        for (fs::directory_iterator it(fs::path(assetDir) / folder.name, ec), end; !ec && it != end;
             it.increment(ec)) {
            const std::string ext = it->path().extension().string();
            if (std::find(folder.extensions.begin(), folder.extensions.end(), ext) !=
                folder.extensions.end())
                files.push_back(it->path());
        }
        // Directory order is the file system's; the report's is the same everywhere.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::string fault;
            if (!folder.pictures) {
                fault = fileSizeFault(file.string(), folder.limit);
            } else if (auto it = named.find(file.stem().string());
                       it != named.end() && folder.name == std::string("textures")) {
                // Reached for textures alone: textures/grass.png takes the size listed under
                // "grass", while icons/grass.png goes to the plain check below.
                fault = pictureFault(file.string(), it->second.first, it->second.second);
            } else {
                fault = pictureFault(file.string());
            }
            if (!fault.empty())
                faults.push_back(file.lexically_relative(assetDir).string() + ": " + fault);
        }
    }
    return faults;
}

}  // namespace bl
