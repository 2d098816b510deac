/*
 * Keeps one voice per source, whose index is also its mixer channel, and calls the mixer only when
 * the device opened. Whether a source counts as playing is worked out from its voice and the
 * clip's length, never from the mixer, so a missing device or sound file does not change the
 * answer. A play claims a channel, fetches the chunk from a cache filled on first use, sets the
 * level and starts it. The cached chunks belong to this object until its destructor frees them.
 */
#include "runtime/audio/sdl/sdl_mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "platform/core/time.h"
#include "runtime/core/asset_limits.h"

namespace bl {

namespace {
// Library messages may carry line breaks; a log line must stay one line.
std::string oneLine(std::string text) {
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would otherwise
    // be negative and get blanked too.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return text;
}
}  // namespace

SdlMixerAudio::SdlMixerAudio(std::filesystem::path assetDir) : assetDir_(std::move(assetDir)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        deviceError_ = "audio: no sound device: " + oneLine(SDL_GetError());
        return;
    }
    // Set before the mixer opens, so the destructor still shuts the audio subsystem down when
    // Mix_OpenAudio fails.
    audioStarted_ = true;
    if (Mix_OpenAudio(48000, AUDIO_S16SYS, 2, 1024) != 0) {
        deviceError_ = "audio: no sound device: " + oneLine(Mix_GetError());
        return;
    }
    deviceOpen_ = true;
    // Starts with no channels; claimChannel raises the count with each voice it appends, which
    // keeps voice indices and channel numbers equal.
    Mix_AllocateChannels(0);
}

SdlMixerAudio::~SdlMixerAudio() {
    if (deviceOpen_) {
        // Channels stop before the chunks they read are freed, and the chunks are freed while the
        // mixer is still open.
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixerAudio::channelOf(const AudioSource& s) const {
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].source == &s) return static_cast<int>(i);
    return -1;
}

// Prefers the source's own channel, then one freed by sourceGone, and only then appends. With
// voices A, free, C a new source gets channel 1 and the next one 3.
int SdlMixerAudio::claimChannel(const AudioSource& s) {
    if (int ch = channelOf(s); ch >= 0) return ch;
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (!voices_[i].source) {
            voices_[i] = {&s, 0.0, false};
            return static_cast<int>(i);
        }
    voices_.push_back({&s, 0.0, false});
    if (deviceOpen_) Mix_AllocateChannels(static_cast<int>(voices_.size()));
    return static_cast<int>(voices_.size()) - 1;
}

Mix_Chunk* SdlMixerAudio::chunkFor(const AudioClip& clip) {
    if (!deviceOpen_) return nullptr;
    if (auto it = chunks_.find(clip.name); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    // Only plain names: a clip name must not reach outside the sounds folder.
    if (!clip.name.empty() && clip.name.find('/') == std::string::npos &&
        clip.name.find('\\') == std::string::npos && clip.name != "." && clip.name != "..") {
        bool found = false;
        for (const char* ext : {".wav", ".ogg"}) {
            const std::filesystem::path file = assetDir_ / "sounds" / (clip.name + ext);
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec)) continue;
            found = true;
            if (std::string fault = fileSizeFault(file.string(), kMaxSoundFileBytes);
                !fault.empty()) {
                Debug::Log("audio: " + file.string() + ": " + fault + "; clip \"" + clip.name +
                           "\" plays silently");
                // An oversized file ends the search, so a .ogg beside it is not tried; a .wav that
                // fails to load does go on to the .ogg.
                break;
            }
            chunk = Mix_LoadWAV(file.string().c_str());
            if (chunk) break;
            Debug::Log("audio: " + file.string() + ": cannot be read (" + oneLine(Mix_GetError()) +
                       "); clip \"" + clip.name + "\" plays silently");
        }
        if (!found)
            Debug::Log("audio: " + (assetDir_ / "sounds" / (clip.name + ".wav")).string() +
                       ": missing; clip \"" + clip.name + "\" plays silently");
    } else {
        Debug::Log("audio: clip \"" + oneLine(clip.name) +
                   "\" is not a plain file name; it plays silently");
    }
    // Kept even when null: each fault is reported once, and the clip stays silent.
    chunks_.emplace(clip.name, chunk);
    return chunk;
}

int SdlMixerAudio::channelVolume(const AudioSource& s) const {
    const float level = s.volume() * (s.ignoreListenerVolume() ? 1.0f : AudioListener::volume());
    // MIX_MAX_VOLUME is 128, so a source at 0.5 under a listener at 0.5 gets level 32, or 64 if it
    // ignores the listener.
    return static_cast<int>(std::lround(static_cast<float>(MIX_MAX_VOLUME) * level));
}

void SdlMixerAudio::applyVolume(int channel, const AudioSource& s) const {
    if (deviceOpen_ && channel >= 0) Mix_Volume(channel, channelVolume(s));
}

void SdlMixerAudio::play(AudioSource& s) {
    const int ch = claimChannel(s);
    Voice& v = voices_[static_cast<std::size_t>(ch)];
    v.startedAt = Time::unscaledTime();
    v.playing = s.clip() != nullptr;
    if (!deviceOpen_) return;
    // Comes before the clip and chunk checks, so a restart that turns out silent still cuts off
    // the earlier sound.
    Mix_HaltChannel(ch);
    if (!s.clip()) return;
    if (Mix_Chunk* chunk = chunkFor(*s.clip())) {
        applyVolume(ch, s);
        Mix_PlayChannel(ch, chunk, s.loop ? -1 : 0);
    }
}

void SdlMixerAudio::stop(AudioSource& s) {
    const int ch = channelOf(s);
    if (ch < 0) return;
    // The voice keeps its channel after a stop, ready for the next play; only sourceGone frees it.
    voices_[static_cast<std::size_t>(ch)].playing = false;
    if (deviceOpen_) Mix_HaltChannel(ch);
}

void SdlMixerAudio::volumeChanged(AudioSource& s) {
    applyVolume(channelOf(s), s);
}

// The new clip is heard from the next play, as with the headless backend.
void SdlMixerAudio::clipChanged(AudioSource&) {}

void SdlMixerAudio::listenerVolumeChanged(float) {
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].source) applyVolume(static_cast<int>(i), *voices_[i].source);
}

bool SdlMixerAudio::isPlaying(const AudioSource& s) const {
    const int ch = channelOf(s);
    if (ch < 0 || !s.clip()) return false;
    const Voice& v = voices_[static_cast<std::size_t>(ch)];
    if (!v.playing) return false;
    return s.loop || Time::unscaledTime() - v.startedAt < s.clip()->length;
}

void SdlMixerAudio::sourceGone(AudioSource& s) {
    const int ch = channelOf(s);
    if (ch < 0) return;
    if (deviceOpen_) Mix_HaltChannel(ch);
    // Cleared in place, not erased: erasing would shift the later voices away from their mixer
    // channels.
    voices_[static_cast<std::size_t>(ch)] = Voice{};
}

bool SdlMixerAudio::mixing(const AudioSource& s) const {
    const int ch = channelOf(s);
    return deviceOpen_ && ch >= 0 && Mix_Playing(ch) != 0;
}

int SdlMixerAudio::mixerLevel(const AudioSource& s) const {
    const int ch = channelOf(s);
    // A volume of -1 asks the mixer for the current level without changing it.
    return deviceOpen_ && ch >= 0 ? Mix_Volume(ch, -1) : 0;
}

bool SdlMixerAudio::hasSound(const std::string& clipName) const {
    auto it = chunks_.find(clipName);
    return it != chunks_.end() && it->second;
}

}  // namespace bl
