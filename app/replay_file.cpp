/*
 * Turns a recorded run into line-based text and back, and handles the file that holds it.
 * formatReplay and parseReplay mirror each other: the same lines in the same order, each list
 * preceded by its count, floats carried as bit patterns, and a closing hash over what comes before
 * it. A change to one needs the matching change in the other. Reading takes two steps,
 * readReplayFile for the bytes and then parseReplay for the checking, while buildId supplies the
 * id that ties a recording to a program.
 */
#include "app/replay_file.h"

#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "runtime/store/safe_write.h"

namespace bl {

// Here rather than with the level runs, so the replay reader builds on its own (its fuzz
// target links nothing of the game).
std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t h) {
    // The hash is FNV-1a: each byte is XORed in before the multiply, and the product wraps at 64
    // bits. Since h is the starting state, passing an earlier result continues that hash over more
    // data, and a size of 0 returns h unchanged.
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

namespace {

// Pads to 16 digits, so 255 becomes 00000000000000ff. The fixed width matters for the sum line,
// where parseReplay takes any other length as a cut-off file. Digits and terminator need 17 of the
// 20 bytes.
std::string hex64(std::uint64_t v) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// The reader splits lines at whitespace, so a key such as "a b" would turn a three-word store
// entry into four words and be refused on reading.
bool writable(const std::string& word) {
    if (word.empty()) return false;
    for (char c : word)
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') return false;
    return true;
}

// These words are matched again in parseReplay's chain of comparisons, so a new event kind has to
// be added in both places.
const char* eventWord(InputEventKind k) {
    switch (k) {
        case InputEventKind::PointerDown:
            return "down";
        case InputEventKind::PointerMove:
            return "move";
        case InputEventKind::PointerUp:
            return "up";
        case InputEventKind::KeyDown:
            return "keydown";
        case InputEventKind::KeyUp:
            return "keyup";
    }
    return "?";
}

// Callback for dl_iterate_phdr, which stops as soon as a callback returns nonzero. Both returns
// give 1, so the shared libraries that follow the program are not looked at. If the program
// carries no build-id note, the string stays empty.
int noteWalk(dl_phdr_info* info, size_t, void* data) {
    auto* out = static_cast<std::string*>(data);
    // The first object is the program itself.
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        // p_vaddr is relative to where the object was loaded, so the load address is added to get
        // a readable pointer.
        const auto* p = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
        const unsigned char* end = p + ph.p_memsz;
        while (p + sizeof(ElfW(Nhdr)) <= end) {
            const auto* n = reinterpret_cast<const ElfW(Nhdr)*>(p);
            const unsigned char* name = p + sizeof(ElfW(Nhdr));
            // Name and descriptor are each padded to a multiple of 4 bytes: a size of 4 stays 4,
            // while 5 takes 8. The step to the next note below rounds the same way.
            const unsigned char* desc = name + ((n->n_namesz + 3) & ~3u);
            // The name size of 4 counts the terminating zero, which memcmp compares as well.
            if (n->n_type == NT_GNU_BUILD_ID && n->n_namesz == 4 &&
                std::memcmp(name, "GNU", 4) == 0) {
                static const char digits[] = "0123456789abcdef";
                // Each byte gives two digits, high half first, so a 20-byte id becomes 40
                // characters.
                for (unsigned k = 0; k < n->n_descsz; ++k) {
                    *out += digits[desc[k] >> 4];
                    *out += digits[desc[k] & 15];
                }
                return 1;
            }
            p = desc + ((n->n_descsz + 3) & ~3u);
        }
    }
    return 1;
}

// Reads the text line by line, counting lines for error messages.
class Lines {
  public:
    explicit Lines(const std::string& text) : in_(text) {}
    bool next(std::string& line) {
        if (!std::getline(in_, line)) return false;
        // Counted after a successful read, so the first line is 1, and an error about a missing
        // line names the last line that was there.
        ++number_;
        return true;
    }
    int number() const { return number_; }

  private:
    std::istringstream in_;
    int number_ = 0;
};

// Succeeds only when the whole string is one number that fits T. from_chars skips no spaces and
// takes no '+' or "0x", an empty string or an overflow sets ec, and "12x" fails because end stops
// before the x.
template <class T>
bool number(const std::string& s, T& out, int base = 10) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return ec == std::errc{} && end == s.data() + s.size();
}

