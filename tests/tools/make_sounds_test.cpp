// The sound maker and the sounds it made: every catalogue clip has a committed file that is
// exactly what the maker makes now, that the mixer loads, as long as the catalogue says and
// not silent; a catalogue the maker cannot serve writes nothing.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tools/make-sounds/synth.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

// Checks the sound maker from three sides, with the asset catalogue as the reference for names and
// lengths. The first test renders each clip in-process and compares it with the committed file,
// the second loads those files through SDL_mixer, and the third runs the maker executable on small
// catalogues in a temporary folder. The asset folder is only read.
const fs::path kAssets = BRAINLANE_ASSET_DIR;

// Binary mode keeps the bytes exact. A file that cannot be opened gives an empty vector, so a
// missing sound shows up as a failed comparison.
std::vector<unsigned char> readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A catalogue without "audioClips" yields null, which counts as empty and is caught by the first
// test's opening assertion; malformed JSON throws.
nlohmann::json catalogueClips() {
    std::ifstream in(kAssets / "catalogue.json");
    return nlohmann::json::parse(in)["audioClips"];
}

TEST(MakeSounds, CommittedFilesAreWhatTheMakerMakes) {
    const nlohmann::json clips = catalogueClips();
    ASSERT_FALSE(clips.empty());
    for (const auto& [name, clip] : clips.items()) {
        const double length = clip["length"].get<double>();
        const auto samples = sounds::render(name, length);
        // Must stop here on failure, because the lines below dereference the result.
        ASSERT_TRUE(samples) << "no recipe for " << name;
        EXPECT_EQ(samples->size(),
                  static_cast<std::size_t>(std::llround(length * sounds::kSampleRate)))
            << name;
        int peak = 0;
        // Widening to int first lets -32768 have a positive magnitude, 32768, which 16 bits cannot
        // hold.
        for (std::int16_t s : *samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // The loudest sample must exceed 10922, a third of full scale.
        EXPECT_GT(peak, 32767 / 3) << name << " is all but silent";
        const fs::path file = kAssets / "sounds" / (name + ".wav");
        EXPECT_TRUE(readBytes(file) == sounds::wavFile(*samples))
            << file << " differs from what make-sounds writes: run it again and commit the files";
    }
}

TEST(MakeSounds, TheMixerLoadsEveryClipAtItsCatalogueLength) {
    // The driver has to be chosen before the audio subsystem starts; the dummy one needs no sound
    // card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // Mono 16-bit at the files' own rate: a loaded chunk's bytes count the samples directly.
    ASSERT_EQ(Mix_OpenAudio(sounds::kSampleRate, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    const nlohmann::json clips = catalogueClips();
    for (const auto& [name, clip] : clips.items()) {
        const fs::path file = kAssets / "sounds" / (name + ".wav");
        Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
        ASSERT_NE(chunk, nullptr) << file << ": " << Mix_GetError();
        // Two bytes make one mono sample, so a chunk of 1000 bytes is 500 samples.
        const double seconds = static_cast<double>(chunk->alen) / 2.0 / sounds::kSampleRate;
        // The sample count is a rounded whole number, so the length may miss the catalogue's by a
        // fraction of a sample.
        EXPECT_NEAR(seconds, clip["length"].get<double>(), 1.0 / sounds::kSampleRate) << name;
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

struct MakerRun {
    int status;
    std::string err;
};

// The error file goes beside the output folder, not in it, so the parent must exist but the output
// folder need not. Single quotes keep paths with spaces whole. The status is the raw value from
// std::system, good only for comparing with zero.
MakerRun runMaker(const fs::path& catalogue, const fs::path& out) {
    const fs::path errFile = out.parent_path() / "err.txt";
    const std::string cmd = std::string(MAKE_SOUNDS_EXE) + " '" + catalogue.string() + "' '" +
                            out.string() + "' >/dev/null 2>'" + errFile.string() + "'";
    const int status = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    return {status, ss.str()};
}

TEST(MakeSounds, WritesEveryClipOrNothing) {
    const fs::path dir =
        fs::temp_directory_path() / ("bl_make_sounds_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    struct Case {
        const char* catalogue;
        const char* fault;  // empty: the run succeeds
    };
    const Case cases[] = {
        {R"({"audioClips": {"Swipe": {"length": 0.25}, "BT_Click": {"length": 0.2}}})", ""},
        {R"({"audioClips": {"Swipe": {"length": 0.25}, "Kazoo": {"length": 1}}})",
         "/audioClips/Kazoo: no recipe"},
        {R"({"audioClips": {"Swipe": {"length": -1}}})", "/audioClips/Swipe/length"},
        {R"({"audioClips": {"Swipe": {}}})", "/audioClips/Swipe: a length"},
        {R"({"audioClips": [)", "not a JSON object"},
    };
    for (const Case& c : cases) {
        const fs::path out = dir / "sounds";
        // Without this, Swipe.wav from the successful first case would still be there and fail the
        // later cases.
        fs::remove_all(out);
        const fs::path catalogue = dir / "catalogue.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the maker reads it.
        std::ofstream(catalogue) << c.catalogue;
        const MakerRun run = runMaker(catalogue, out);
        if (!*c.fault) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_TRUE(fs::is_regular_file(out / "Swipe.wav"));
            // This holds only while the real catalogue also gives BT_Click 0.2 seconds; change
            // both together.
            EXPECT_TRUE(readBytes(out / "BT_Click.wav") ==
                        readBytes(kAssets / "sounds" / "BT_Click.wav"));
            continue;
        }
        EXPECT_NE(run.status, 0) << c.catalogue;
        EXPECT_NE(run.err.find(c.fault), std::string::npos) << run.err;
        // One newline means the maker reports a single line and stops.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // In the Kazoo case Swipe itself is valid, so its absence shows that one bad clip holds
        // back the others.
        EXPECT_FALSE(fs::exists(out / "Swipe.wav"))
            << "nothing is written when one clip cannot be made";
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace bl
