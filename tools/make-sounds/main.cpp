// make-sounds CATALOGUE OUT_DIR: writes OUT_DIR/<clip>.wav for every audio clip the catalogue
// lists, each as long as the catalogue says. Every clip is made in memory first; a clip
// without a recipe, or a catalogue that cannot be read, writes nothing. Each file is written
// beside its final name and renamed into place, so a failed run leaves no half-written sound.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/make-sounds/synth.h"

namespace fs = std::filesystem;

namespace {

int fail(const std::string& line) {
    std::cerr << "make-sounds: " << line << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: make-sounds CATALOGUE OUT_DIR");
    const fs::path catalogue = argv[1], outDir = argv[2];
    std::ifstream in(catalogue);
    if (!in) return fail(catalogue.string() + ": cannot be opened");
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return fail(catalogue.string() + ": not a JSON object");
    if (!doc.contains("audioClips") || !doc["audioClips"].is_object())
        return fail(catalogue.string() + ": /audioClips: an object of clips is required");

    std::map<std::string, std::vector<unsigned char>> files;
    for (const auto& [name, clip] : doc["audioClips"].items()) {
        const std::string where = catalogue.string() + ": /audioClips/" + name;
        if (!clip.is_object() || !clip.contains("length") || !clip["length"].is_number())
            return fail(where + ": a length in seconds is required");
        const double length = clip["length"].get<double>();
        if (!(length > 0.0) || length > 60.0)
            return fail(where + "/length: must be above 0 and at most 60 seconds");
        const auto samples = bl::sounds::render(name, length);
        if (!samples) return fail(where + ": no recipe makes a clip of this name");
        files.emplace(name, bl::sounds::wavFile(*samples));
    }

    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (!fs::is_directory(outDir, ec))
        return fail(outDir.string() + ": not a folder and cannot be made one");
    std::size_t total = 0;
    for (const auto& [name, bytes] : files) {
        const fs::path target = outDir / (name + ".wav");
        const fs::path part = outDir / (name + ".wav.part");
        {
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            if (!out.flush()) {
                fs::remove(part, ec);
                return fail(part.string() + ": cannot be written");
            }
        }
        fs::rename(part, target, ec);
        if (ec) {
            fs::remove(part, ec);
            return fail(target.string() + ": cannot be replaced");
        }
        total += bytes.size();
    }
    std::cout << "make-sounds: " << files.size() << " clips, " << total << " bytes in "
              << outDir.string() << '\n';
    return 0;
}
