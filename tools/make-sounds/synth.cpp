#include "tools/make-sounds/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

namespace bl::sounds {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kSampleRate;

// xorshift32: the same sequence everywhere, unlike the standard library's distributions.
struct Noise {
    std::uint32_t state;
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t bits() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    double uniform() { return static_cast<double>(bits()) / 4294967296.0; }  // [0, 1)
    double between(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    double sample() { return uniform() * 2.0 - 1.0; }
};

enum class Wave { Sine, Triangle, Square, Saw };

double wave(Wave w, double phase) {  // phase in cycles
    const double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(2.0 * kPi * p);
        case Wave::Triangle:
            return 4.0 * std::abs(p - 0.5) - 1.0;
        case Wave::Square:
            return p < 0.5 ? 1.0 : -1.0;
        case Wave::Saw:
            return 2.0 * p - 1.0;
    }
    return 0.0;
}

using Buffer = std::vector<double>;

std::size_t at(double seconds) {
    return static_cast<std::size_t>(std::max(0.0, seconds) * kRate);
}

// A note: pitch glides exponentially from `from` to `to` Hz over its length; loudness rises
// over `attack` seconds, then falls by e every 1/decay seconds, and fades out over the last
// 5 ms so nothing clicks where it stops.
struct Tone {
    double start = 0, length = 0.1, from = 440, to = 440, amp = 0.5;
    Wave shape = Wave::Sine;
    double attack = 0.002, decay = 0.0;
    double vibratoHz = 0.0, vibratoDepth = 0.0;  // depth as a fraction of the pitch
};

void add(Buffer& b, const Tone& t) {
    const std::size_t first = at(t.start);
    const std::size_t count = at(t.length);
    double phase = 0.0;
    for (std::size_t i = 0; i < count && first + i < b.size(); ++i) {
        const double s = static_cast<double>(i) / kRate;
        const double k = t.length > 0 ? s / t.length : 0.0;
        double hz = t.from * std::pow(t.to / t.from, k);
        if (t.vibratoDepth > 0) hz *= 1.0 + t.vibratoDepth * std::sin(2.0 * kPi * t.vibratoHz * s);
        phase += hz / kRate;
        double env = std::exp(-t.decay * s);
        if (s < t.attack) env *= s / t.attack;
        const double tail = t.length - s;
        if (tail < 0.005) env *= tail / 0.005;
        b[first + i] += t.amp * env * wave(t.shape, phase);
    }
}

// A burst of noise through a state-variable filter whose centre glides from `fromHz` to `toHz`;
// `band` picks the low-pass, band-pass or high-pass output.
enum class Band { Low, Pass, High };
struct Hiss {
    double start = 0, length = 0.05, fromHz = 2000, toHz = 2000, amp = 0.5;
    Band band = Band::Pass;
    double q = 0.7, attack = 0.001, decay = 0.0;
    std::uint32_t seed = 1;
};

void add(Buffer& b, const Hiss& h) {
    Noise n(h.seed);
    double low = 0.0, bandOut = 0.0;
    const std::size_t first = at(h.start);
    const std::size_t count = at(h.length);
    for (std::size_t i = 0; i < count && first + i < b.size(); ++i) {
        const double s = static_cast<double>(i) / kRate;
        const double k = h.length > 0 ? s / h.length : 0.0;
        const double fc = std::min(h.fromHz * std::pow(h.toHz / h.fromHz, k), kRate / 6.0);
        const double f = 2.0 * std::sin(kPi * fc / kRate);
        const double x = n.sample();
        low += f * bandOut;
        const double high = x - low - h.q * bandOut;
        bandOut += f * high;
        const double y = h.band == Band::Low ? low : h.band == Band::Pass ? bandOut : high;
        double env = std::exp(-h.decay * s);
        if (s < h.attack) env *= s / h.attack;
        const double tail = h.length - s;
        if (tail < 0.005) env *= tail / 0.005;
        b[first + i] += h.amp * env * y;
    }
}

// A struck bar: partials of a bell, each dying faster the higher it is.
void bell(Buffer& b, double start, double hz, double amp, double length) {
    const std::array<std::pair<double, double>, 4> partials{
        {{1.0, 1.0}, {2.0, 0.5}, {2.76, 0.35}, {5.4, 0.2}}};
    for (auto [ratio, level] : partials)
        add(b, Tone{start, length, hz * ratio, hz * ratio, amp * level, Wave::Sine, 0.001,
                    4.0 + 3.0 * ratio});
}

void pluck(Buffer& b, double start, double hz, double amp, double length,
           Wave shape = Wave::Triangle) {
    add(b, Tone{start, length, hz, hz, amp, shape, 0.004, 5.0});
    add(b, Tone{start, length, hz * 2.0, hz * 2.0, amp * 0.3, Wave::Sine, 0.004, 9.0});
}

double note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// --- the recipes --------------------------------------------------------------------------

void click(Buffer& b, int) {
    add(b, Tone{0.0, 0.05, 2100, 1500, 0.8, Wave::Sine, 0.0005, 90.0});
    add(b, Hiss{0.0, 0.012, 6000, 6000, 0.5, Band::High, 0.7, 0.0005, 200.0, 11});
}

void buy(Buffer& b, int) {
    add(b, Hiss{0.0, 0.06, 5000, 7000, 0.5, Band::High, 0.7, 0.001, 50.0, 21});
    bell(b, 0.0, note(19), 0.5, 0.25);  // E6
    bell(b, 0.09, note(24), 0.6, 0.7);  // A6
}

void win(Buffer& b, int) {
    const int arpeggio[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) pluck(b, 0.15 * i, note(arpeggio[i]), 0.45, 0.5);
    for (int tone : {3, 7, 10, 15})
        add(b,
            Tone{0.6, 1.85, note(tone), note(tone), 0.18, Wave::Triangle, 0.05, 1.4, 5.0, 0.004});
    Noise n(31);
    for (int i = 0; i < 14; ++i)
        bell(b, 0.6 + n.between(0.0, 1.3), n.between(2000, 4200), 0.08, 0.4);
}

void fail(Buffer& b, int) {
    const int steps[] = {-2, -3, -4};  // G4 F#4 F4
    for (int i = 0; i < 3; ++i)
        add(b, Tone{0.33 * i, 0.3, note(steps[i]), note(steps[i]) * 0.98, 0.35, Wave::Square, 0.01,
                    2.0});
    add(b, Tone{1.0, 0.99, note(-5), note(-5) * 0.94, 0.35, Wave::Square, 0.01, 1.2, 6.0,
                0.02});  // E4
    // Square waves are harsh; a soft low-pass makes them a muted trumpet.
    double y = 0.0;
    for (double& s : b) s = (y += 0.18 * (s - y));
}

void coin(Buffer& b, int) {
    add(b, Tone{0.0, 0.09, note(14), note(14), 0.35, Wave::Square, 0.001, 4.0});   // B5
    add(b, Tone{0.08, 0.45, note(19), note(19), 0.35, Wave::Square, 0.001, 5.0});  // E6
    const int sparkle[] = {19, 23, 26, 31, 35};
    for (int i = 0; i < 5; ++i) bell(b, 0.35 + 0.11 * i, note(sparkle[i]), 0.25, 0.45);
    double y = 0.0;
    for (double& s : b) s = (y += 0.45 * (s - y));
}

void crowd(Buffer& b, int) {
    const double len = static_cast<double>(b.size()) / kRate;
    // Many voices: bands of noise around the vowel formants, swelling in and dying away.
    const std::array<std::pair<double, double>, 3> formants{
        {{700, 0.6}, {1200, 0.35}, {2600, 0.2}}};
    std::uint32_t seed = 41;
    for (auto [hz, level] : formants)
        add(b, Hiss{0.0, len, hz, hz * 1.1, level, Band::Pass, 0.9, 0.5, 0.45, seed++});
    // Hands clapping: short bright bursts at uneven times.
    Noise n(43);
    for (int i = 0; i < 70; ++i) {
        const double t = n.between(0.05, len - 0.6);
        add(b, Hiss{t, 0.03, 1800, 1800, n.between(0.15, 0.4), Band::High, 0.7, 0.001, 120.0,
                    n.bits()});
    }
    // A few whistles rising over the noise.
    for (int i = 0; i < 3; ++i) {
        const double t = n.between(0.2, 2.0);
        add(b, Tone{t, 0.5, 1800, 2600, 0.08, Wave::Sine, 0.05, 2.0, 7.0, 0.01});
    }
}

void target(Buffer& b, int) {
    bell(b, 0.0, note(12), 0.6, 0.6);
}  // A5

void glass(Buffer& b, int variant) {
    const double len = static_cast<double>(b.size()) / kRate;
    Noise n(static_cast<std::uint32_t>(50 + variant));
    add(b, Hiss{0.0, 0.05, 3000, 8000, 0.9, Band::High, 0.6, 0.0005, 50.0, n.bits()});
    add(b, Hiss{0.0, 0.25, 2500, 1500, 0.3, Band::Pass, 0.5, 0.001, 14.0, n.bits()});
    // Shards: high pings that scatter after the crack.
    for (int i = 0; i < 28; ++i) {
        const double t = n.between(0.0, len * 0.55);
        const double hz = n.between(2200, 7500);
        add(b, Tone{t, std::min(0.25, len - t), hz, hz, n.between(0.05, 0.2), Wave::Sine, 0.0005,
                    n.between(15, 40)});
    }
}

void death(Buffer& b, int variant) {
    const double len = static_cast<double>(b.size()) / kRate;
    const double top = variant == 1 ? 520 : 430;
    add(b, Tone{0.0, 0.12, 120, 50, 0.8, Wave::Sine, 0.001, 25.0});  // the blow
    add(b, Hiss{0.0, 0.08, 800, 300, 0.5, Band::Low, 0.7, 0.001, 40.0,
                static_cast<std::uint32_t>(60 + variant)});
    add(b, Tone{0.05, len * 0.7, top, 70, 0.4, Wave::Square, 0.01, 1.5, 9.0, 0.03});
    double y = 0.0;
    for (double& s : b) s = (y += 0.25 * (s - y));
}

void doorHit(Buffer& b, int variant) {
    const double pitch = variant == 1 ? 1.0 : variant == 2 ? 0.85 : 1.18;
    const auto seed = static_cast<std::uint32_t>(70 + variant);
    add(b, Tone{0.0, 0.3, 140 * pitch, 55 * pitch, 0.9, Wave::Sine, 0.001, 14.0});
    add(b, Hiss{0.0, 0.06, 1200 * pitch, 400 * pitch, 0.6, Band::Low, 0.7, 0.0005, 45.0, seed});
    add(b, Tone{0.0, 0.15, 320 * pitch, 300 * pitch, 0.25, Wave::Triangle, 0.001, 30.0});
    if (variant == 3)
        add(b, Tone{0.18, 0.28, 120 * pitch, 50 * pitch, 0.5, Wave::Sine, 0.001, 16.0});
}

void swipe(Buffer& b, int) {
    const double len = static_cast<double>(b.size()) / kRate;
    add(b, Hiss{0.0, len * 0.9, 400, 3200, 0.9, Band::Pass, 0.25, 0.08, 6.0, 81});
}

void positive(Buffer& b, int) {
    pluck(b, 0.0, note(7), 0.5, 0.2, Wave::Sine);     // E5
    pluck(b, 0.09, note(14), 0.55, 0.4, Wave::Sine);  // B5
    bell(b, 0.09, note(26), 0.12, 0.35);
}

void negative(Buffer& b, int) {
    add(b, Tone{0.0, 0.42, 240, 110, 0.5, Wave::Saw, 0.005, 3.0, 14.0, 0.04});
    add(b, Tone{0.0, 0.42, 243, 112, 0.3, Wave::Saw, 0.005, 3.0});
    double y = 0.0;
    for (double& s : b) s = (y += 0.2 * (s - y));
}

void gunFire(Buffer& b, int variant) {
    // Ten balls, ten weights: the heavier the ball, the lower and longer its shot.
    const double pitch = 1.3 - 0.06 * variant;
    const auto seed = static_cast<std::uint32_t>(90 + variant);
    const double len = static_cast<double>(b.size()) / kRate;
    add(b, Hiss{0.0, 0.04, 3500 * pitch, 900 * pitch, 0.8, Band::Low, 0.7, 0.0005, 60.0, seed});
    add(b, Tone{0.0, len * 0.8, 320 * pitch, 55 * pitch, 0.7, Wave::Sine, 0.001, 10.0});
    add(b, Hiss{0.01, len * 0.6, 1200, 500, 0.15, Band::Pass, 0.6, 0.01, 9.0, seed + 100});
}

// Sixteen beats at 150 per minute, an exact loop: every note ends inside the loop, so the
// join is as clean as any other bar line. C, A minor, F and G, four beats each.
void music(Buffer& b, int) {
    const double beat = static_cast<double>(b.size()) / kRate / 16.0;
    const int roots[] = {-21, -24, -28, -26};  // C3 A2 F2 G2
    const std::array<std::array<int, 3>, 4> chords{{{3, 7, 10}, {0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}}};
    Noise n(101);
    for (int bar = 0; bar < 4; ++bar) {
        for (int i = 0; i < 8; ++i) {  // bass in eighths, root and octave
            const double t = (bar * 4 + i * 0.5) * beat;
            const double hz = note(roots[bar] + (i % 2 ? 12 : 0));
            add(b, Tone{t, beat * 0.45, hz, hz, 0.35, Wave::Triangle, 0.005, 6.0});
        }
        for (int i = 0; i < 8; ++i) {  // arpeggio over the chord
            const double t = (bar * 4 + i * 0.5 + 0.25) * beat;
            const int tone =
                chords[static_cast<std::size_t>(bar)][static_cast<std::size_t>(i % 3)] +
                (i >= 4 ? 12 : 0);
            pluck(b, t, note(tone), 0.16, beat * 0.45);
        }
        for (int k : {0, 1, 2}) {  // a soft pad under it all
            const double hz =
                note(chords[static_cast<std::size_t>(bar)][static_cast<std::size_t>(k)] - 12);
            add(b, Tone{bar * 4 * beat, 4 * beat - 0.01, hz, hz, 0.05, Wave::Sine, 0.2, 0.4});
        }
    }
    for (int i = 0; i < 16; ++i) {
        const double t = i * beat;
        add(b, Tone{t, beat * 0.6, 130, 45, 0.7, Wave::Sine, 0.001, 9.0});  // kick
        add(b, Hiss{t + beat * 0.5, 0.04, 7000, 7000, 0.12, Band::High, 0.7, 0.0005, 70.0,
                    n.bits()});  // hat
        if (i % 2 == 1) {        // snare on the off beats
            add(b, Hiss{t, 0.15, 1800, 1800, 0.35, Band::Pass, 0.4, 0.0005, 22.0, n.bits()});
            add(b, Tone{t, 0.1, 190, 160, 0.25, Wave::Triangle, 0.0005, 25.0});
        }
    }
}

struct Recipe {
    void (*make)(Buffer&, int);
    int variant;
    double peak;
    double drive = 0.0;  // above 0: soft-clipped that hard, for a clip played far down
};

const std::map<std::string, Recipe>& recipes() {
    static const std::map<std::string, Recipe> table = [] {
        std::map<std::string, Recipe> t{
            {"Playarea_BG", {music, 0, 0.97, 2.5}},
            {"BT_Click", {click, 0, 0.7}},
            {"BT_Buy", {buy, 0, 0.7}},
            {"Win_Dialog", {win, 0, 0.8}},
            {"Fail_Dialog", {fail, 0, 0.55}},
            {"Coin_Collect", {coin, 0, 0.7}},
            {"Crowd_New_Record", {crowd, 0, 0.75}},
            {"Target_Success", {target, 0, 0.7}},
            {"Swipe", {swipe, 0, 0.6}},
            {"Positive_Collect", {positive, 0, 0.7}},
            {"Nagative_Collect", {negative, 0, 0.7}},
        };
        for (int v = 1; v <= 3; ++v)
            t.emplace("Glass_Break_" + std::to_string(v), Recipe{glass, v, 0.75});
        for (int v = 1; v <= 2; ++v)
            t.emplace("Character_Death_" + std::to_string(v), Recipe{death, v, 0.8});
        for (int v = 1; v <= 3; ++v)
            t.emplace("Door_Hit_" + std::to_string(v), Recipe{doorHit, v, 0.85});
        for (int v = 1; v <= 10; ++v)
            t.emplace("GunFire_" + std::to_string(v), Recipe{gunFire, v, 0.75});
        return t;
    }();
    return table;
}

}  // namespace

