/*
 * Parses, checks and hands over the settings of the simulated ad network. Command-line text
 * becomes an AdNetworkOverride, whose given fields over() lays on top of a base. The component
 * gathers its scene values through settings(), which serves both validation and Awake. Text and
 * scene values go through the same range helpers, so both obey the same limits. Awake passes on
 * the scene's values alone; the stored override isn't applied in this step.
 */
#include "runtime/services/ad_network_settings.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "runtime/services/simulated_ads.h"

namespace bl {

namespace {
// Empty until set, which leaves a base unchanged. It has no lock, so setting it must not overlap
// with reads on other threads.
AdNetworkOverride g_override;

constexpr float kMaxSeconds = 600.0f;

// Control characters become '?' so that an error stays on one line. Without the cast, UTF-8 bytes
// would be negative where char is signed and turn into '?' as well.
std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    return out + "\"";
}

// The whole text must be consumed, so "0.5s", " 1" and an empty value are refused. from_chars also
// accepts "inf" and "nan", hence the finiteness test.
std::optional<float> number(std::string_view text) {
    float v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool fraction(float v) {
    return v >= 0.0f && v <= 1.0f;
}
bool seconds(float v) {
    return v >= 0.0f && v <= kMaxSeconds;
}
}  // namespace

AdNetworkSettings AdNetworkOverride::over(AdNetworkSettings base) const {
    // Tests whether a value was given, not whether it is nonzero, so failures=0 does override the
    // base.
    if (latency) base.latency = *latency;
    if (fill) base.fill = *fill;
    if (failures) base.failures = *failures;
    if (cooldown) base.cooldown = *cooldown;
    if (seed) base.seed = *seed;
    return base;
}

bool parseAdNetworkOverride(std::string_view text, AdNetworkOverride& out, std::string& error) {
    // Filled apart from out, which stays untouched on failure. A repeated name is accepted and its
    // last value wins.
    AdNetworkOverride parsed;
    std::size_t start = 0;
    for (;;) {
        // When no comma is left, find gives npos and min turns it into the end of the text. Empty
        // text or a trailing comma yields an empty part, which is refused below.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view part = text.substr(start, comma - start);
        const std::size_t eq = part.find('=');
        if (eq == std::string_view::npos || eq == 0) {
            error =
                "expected NAME=VALUE pairs joined by commas (latency, fill, failures, cooldown, "
                "seed), found " +
                quoted(part);
            return false;
        }
        const std::string_view name = part.substr(0, eq), value = part.substr(eq + 1);
        const std::optional<float> v = number(value);
        if (name == "latency" || name == "cooldown") {
            if (!v || !seconds(*v)) {
                error = std::string(name) + " must be a number of seconds from 0 to 600, found " +
                        quoted(value);
                return false;
            }
            (name == "latency" ? parsed.latency : parsed.cooldown) = *v;
        } else if (name == "fill" || name == "failures") {
            if (!v || !fraction(*v)) {
                error = std::string(name) + " must be a number from 0 to 1, found " + quoted(value);
                return false;
            }
            (name == "fill" ? parsed.fill : parsed.failures) = *v;
        } else if (name == "seed") {
            // Parsed again as an integer because a float can't hold every seed: 16777217 would
            // become 16777216. A minus sign is refused for an unsigned type.
            std::uint64_t s = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), s);
            if (value.empty() || ec != std::errc() || end != value.data() + value.size()) {
                error = "seed must be a whole number from 0 to 18446744073709551615, found " +
                        quoted(value);
                return false;
            }
            parsed.seed = s;
        } else {
            error = "unknown setting " + quoted(name) +
                    " (expected latency, fill, failures, cooldown or seed)";
            return false;
        }
        if (comma == text.size()) break;
        start = comma + 1;
    }
    out = parsed;
    return true;
}

void setAdNetworkOverride(const AdNetworkOverride& o) {
    g_override = o;
}
const AdNetworkOverride& adNetworkOverride() {
    return g_override;
}

std::string adNetworkSettingsFault(const AdNetworkSettings& s) {
    char buf[96];
    auto say = [&](const char* what, float v) {
        std::snprintf(buf, sizeof buf, "%s (found %g)", what, static_cast<double>(v));
        return std::string(buf);
    };
    // Checks run in a fixed order and only the first fault is reported. The seed has no check, as
    // any 64-bit value will do.
    if (!std::isfinite(s.latency) || !seconds(s.latency))
        return say("latency must be 0 to 600 seconds", s.latency);
    if (!std::isfinite(s.cooldown) || !seconds(s.cooldown))
        return say("cooldown must be 0 to 600 seconds", s.cooldown);
    if (!std::isfinite(s.fill) || !fraction(s.fill))
        return say("fill must be a chance from 0 to 1", s.fill);
    if (!std::isfinite(s.failures) || !fraction(s.failures))
        return say("failures must be a chance from 0 to 1", s.failures);
    return {};
}

AdNetworkSettings AdNetwork::settings() const {
    AdNetworkSettings s;
    s.latency = latency;
    s.fill = fill;
    s.failures = failures;
    s.cooldown = cooldown;
    // A negative seed would wrap to a huge value; describe declares a lower bound of 0.
    s.seed = static_cast<std::uint64_t>(seed);
    return s;
}

void AdNetwork::Awake() {
    if (SimulatedAdNetwork* network = SimulatedAdNetwork::installed())
        network->configure(settings());
}

// Only the seed gets bounds here, up to the largest 32-bit int. The float ranges are checked in
// validate.
void AdNetwork::describe(Fields<AdNetwork>& f) {
    f.field("latency", &AdNetwork::latency)
        .field("fill", &AdNetwork::fill)
        .field("failures", &AdNetwork::failures)
        .field("cooldown", &AdNetwork::cooldown)
        .field("seed", &AdNetwork::seed, 0, 2147483647);
}

std::string AdNetwork::validate(const AdNetwork& n) {
    return adNetworkSettingsFault(n.settings());
}

}  // namespace bl
