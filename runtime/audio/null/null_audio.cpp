/*
 * Tracks what each source would be sounding without producing any sound. A play stamps the
 * source's voice with the unscaled time, and isPlaying later compares that stamp with the clip's
 * length, so nothing has to tick or expire a voice. Voices are matched by the source's address,
 * which is why sourceGone must drop the entry before that address can be reused. The event log
 * stands apart: plays counts from it alone, and the playing state never depends on it.
 */
#include "runtime/audio/null/null_audio.h"

#include <algorithm>

#include "platform/core/time.h"

namespace bl {

NullAudio::Voice* NullAudio::voice(const AudioSource& s) {
    for (auto& v : voices_)
        if (v.source == &s) return &v;
    return nullptr;
}

const NullAudio::Voice* NullAudio::voice(const AudioSource& s) const {
    for (const auto& v : voices_)
        if (v.source == &s) return &v;
    return nullptr;
}

void NullAudio::record(What w, const AudioSource& s) {
    if (!keepEvents_) return;
    events_.push_back(
        {w, s.gameObject().name, s.clip() ? s.clip()->name : std::string(), s.volume()});
}

void NullAudio::play(AudioSource& s) {
    Voice* v = voice(s);
    if (!v) {
        voices_.push_back({&s, 0.0, false});
        v = &voices_.back();
    }
    v->startedAt = Time::unscaledTime();
    v->playing = s.clip() != nullptr;
    record(What::Play, s);
}

void NullAudio::stop(AudioSource& s) {
    if (Voice* v = voice(s)) v->playing = false;
    record(What::Stop, s);
}

void NullAudio::volumeChanged(AudioSource& s) {
    record(What::Volume, s);
}
void NullAudio::clipChanged(AudioSource& s) {
    record(What::Clip, s);
}

void NullAudio::listenerVolumeChanged(float volume) {
    if (keepEvents_) events_.push_back({What::ListenerVolume, "", "", volume});
}

bool NullAudio::isPlaying(const AudioSource& s) const {
    const Voice* v = voice(s);
    if (!v || !v->playing || !s.clip()) return false;
    // A one-shot of length 1.5 started at 10.0 still plays at 11.4 and has ended at 11.5. The loop
    // flag and the clip are read at the time of asking, not remembered from the play.
    return s.loop || Time::unscaledTime() - v->startedAt < s.clip()->length;
}

void NullAudio::sourceGone(AudioSource& s) {
    std::erase_if(voices_, [&](const Voice& v) { return v.source == &s; });
}

int NullAudio::plays(const std::string& sourceObject) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const Event& e) {
        return e.what == What::Play && e.source == sourceObject;
    }));
}

float NullAudio::audibleVolume(const AudioSource& s) const {
    if (!isPlaying(s)) return 0.0f;
    return s.volume() * (s.ignoreListenerVolume() ? 1.0f : AudioListener::volume());
}

}  // namespace bl