std::optional<std::vector<std::int16_t>> render(const std::string& clip, double seconds) {
    const auto it = recipes().find(clip);
    if (it == recipes().end() || !(seconds > 0.0)) return std::nullopt;
    Buffer b(static_cast<std::size_t>(std::llround(seconds * kRate)), 0.0);
    it->second.make(b, it->second.variant);
    double peak = 0.0;
    for (double s : b) peak = std::max(peak, std::abs(s));
    // The game plays the music at a tenth of its slider, so the loop is made as loud as it
    // will go: squeezed through a soft clip before it is scaled to its peak.
    if (it->second.drive > 0.0 && peak > 0.0) {
        for (double& s : b) s = std::tanh(it->second.drive * s / peak);
        peak = 0.0;
        for (double s : b) peak = std::max(peak, std::abs(s));
    }
    const double gain = peak > 0.0 ? it->second.peak / peak : 0.0;
    std::vector<std::int16_t> out(b.size());
    for (std::size_t i = 0; i < b.size(); ++i)
        out[i] =
            static_cast<std::int16_t>(std::lround(std::clamp(b[i] * gain, -1.0, 1.0) * 32767.0));
    return out;
}

std::vector<unsigned char> wavFile(const std::vector<std::int16_t>& samples) {
    std::vector<unsigned char> f;
    auto bytes = [&f](const char* s) {
        for (int i = 0; i < 4; ++i) f.push_back(static_cast<unsigned char>(s[i]));
    };
    auto u32 = [&f](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) f.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&f](std::uint16_t v) {
        f.push_back(static_cast<unsigned char>(v));
        f.push_back(static_cast<unsigned char>(v >> 8));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    bytes("RIFF");
    u32(36 + dataBytes);
    bytes("WAVE");
    bytes("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    bytes("data");
    u32(dataBytes);
    for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
    return f;
}

}  // namespace bl::sounds