// Runs of whitespace count as one separator and a blank line gives an empty vector, so callers
// check the size before indexing.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

}  // namespace

std::string buildId() {
    std::string id;
    dl_iterate_phdr(noteWalk, &id);
    return id.empty() ? "unknown" : id;
}

// Builds everything in a local stream and assigns text at the end, so a refused key or button path
// leaves the caller's text as it was.
bool formatReplay(const Replay& r, std::string& text, std::string& error) {
    std::ostringstream out;
    out << "brainlane-replay " << kReplayVersion << '\n';
    out << "build " << r.build << '\n';
    out << "seed " << r.seed << '\n';
    out << "levels " << r.levels << '\n';
    out << "autopilot " << autopilotKindName(r.pilot.kind) << ' ' << (r.pilot.videoBonus ? 1 : 0)
        << '\n';
    out << "store " << r.store.size() << '\n';
    for (const SettingsStore::Entry& e : r.store) {
        if (!writable(e.key)) {
            error = "the store key \"" + e.key +
                    "\" holds a space or nothing, so a replay cannot name it";
            return false;
        }
        // Storing the bits brings back the identical float with no decimal rounding: 1.0 is
        // written as 3f800000.
        if (e.isFloat) {
            std::uint32_t bits;
            std::memcpy(&bits, &e.floatValue, sizeof bits);
            char buf[16];
            std::snprintf(buf, sizeof buf, "%08x", bits);
            out << "f " << e.key << ' ' << buf << '\n';
        } else {
            out << "i " << e.key << ' ' << e.intValue << '\n';
        }
    }
    out << "actions " << r.actions.size() << '\n';
    char buf[64];
    for (const TimedAction& t : r.actions) {
        const PlayerAction& a = t.action;
        if (a.kind == PlayerAction::Kind::Click) {
            if (!writable(a.button)) {
                error = "the button path \"" + a.button +
                        "\" holds a space or nothing, so a replay cannot name it";
                return false;
            }
            out << t.frame << " click " << a.button << '\n';
            continue;
        }
        // Pointer positions are kept bit for bit like the store's floats, so the replayed input
        // lands on exactly the recorded coordinates.
        std::uint32_t x, y;
        std::memcpy(&x, &a.event.position.x, sizeof x);
        std::memcpy(&y, &a.event.position.y, sizeof y);
        std::snprintf(buf, sizeof buf, "%08x %08x", x, y);
        out << t.frame << ' ' << eventWord(a.event.kind) << ' ' << buf << ' ' << a.event.button
            << ' ' << static_cast<int>(a.event.key) << ' ' << a.samplesAhead << '\n';
    }
    out << "checks " << r.checks.size() << '\n';
    for (const auto& [frame, h] : r.checks) out << frame << ' ' << hex64(h) << '\n';
    out << "frames " << r.frames << '\n';
    out << "digest " << hex64(r.digest) << '\n';
    text = out.str();
    // The hash is computed before the append, so it covers everything up to and including the
    // newline of the digest line. parseReplay cuts its body at the same point.
    text += "sum " + hex64(fnv1a(text.data(), text.size())) + '\n';
    return true;
}

