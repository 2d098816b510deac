// The clip player and the animator. Clips are named with a length; a headless run advances
// them on the scaled clock so behaviours can ask what is playing. One clip per player may turn
// its object through keyed local Euler angles (a swinging needle, a door), so poses that
// behaviours read back move headless too. A player may also name a motion set (a file under
// assets/animations/): while one of its clips plays, the set's clip of the same name moves the
// object and its children through keyed local positions, rotations and scales.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

struct MotionSet;

class Animation final : public Behaviour {
  public:
    BL_TYPE(Animation)
    // Clip names in the order the designer listed them; the first is the default clip.
    std::vector<std::string> clips;
    std::vector<float> clipLengths;  // seconds per clip; missing entries read as 1 s
    bool playAutomatically = false;
    // Clips that wrap round at their end; every other clip stops there.
    std::vector<std::string> loopingClips;
    // While `rotationClip` plays, the object's local Euler angles follow `rotationKeys`, spread
    // evenly over the clip's length (the first at its start, the last at its end) and blended
    // linearly between neighbours. A stopped clip leaves the object where it was.
    std::string rotationClip;
    std::vector<Vector3> rotationKeys;
    // The motion set whose clips move children while the clips of the same names play; empty
    // for none. The player's own lengths and looping decide when a clip ends. When a clip
    // starts, every child property the set keys but this clip does not goes back to the pose
    // the scene gave it.
    std::string motion;

    // Playing the clip that is already playing lets it run on; another clip starts from 0.
    bool Play();
    bool Play(const std::string& clip);
    void Stop();
    bool isPlaying() const { return playing_; }
    bool IsPlaying(const std::string& clip) const { return playing_ && currentClip() == clip; }
    const std::string& currentClip() const;
    float clipTime() const { return time_; }
    // Non-finite speeds are ignored; a negative speed runs the clip backwards.
    void setSpeed(const std::string& clip, float speed);
    float speed(const std::string& clip) const;
    int playCount() const { return plays_; }  // starts from the beginning, for tests

    void Start() override;
    void Update() override;
    static void describe(Fields<Animation>& f);
    static std::string validate(const Animation& a);

  private:
    int indexOf(const std::string& clip) const;
    float lengthOf(int index) const;
    bool loops(const std::string& clip) const;
    void applyPose();
    void bindMotion();
    void startMotion();
    struct MotionTarget {
        Ref<Transform> target;  // null when the set names a child this object does not have
        Vector3 rest, from, last;
        bool applied = false;
    };
    const MotionSet* motionSet_ = nullptr;
    std::uint64_t motionGeneration_ = 0;
    std::vector<MotionTarget> motionTargets_;
    std::vector<float> speeds_;
    // The playing clip by its place in `clips`, not a copy of its name: a spawned effect's
    // first clip would otherwise copy a long name onto the heap mid-level.
    int current_ = -1;
    float time_ = 0.0f;
    bool playing_ = false;
    int plays_ = 0;
};

class Animator final : public Behaviour {
  public:
    BL_TYPE(Animator)
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // With no state machine headless, a trigger stays pending until it is reset.
    void SetTrigger(const std::string& name);
    bool triggerPending(const std::string& name) const;
    void ResetTrigger(const std::string& name);
    // Layer 0 weighs 1 and every other layer 0 until set; weights clamp to [0, 1] and
    // non-finite weights or negative layers are ignored.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;
    float speed = 1.0f;
    static void describe(Fields<Animator>& f);

    Animator() { triggers_.reserve(kTriggersRoom); }

  private:
    // Built with the scene: a runner's first trigger comes at the finish line, mid-level.
    static constexpr std::size_t kTriggersRoom = 4;
    std::vector<std::pair<std::string, bool>> bools_;
    std::vector<std::string> triggers_;
    std::vector<float> layerWeights_{1.0f};
};

}  // namespace bl
