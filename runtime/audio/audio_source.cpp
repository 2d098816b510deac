// Audio sources forward every request to the installed backend; with none installed they
// stay silent, which is what a headless run without audio wants.
#include <algorithm>
#include <cmath>

#include "platform/audio.h"

namespace bl {

namespace {
AudioBackend* g_backend = nullptr;
float g_listenerVolume = 1.0f;

float clampVolume(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

void Audio::install(AudioBackend* backend) {
    g_backend = backend;
}
AudioBackend* Audio::installed() {
    return g_backend;
}

float AudioListener::volume() {
    return g_listenerVolume;
}
void AudioListener::setVolume(float v) {
    g_listenerVolume = clampVolume(v);
    if (g_backend) g_backend->listenerVolumeChanged(g_listenerVolume);
}

void AudioSource::setClip(AudioClip* c) {
    clip_ = c;
    if (g_backend) g_backend->clipChanged(*this);
}

void AudioSource::setVolume(float v) {
    volume_ = clampVolume(v);
    if (g_backend) g_backend->volumeChanged(*this);
}

void AudioSource::setIgnoreListenerVolume(bool on) {
    ignoreListenerVolume_ = on;
    if (g_backend) g_backend->volumeChanged(*this);
}

void AudioSource::Play() {
    if (g_backend && isActiveAndEnabled()) g_backend->play(*this);
}

void AudioSource::Stop() {
    if (g_backend) g_backend->stop(*this);
}

bool AudioSource::isPlaying() const {
    return g_backend && g_backend->isPlaying(*this);
}

void AudioSource::Awake() {
    if (playOnAwake && enabled()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    if (g_backend) g_backend->sourceGone(*this);
}

// Loaded values land before Awake, when no backend needs telling yet.
void AudioSource::describe(Fields<AudioSource>& f) {
    f.field("clip", &AudioSource::clip_)
        .field("volume", &AudioSource::volume_)
        .field("ignoreListenerVolume", &AudioSource::ignoreListenerVolume_)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("loop", &AudioSource::loop);
}

}  // namespace bl