// Checks run from the outside in: file type, closing sum line, version, hash, then each line. The
// caller passes error empty, because the field checks below use an empty error to tell which fault
// occurred. On failure r may already hold the fields read so far.
bool parseReplay(const std::string& text, Replay& r, std::string& error) {
    // The sum line comes last; without it the file was cut short.
    const std::size_t sumAt = text.rfind("\nsum ");
    if (text.rfind("brainlane-replay ", 0) != 0) {
        error = "not a replay file (it does not start with \"brainlane-replay\")";
        return false;
    }
    if (sumAt == std::string::npos || text.empty() || text.back() != '\n') {
        error = "truncated: the closing sum line is missing";
        return false;
    }
    // sumAt is the newline before "sum ", and the body keeps that newline because it was hashed.
    // The digits start 5 characters later and lose the final newline: a complete ending is 22
    // characters long, and 22 - 6 leaves the 16 digits.
    const std::string body = text.substr(0, sumAt + 1);
    std::uint64_t sum = 0;
    const std::string sumText = text.substr(sumAt + 5, text.size() - sumAt - 6);
    if (!number(sumText, sum, 16) || sumText.size() != 16) {
        error = "truncated: the closing sum line is cut short";
        return false;
    }
    Lines lines(body);
    std::string line;
    lines.next(line);
    const std::vector<std::string> head = words(line);
    int version = 0;
    if (head.size() != 2 || !number(head[1], version)) {
        error = "line 1: the format version is not a number";
        return false;
    }
    // Compared before the hash, so a file in another format is reported by its version rather than
    // as altered.
    if (version != kReplayVersion) {
        error = "format version " + head[1] + ", this program reads version " +
                std::to_string(kReplayVersion);
        return false;
    }
    if (fnv1a(body.data(), body.size()) != sum) {
        error = "altered: its contents do not match its sum line";
        return false;
    }
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lines.number()) + ": " + what;
        return false;
    };
    // Reads the next line and requires its first word to be name. That word stays in w, so the
    // first value is w[1] and a line with one value has size 2.
    auto field = [&](const char* name, std::vector<std::string>& w) {
        if (!lines.next(line)) return fail(std::string("missing the ") + name + " line");
        w = words(line);
        if (w.empty() || w[0] != name) return fail(std::string("expected the ") + name + " line");
        return true;
    };
    std::vector<std::string> w;
    // When field fails it has already set error, and that message is kept. The message here is for
    // a line with the right name but the wrong values.
    if (!field("build", w) || w.size() != 2)
        return error.empty() ? fail("the build line wants one id") : false;
    r.build = w[1];
    if (!field("seed", w) || w.size() != 2 || !number(w[1], r.seed))
        return error.empty() ? fail("bad seed") : false;
    if (!field("levels", w) || w.size() != 2 || !number(w[1], r.levels))
        return error.empty() ? fail("bad level count") : false;
    if (!field("autopilot", w) || w.size() != 3)
        return error.empty() ? fail("the autopilot line wants a kind and 0 or 1") : false;
    const std::optional<AutopilotKind> kind = autopilotKindNamed(w[1]);
    if (!kind || (w[2] != "0" && w[2] != "1"))
        return fail("the autopilot line wants a kind and 0 or 1");
    r.pilot.kind = *kind;
    r.pilot.videoBonus = w[2] == "1";
    // The autopilot's seed has no line of its own; it is the run's seed.
    r.pilot.seed = r.seed;
    std::size_t count = 0;
    if (!field("store", w) || w.size() != 2 || !number(w[1], count))
        return error.empty() ? fail("bad store count") : false;
    r.store.clear();
    for (std::size_t i = 0; i < count; ++i) {
        if (!lines.next(line)) return fail("the store ends early");
        w = words(line);
        SettingsStore::Entry e;
        if (w.size() != 3 || (w[0] != "i" && w[0] != "f"))
            return fail("a store entry wants i|f KEY VALUE");
        e.key = w[1];
        e.isFloat = w[0] == "f";
        if (e.isFloat) {
            std::uint32_t bits = 0;
            if (!number(w[2], bits, 16)) return fail("a float entry wants its bits in hex");
            std::memcpy(&e.floatValue, &bits, sizeof bits);
        } else if (!number(w[2], e.intValue)) {
            return fail("an int entry wants a 32-bit integer");
        }
        r.store.push_back(e);
    }
    if (!field("actions", w) || w.size() != 2 || !number(w[1], count))
        return error.empty() ? fail("bad action count") : false;
    r.actions.clear();
    std::uint64_t lastFrame = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!lines.next(line)) return fail("the actions end early");
        w = words(line);
        TimedAction t;
        // Several actions may share a frame, so an equal number passes and a smaller one is
        // refused: 5, 5, 8 is fine, 5, 4 is not. Three words is the length of a click, the
        // shortest action.
        if (w.size() < 3 || !number(w[0], t.frame) || t.frame < lastFrame)
            return fail("an action wants a frame in order");
        lastFrame = t.frame;
        if (w[1] == "click") {
            if (w.size() != 3) return fail("a click wants one button path");
            t.action = PlayerAction::click(w[2]);
        } else {
            InputEventKind k;
            if (w[1] == "down")
                k = InputEventKind::PointerDown;
            else if (w[1] == "move")
                k = InputEventKind::PointerMove;
            else if (w[1] == "up")
                k = InputEventKind::PointerUp;
            else if (w[1] == "keydown")
                k = InputEventKind::KeyDown;
            else if (w[1] == "keyup")
                k = InputEventKind::KeyUp;
            else
                return fail("unknown action \"" + w[1] + "\"");
            std::uint32_t x = 0, y = 0, ahead = 0;
            int button = 0, key = 0;
            // Seven words: frame, kind, two positions, button, key and samples ahead. The button
            // must lie from 0 to kPointerButtonCount - 1.
            if (w.size() != 7 || !number(w[2], x, 16) || !number(w[3], y, 16) ||
                !number(w[4], button) || !number(w[5], key) || !number(w[6], ahead) || button < 0 ||
                button >= kPointerButtonCount)
                return fail("an input action wants x y (hex bits), button, key and samples ahead");
            InputEvent e;
            e.kind = k;
            std::memcpy(&e.position.x, &x, sizeof x);
            std::memcpy(&e.position.y, &y, sizeof y);
            e.button = button;
            e.key = static_cast<KeyCode>(key);
            t.action = PlayerAction::input(e, ahead);
        }
        r.actions.push_back(std::move(t));
    }
    if (!field("checks", w) || w.size() != 2 || !number(w[1], count))
        return error.empty() ? fail("bad check count") : false;
    r.checks.clear();
    for (std::size_t i = 0; i < count; ++i) {
        if (!lines.next(line)) return fail("the checks end early");
        w = words(line);
        std::uint64_t f = 0, h = 0;
        if (w.size() != 2 || !number(w[0], f) || !number(w[1], h, 16))
            return fail("a check wants a frame and a hex hash");
        r.checks.push_back({f, h});
    }
    if (!field("frames", w) || w.size() != 2 || !number(w[1], r.frames))
        return error.empty() ? fail("bad frame count") : false;
    if (!field("digest", w) || w.size() != 2 || !number(w[1], r.digest, 16))
        return error.empty() ? fail("bad digest") : false;
    // The digest has to be the body's last line, so a list longer than its count cannot pass
    // unnoticed.
    if (lines.next(line)) return fail("unexpected text after the digest");
    return true;
}

