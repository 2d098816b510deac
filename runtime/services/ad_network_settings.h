// How the simulated ad network behaves: its answer time, how often it has an ad, how often a
// video fails to play, and how long after a paid video it offers the next. Scene data sets
// them (the AdNetwork component); `--ads` on the command line overrides any of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

struct AdNetworkSettings {
    // Defaults near what a rewarded-video network answers on a phone in a good market.
    float latency = 1.0f;    // seconds from a request to the network's answer
    float fill = 0.9f;       // chance that a load finds an ad
    float failures = 0.02f;  // chance that a video shown fails to play
    float cooldown = 30.0f;  // seconds after a paid video before another is on offer
    std::uint64_t seed = 1;  // the network's own draws, so a run can be replayed

    bool operator==(const AdNetworkSettings&) const = default;
};

// Any of the settings, each only when given.
struct AdNetworkOverride {
    std::optional<float> latency, fill, failures, cooldown;
    std::optional<std::uint64_t> seed;
    AdNetworkSettings over(AdNetworkSettings base) const;
};

// "latency=0.5,fill=0.8,failures=0,cooldown=60,seed=7" (any subset, any order). False with a
// one-line `error` that quotes the offending part.
bool parseAdNetworkOverride(std::string_view text, AdNetworkOverride& out, std::string& error);

// What the command line asked for; applied over the scene's settings for the whole run.
void setAdNetworkOverride(const AdNetworkOverride& o);
const AdNetworkOverride& adNetworkOverride();

// The empty string when the settings are sound, else the fault.
std::string adNetworkSettingsFault(const AdNetworkSettings& s);

// The scene's settings for the simulated network; it configures the network when it wakes.
// Outside the desktop stand-in there is nothing to configure and it does nothing.
class AdNetwork final : public Behaviour {
  public:
    BL_TYPE(AdNetwork)
    float latency = AdNetworkSettings{}.latency;
    float fill = AdNetworkSettings{}.fill;
    float failures = AdNetworkSettings{}.failures;
    float cooldown = AdNetworkSettings{}.cooldown;
    int seed = 1;

    void Awake() override;
    AdNetworkSettings settings() const;
    static void describe(Fields<AdNetwork>& f);
    static std::string validate(const AdNetwork& n);
};

}  // namespace bl
