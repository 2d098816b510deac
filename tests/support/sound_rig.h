// A sound manager with every source and clip list filled, named after what it plays
// ("Glass", "Door", "Swipe" ...), so a test can count what a player would hear.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/audio/sound_manager.h"
#include "tests/support/game_world.h"

namespace bl::test {

// Fills a Sound_Manager so that a test can tell sounds apart by clip name. The constructor builds
// a parent object, hangs one named AudioSource under it per field, then fills the clip lists. The
// sources and lists hold raw pointers to clips that the rig owns, so the rig must outlive their
// use.
struct SoundRig {
    std::vector<std::unique_ptr<AudioClip>> clips;
    Sound_Manager* sm = nullptr;

    // Each clip has its own heap allocation, so pointers handed out earlier stay valid when the
    // vector grows.
    AudioClip* clip(const std::string& name) {
        clips.push_back(std::make_unique<AudioClip>());
        clips.back()->name = name;
        return clips.back().get();
    }
    // The child object takes the plain name and its clip adds a suffix: "Glass" plays
    // "Glass_clip", which keeps it distinct from the list clips such as "glassA".
    Ref<AudioSource> source(GameWorld& g, GameObject& parent, const std::string& name) {
        GameObject& o = g.world.createObject(name, &parent.transform());
        AudioSource& s = o.addComponent<AudioSource>();
        s.setClip(clip(name + "_clip"));
        return s;
    }
    // Builds the manager, runs one frame so it settles, and clears the recorded audio.
    explicit SoundRig(GameWorld& g) {
        GameObject& root = g.world.createObject("SoundManager");
        sm = &root.addComponent<Sound_Manager>();
        for (auto [field, name] :
             std::vector<std::pair<Ref<AudioSource> Sound_Manager::*, const char*>>{
                 {&Sound_Manager::Playarea_BG, "Music"},
                 {&Sound_Manager::BT_Sound, "Click"},
                 {&Sound_Manager::BT_Buy_Sound, "Buy"},
                 {&Sound_Manager::Win_Dialog, "Win"},
                 {&Sound_Manager::Fail_dialog, "Fail"},
                 {&Sound_Manager::Coin_Collect_Button, "Coin"},
                 {&Sound_Manager::Crowd_New_Record, "Crowd"},
                 {&Sound_Manager::TargetSuccess, "Target"},
                 {&Sound_Manager::GunFire, "Gun"},
                 {&Sound_Manager::Glass_Break, "Glass"},
                 {&Sound_Manager::Character_Death, "Death"},
                 {&Sound_Manager::Door_Hit, "Door"},
                 {&Sound_Manager::Swipe, "Swipe"},
                 {&Sound_Manager::PositiveObject, "Plus"},
                 {&Sound_Manager::NagativeObject, "Minus"}})
            sm->*field = source(g, root, name);
        // Gives ten distinct names, gun1 to gun10.
        for (int i = 1; i <= 10; ++i) sm->GunFire_Clip.push_back(clip("gun" + std::to_string(i)));
        sm->Glass_Break_Clip = {clip("glassA"), clip("glassB")};
        sm->Character_Death_Clip = {clip("deathA")};
        sm->Door_Hit_Clip = {clip("doorA"), clip("doorB"), clip("doorC")};
        // The frame must come before the clear, or anything played while starting up would be
        // counted by the test.
        g.frames(1);
        g.audio.clear();
    }
};

}  // namespace bl::test
