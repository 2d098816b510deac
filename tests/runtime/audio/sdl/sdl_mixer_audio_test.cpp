// The window's audio backend: the same voice bookkeeping as the headless one whether or not a
// clip has a sound file, mixer levels with the listener volume, and sound files found by name.
#include "runtime/audio/sdl/sdl_mixer_audio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/audio.h"
#include "platform/scoped_install.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

// Writes 480 mono 16-bit samples at 48 kHz, so 10 ms of sound. That is far shorter than the 0.5 s
// the test clips give as their length, so a voice still playing after 0.3 s is timed by the clip
// and not by the file.
void writeWav(const fs::path& file) {
    const std::uint32_t rate = 48000, samples = 480;
    auto u32 = [](std::ofstream& o, std::uint32_t v) {
        o.write(reinterpret_cast<const char*>(&v), 4);
    };
    auto u16 = [](std::ofstream& o, std::uint16_t v) {
        o.write(reinterpret_cast<const char*>(&v), 2);
    };
    std::ofstream o(file, std::ios::binary);
    o.write("RIFF", 4);
    // The RIFF size counts what follows this field: 36 bytes of headers plus 480 * 2 bytes of
    // samples, 996 in all.
    u32(o, 36 + samples * 2);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);
    u16(o, 1);
    u32(o, rate);
    u32(o, rate * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(o, static_cast<std::uint16_t>((i % 48) < 24 ? 8000 : -8000));
}

class MixerAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to come before the mixer is made, as SDL reads the variable when it picks its audio
        // driver.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir = fs::temp_directory_path() / ("bl_mixer_" + std::to_string(::getpid()));
        fs::create_directories(dir / "sounds");
        writeWav(dir / "sounds" / "Beep.wav");
        audio = std::make_unique<SdlMixerAudio>(dir);
        installed.emplace(audio.get());
        AudioListener::setVolume(1.0f);
        beep.name = "Beep";
        beep.length = 0.5f;
        silent.name = "Silent";
        silent.length = 0.5f;
        source = &world.createObject("Speaker").addComponent<AudioSource>();
    }
    // The order matters: a destroy takes effect at the end of a step, so the empty step removes
    // the source while the mixer is still installed. The mixer is uninstalled next, and freed
    // last. The listener volume is not part of the fixture, so it is put back to full by hand.
    void TearDown() override {
        world.destroy(source->gameObject());
        world.step(0.0f);
        installed.reset();
        audio.reset();
        AudioListener::setVolume(1.0f);
        fs::remove_all(dir);
    }
    // Steps whole 60 Hz frames; the added 0.5 rounds to the nearest count, so 0.3 s gives 18
    // frames.
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) world.step(1.0f / 60.0f);
    }

    fs::path dir;
    std::unique_ptr<SdlMixerAudio> audio;
    std::optional<ScopedInstall<Audio>> installed;
    AudioClip beep, silent;
    World world;
    AudioSource* source = nullptr;
};

// With a 0.5 s clip, the second Play at 0.3 s starts the count afresh: 0.6 s after the first Play
// the voice still runs, being 0.3 s old, and 0.3 s later it is 0.6 s old and over. Looping, it
// outlasts four clip lengths until Stop ends it.
TEST_F(MixerAudioTest, VoiceLastsItsClipLengthWithOrWithoutASoundFile) {
    ASSERT_TRUE(audio->deviceOpen()) << audio->deviceError();
    for (AudioClip* clip : {&beep, &silent}) {
        source->setClip(clip);
        source->loop = false;
        source->Play();
        EXPECT_TRUE(source->isPlaying()) << clip->name;
        run(0.3f);
        EXPECT_TRUE(source->isPlaying()) << clip->name;
        source->Play();  // restarts: a full length again
        run(0.3f);
        EXPECT_TRUE(source->isPlaying()) << clip->name;
        run(0.3f);
        EXPECT_FALSE(source->isPlaying()) << clip->name;
        source->loop = true;
        source->Play();
        run(2.0f);
        EXPECT_TRUE(source->isPlaying()) << clip->name;
        source->Stop();
        EXPECT_FALSE(source->isPlaying()) << clip->name;
    }
    EXPECT_TRUE(audio->hasSound("Beep"));
    EXPECT_FALSE(audio->hasSound("Silent"));
}

TEST_F(MixerAudioTest, NoClipNeverPlaysAndNamesCannotLeaveTheSoundsFolder) {
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    // The file really exists where the name leads from the sounds folder, so a false hasSound
    // means the name was refused, not that nothing was there.
    fs::create_directories(dir / "outside");
    writeWav(dir / "outside" / "Sneak.wav");
    AudioClip sneak;
    sneak.name = "../outside/Sneak";
    source->setClip(&sneak);
    source->Play();
    EXPECT_FALSE(audio->hasSound(sneak.name));
    EXPECT_TRUE(source->isPlaying()) << "bookkeeping goes on, silently";
}

