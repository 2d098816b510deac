// Audio sources, clips and the listener volume. Each source has one voice: play restarts it.
// The headless backend records every request so tests can hear what a player would.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

class AudioClip {
  public:
    std::string name;
    float length = 1.0f;
};

class AudioSource;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void play(AudioSource& source) = 0;
    virtual void stop(AudioSource& source) = 0;
    virtual void volumeChanged(AudioSource& source) = 0;
    virtual void clipChanged(AudioSource& source) = 0;
    virtual void listenerVolumeChanged(float volume) = 0;
    virtual bool isPlaying(const AudioSource& source) const = 0;
    virtual void sourceGone(AudioSource& source) = 0;
};

class AudioSource final : public Behaviour {
  public:
    BL_TYPE(AudioSource)
    bool playOnAwake = false;
    bool loop = false;

    AudioClip* clip() const { return clip_; }
    void setClip(AudioClip* c);
    float volume() const { return volume_; }
    void setVolume(float v);  // clamped to [0, 1]
    bool ignoreListenerVolume() const { return ignoreListenerVolume_; }
    void setIgnoreListenerVolume(bool on);

    void Play();  // always from the beginning
    void Stop();
    bool isPlaying() const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void describe(Fields<AudioSource>& f);

  private:
    AudioClip* clip_ = nullptr;
    float volume_ = 1.0f;
    bool ignoreListenerVolume_ = false;
};

class AudioListener {
  public:
    static float volume();
    static void setVolume(float v);  // clamped to [0, 1]
};

class Audio {
  public:
    // Null removes it. ScopedInstall (platform/scoped_install.h) pairs the two for a scope.
    static void install(AudioBackend* backend);
    static AudioBackend* installed();
};

}  // namespace bl
