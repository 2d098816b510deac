// The window's audio backend on SDL2_mixer. Each source owns one mixer channel (one voice:
// play restarts it). A clip is a catalogue entry with a name and a length; its sound is the
// file sounds/<name>.wav or sounds/<name>.ogg under the asset folder. A clip whose file is
// missing or damaged is reported in one log line the first time it plays and stays silent; a
// run without a sound device plays nothing (deviceError() says why), but every source keeps the
// same voice bookkeeping as the headless backend (playing for the clip's catalogue length of
// unscaled time, or until stopped; looping sources until stopped), so the game behaves the
// same whether or not anything is heard.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/audio.h"

struct Mix_Chunk;

namespace bl {

class SdlMixerAudio final : public AudioBackend {
  public:
    // Opens the default sound device; without one the backend still keeps its bookkeeping and
    // `deviceError()` says why nothing will be heard.
    explicit SdlMixerAudio(std::filesystem::path assetDir);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    void play(AudioSource& source) override;
    void stop(AudioSource& source) override;
    void volumeChanged(AudioSource& source) override;
    void clipChanged(AudioSource& source) override;
    void listenerVolumeChanged(float volume) override;
    bool isPlaying(const AudioSource& source) const override;
    void sourceGone(AudioSource& source) override;

    bool deviceOpen() const { return deviceOpen_; }
    const std::string& deviceError() const { return deviceError_; }
    // Whether the clip has a sound file that was loaded (false for clips never played).
    bool hasSound(const std::string& clipName) const;
    // The mixer level, 0..128, this source's channel plays at (the listener volume applied).
    int channelVolume(const AudioSource& source) const;
    // What the device is doing: whether the source's channel is sounding now, and the level
    // its channel is set to (0 for a source that never played or without a device).
    bool mixing(const AudioSource& source) const;
    int mixerLevel(const AudioSource& source) const;

  private:
    struct Voice {
        const AudioSource* source = nullptr;  // null: a free channel
        double startedAt = 0.0;
        bool playing = false;
    };
    int channelOf(const AudioSource& s) const;  // -1 when the source has never played
    int claimChannel(const AudioSource& s);
    Mix_Chunk* chunkFor(const AudioClip& clip);
    void applyVolume(int channel, const AudioSource& s) const;

    std::filesystem::path assetDir_;
    bool audioStarted_ = false, deviceOpen_ = false;
    std::string deviceError_;
    std::vector<Voice> voices_;                 // index = mixer channel
    std::map<std::string, Mix_Chunk*> chunks_;  // null when the clip has no sound file
};

}  // namespace bl