TEST_F(MixerAudioTest, ChannelLevelFollowsSourceAndListenerVolume) {
    struct Case {
        float source, listener;
        bool ignoresListener;
        int level;
    };
    // The level is 128 times the source volume times the listener volume, with the listener left
    // out when ignored: 0.5 * 0.5 * 128 = 32, but 0.5 * 128 = 64. Play is called once, before the
    // cases, so each change has to reach a voice already started.
    const Case cases[] = {{1.0f, 1.0f, false, 128},
                          {0.5f, 0.5f, false, 32},
                          {0.5f, 0.5f, true, 64},
                          {1.0f, 0.0f, false, 0},
                          {0.0f, 1.0f, true, 0}};
    source->setClip(&beep);
    source->Play();
    for (const Case& c : cases) {
        source->setVolume(c.source);
        source->setIgnoreListenerVolume(c.ignoresListener);
        AudioListener::setVolume(c.listener);
        EXPECT_EQ(audio->channelVolume(*source), c.level) << c.source << " " << c.listener;
    }
}

TEST_F(MixerAudioTest, TheDeviceSoundsAClipUntilItIsStopped) {
    ASSERT_TRUE(audio->deviceOpen()) << audio->deviceError();
    source->setClip(&beep);
    // Looped because the file lasts only 10 ms; a single pass could end on the device before the
    // checks below are reached.
    source->loop = true;
    EXPECT_FALSE(audio->mixing(*source));
    source->Play();
    EXPECT_TRUE(audio->mixing(*source));
    EXPECT_EQ(audio->mixerLevel(*source), 128);
    source->Stop();
    EXPECT_FALSE(audio->mixing(*source));
}

// A missing or damaged file is one line naming it, once; that clip is silent, the rest plays.
TEST_F(MixerAudioTest, BadSoundFilesAreReportedOnceAndStaySilent) {
    ASSERT_TRUE(audio->deviceOpen()) << audio->deviceError();
    {
        std::ofstream junk(dir / "sounds" / "Broken.wav", std::ios::binary);
        junk << "RIFF\x10\0\0\0WAVEjunk that is no sound";
    }
    std::ofstream(dir / "sounds" / "Empty.wav").close();
    struct Case {
        const char* clip;
        const char* fault;  // empty: the clip plays
    };
    const Case cases[] = {{"Absent", "missing"},
                          {"Broken", "cannot be read"},
                          {"Empty", "cannot be read"},
                          {"Beep", ""}};
    for (const Case& c : cases) {
        AudioClip clip;
        clip.name = c.clip;
        clip.length = 0.5f;
        source->setClip(&clip);
        // Captured afresh for each case, so the one line expected after two Play calls is that
        // file's own.
        LogCapture log;
        source->Play();
        source->Play();
        const std::string file = (dir / "sounds" / (std::string(c.clip) + ".wav")).string();
        if (*c.fault) {
            ASSERT_EQ(log.lines().size(), 1u) << c.clip;
            EXPECT_NE(log.lines()[0].find(file), std::string::npos) << log.lines()[0];
            EXPECT_NE(log.lines()[0].find(c.fault), std::string::npos) << log.lines()[0];
            EXPECT_FALSE(audio->mixing(*source)) << c.clip;
        } else {
            EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
            EXPECT_TRUE(audio->mixing(*source)) << "a sound file loads after bad ones";
        }
        EXPECT_TRUE(source->isPlaying()) << "the game's bookkeeping goes on for " << c.clip;
        source->Stop();
        // The clip ends with this pass of the loop, so the source must not keep pointing at it.
        source->setClip(nullptr);
    }
}

TEST(MixerAudioDevice, NoDeviceIsOneLineAndTheGamePlaysOnSilently) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied, because the setenv below may invalidate the pointer getenv gave.
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
    {
        SdlMixerAudio audio(fs::temp_directory_path());
        EXPECT_FALSE(audio.deviceOpen());
        EXPECT_NE(audio.deviceError().find("no sound device"), std::string::npos)
            << audio.deviceError();
        EXPECT_EQ(audio.deviceError().find('\n'), std::string::npos);
        const ScopedInstall<Audio> installed(&audio);
        World world;
        AudioClip clip;
        clip.name = "Beep";
        clip.length = 0.5f;
        AudioSource& s = world.createObject("Speaker").addComponent<AudioSource>();
        s.setClip(&clip);
        LogCapture log;
        s.Play();
        EXPECT_TRUE(s.isPlaying());
        EXPECT_FALSE(audio.mixing(s));
        EXPECT_TRUE(log.lines().empty())
            << "the device fault was said once already: " << log.lines()[0];
        // The clip was declared after the world and so is gone before it; removing the source
        // first leaves nothing in the world that uses the clip.
        world.destroy(s.gameObject());
        world.step(0.0f);
    }
    // The variable belongs to the whole process, so it is restored for later tests, or removed if
    // it was not set before.
    if (previous)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace bl
