/*
 * Writes a seed's outcome as text and rebuilds it on the other side of a pipe. Each level becomes
 * an "L" line and the seed ends with an "S" line holding its frame count and error. The field
 * order in encodeSeed and decodeSeedLine must change together, since values are matched by
 * position alone.
 */
#include "app/seed_wire.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

namespace bl {

namespace {

// A finish time as a worker sends it: exact (hexadecimal float), "-" when there is none.
std::string timeField(const std::optional<double>& t) {
    if (!t) return "-";
    char buf[64];
    // "%a" writes the exact binary value, which strtod restores bit for bit; a short decimal form
    // would round it.
    std::snprintf(buf, sizeof buf, "%a", *t);
    return buf;
}

std::optional<double> readTimeField(const std::string& text) {
    if (text.empty() || text == "-") return std::nullopt;
    return std::strtod(text.c_str(), nullptr);
}

}  // namespace

std::string encodeSeed(std::uint64_t seed, const LevelRunOutcome& r, const std::string& error) {
    std::ostringstream out;
    for (const LevelResult& l : r.levels)
        out << "L " << seed << ' ' << l.level << ' ' << l.slot << ' ' << l.shown << ' '
            << (l.won ? 1 : 0) << ' ' << l.reward << ' ' << l.video << ' ' << l.freeDiamonds << ' '
            << l.spent << ' ' << l.diamonds << ' ' << l.brain << ' ' << l.right << ' ' << l.wrong
            << ' ' << l.frames << ' ' << timeField(l.finish) << ' ' << timeField(l.opponentFinish)
            << '\n';
    // The error goes last because it may contain spaces. It must be a single line, as a newline
    // ends the record.
    out << "S " << seed << ' ' << r.frames << ' ' << error << '\n';
    return out.str();
}

void decodeSeedLine(const std::string& line, std::map<std::uint64_t, SeedResult>& seeds) {
    std::istringstream in(line);
    char tag = 0;
    std::uint64_t seed = 0;
    in >> tag >> seed;
    // Creates the record on a seed's first line. Lines of different seeds may be mixed, but those
    // of one seed must arrive in order.
    SeedResult& s = seeds[seed];
    if (tag == 'L') {
        LevelResult l;
        int won = 0;
        // Read as words first, because "-" stands for no time and would fail as a number.
        std::string finish, opponentFinish;
        in >> l.level >> l.slot >> l.shown >> won >> l.reward >> l.video >> l.freeDiamonds >>
            l.spent >> l.diamonds >> l.brain >> l.right >> l.wrong >> l.frames >> finish >>
            opponentFinish;
        l.won = won != 0;
        l.finish = readTimeField(finish);
        l.opponentFinish = readTimeField(opponentFinish);
        s.levels.push_back(l);
    } else if (tag == 'S') {
        in >> s.frames;
        std::getline(in, s.error);
        // getline starts right after the frame count, so "S 7 3600 boom" yields " boom" and the
        // separating space is removed.
        if (!s.error.empty() && s.error[0] == ' ') s.error.erase(0, 1);
        s.done = true;
    }
}

}  // namespace bl
