// The headless audio backend: keeps each source's voice state on the scaled clock and records
// every play, stop, clip change and volume change so tests and the simulator can hear a run.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace bl {

class NullAudio final : public AudioBackend {
  public:
    enum class What { Play, Stop, Clip, Volume, ListenerVolume };
    struct Event {
        What what;
        std::string source;   // the source's object name
        std::string clip;     // the clip at the time of the event
        float volume = 0.0f;  // source volume, or the listener volume
    };

    // Room for every source a level plays at once, so a sound's first play mid-level takes
    // nothing from the heap; more grow the list as before.
    NullAudio() { voices_.reserve(kVoicesRoom); }
    void play(AudioSource& source) override;
    void stop(AudioSource& source) override;
    void volumeChanged(AudioSource& source) override;
    void clipChanged(AudioSource& source) override;
    void listenerVolumeChanged(float volume) override;
    bool isPlaying(const AudioSource& source) const override;
    void sourceGone(AudioSource& source) override;

    const std::vector<Event>& events() const { return events_; }
    void clear() { events_.clear(); }
    // A run that never reads the log (the simulator) keeps none: a level with more sounds than
    // any before would otherwise step its memory up, hundreds of levels in.
    void keepEvents(bool keep) {
        keepEvents_ = keep;
        if (!keep) events_ = {};
    }
    // Plays of the source on the object with this name.
    int plays(const std::string& sourceObject) const;
    // The level a listener would hear from this source now (0 when it is not playing).
    float audibleVolume(const AudioSource& source) const;

  private:
    static constexpr std::size_t kVoicesRoom = 64;
    struct Voice {
        const AudioSource* source;
        double startedAt;  // unscaled seconds: audio keeps playing through a pause
        bool playing;
    };
    Voice* voice(const AudioSource& s);
    const Voice* voice(const AudioSource& s) const;
    void record(What w, const AudioSource& s);
    std::vector<Voice> voices_;
    std::vector<Event> events_;
    bool keepEvents_ = true;
};

}  // namespace bl
