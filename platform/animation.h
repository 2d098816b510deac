// The clip player and the animator. Clips are named with a length; a headless run advances
// them on the scaled clock so behaviours can ask what is playing.
#pragma once

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

class Animation final : public Behaviour {
public:
    BL_TYPE(Animation)
    // Clip names in the order the designer listed them; the first is the default clip.
    std::vector<std::string> clips;
    std::vector<float> clipLengths;  // seconds per clip; missing entries read as 1 s
    bool playAutomatically = false;

    // Playing the clip that is already playing lets it run on; another clip starts from 0.
    bool Play();
    bool Play(const std::string& clip);
    void Stop();
    bool isPlaying() const { return playing_; }
    bool IsPlaying(const std::string& clip) const { return playing_ && current_ == clip; }
    const std::string& currentClip() const { return current_; }
    float clipTime() const { return time_; }
    void setSpeed(const std::string& clip, float speed);
    float speed(const std::string& clip) const;
    int playCount() const { return plays_; }  // starts from the beginning, for tests

    void Start() override;
    void Update() override;
    static void describe(Fields<Animation>& f);

private:
    int indexOf(const std::string& clip) const;
    std::vector<float> speeds_;
    std::string current_;
    float time_ = 0.0f;
    bool playing_ = false;
    int plays_ = 0;
};

class Animator final : public Behaviour {
public:
    BL_TYPE(Animator)
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    bool triggerPending(const std::string& name) const;
    void ResetTrigger(const std::string& name);
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;
    float speed = 1.0f;
    static void describe(Fields<Animator>& f);

private:
    std::vector<std::pair<std::string, bool>> bools_;
    std::vector<std::string> triggers_;
    std::vector<float> layerWeights_{1.0f};
};

}  // namespace bl