bool readReplayFile(const std::string& path, std::string& text, std::string& error) {
    auto fail = [&](const std::string& fault) {
        error = path + ": " + fault;
        return false;
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail(std::string("cannot read: ") + std::strerror(errno));
    // Closes the descriptor on every return below, the failing ones included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Asks about the open descriptor rather than the path, so the answer concerns the same file
    // that is read afterwards.
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(std::string("cannot read: ") + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return fail("not a replay file (not a regular file)");
    if (static_cast<std::uint64_t>(st.st_size) > kMaxReplayBytes) {
        return fail("not a replay file (" + std::to_string(st.st_size) + " bytes, more than the " +
                    std::to_string(kMaxReplayBytes) + " a replay may have)");
    }
    text.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A read interrupted by a signal is repeated; it is neither an error nor the end of the
        // file.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::string("cannot read: ") + std::strerror(errno));
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        // The header decides before the rest is read; a file that grows while read is cut off.
        static constexpr std::string_view kMagic = "brainlane-replay ";
        // Leaves the loop with success, not failure: parseReplay refuses the text by the same
        // prefix and words the error. While fewer than 17 characters have arrived there is nothing
        // to decide yet, so reading goes on.
        if (text.size() >= kMagic.size() && text.compare(0, kMagic.size(), kMagic) != 0) break;
        if (text.size() > kMaxReplayBytes)
            return fail("not a replay file (it grew past the size a replay may have)");
    }
    return true;
}

bool writeFileWhole(const std::string& path, const std::string& text, std::string& error) {
    return writeFileSafely(path, text, error);
}

}  // namespace bl
