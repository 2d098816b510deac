/*
 * Turns label text into numbers. A question is cut at its '=', its signs are normalised to ASCII,
 * and a recursive descent reader works it out, with sum calling product, product calling factor,
 * and factor calling sum again inside parentheses. An empty optional from any level passes up and
 * fails the whole question. Pane texts skip the reader and must be one plain number, which is then
 * compared with the answer within a small tolerance.
 */
#include "pilot/question_solver.h"

#include <charconv>
#include <cmath>
#include <string>

namespace bl {

namespace {

// Recursive descent over the text with operators normalised to + - * /.
class Reader {
  public:
    explicit Reader(std::string text) : s_(std::move(text)) {}

    // Text left over after a valid sum fails it: "3 + 4 apples" reads 7, stops at the 'a' and
    // gives nothing.
    std::optional<double> whole() {
        std::optional<double> v = sum();
        skipSpace();
        if (!v || pos_ != s_.size()) return std::nullopt;
        return v;
    }

  private:
    void skipSpace() {
        while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
    }
    bool take(char c) {
        skipSpace();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // The loop folds to the left, so "10 - 3 - 2" is 5, not 9. Each operand is a whole product,
    // which makes "2 + 3 * 4" come to 14.
    std::optional<double> sum() {
        std::optional<double> v = product();
        while (v) {
            if (take('+')) {
                auto r = product();
                if (!r) return std::nullopt;
                *v += *r;
            } else if (take('-')) {
                auto r = product();
                if (!r) return std::nullopt;
                *v -= *r;
            } else {
                break;
            }
        }
        return v;
    }
    std::optional<double> product() {
        std::optional<double> v = factor();
        while (v) {
            if (take('*')) {
                auto r = factor();
                if (!r) return std::nullopt;
                *v *= *r;
            } else if (take('/')) {
                auto r = factor();
                if (!r || *r == 0.0) return std::nullopt;
                *v /= *r;
            } else {
                break;
            }
        }
        return v;
    }
    std::optional<double> factor() {
        // A sign applies to the factor after it and may repeat: "3 - -2" is 5.
        if (take('-')) {
            auto v = factor();
            if (v) *v = -*v;
            return v;
        }
        if (take('(')) {
            auto v = sum();
            if (!v || !take(')')) return std::nullopt;
            return v;
        }
        skipSpace();
        const char* begin = s_.data() + pos_;
        const char* end = s_.data() + s_.size();
        double v = 0.0;
        const auto [stop, ec] = std::from_chars(begin, end, v);
        // Fails on a missing operand, as in "3 +", where no digits are left to read.
        if (ec != std::errc{} || stop == begin) return std::nullopt;
        pos_ += static_cast<std::size_t>(stop - begin);
        return v;
    }

    std::string s_;
    std::size_t pos_ = 0;
};

// Multiplication and division signs as designers write them, in ASCII.
std::string normalise(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Plain char may be signed, and then bytes such as 0xC3 would be negative and match none
        // of the tests below.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 'x' || c == 'X') {
            out += '*';
        } else if (c == 0xC3 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) == 0x97) {
            out += '*';  // ×
            ++i;
        } else if (c == 0xC3 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) == 0xB7) {
            out += '/';  // ÷
            ++i;
        } else if (c == 0xE2 && i + 2 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) == 0x88 &&
                   static_cast<unsigned char>(text[i + 2]) == 0x92) {
            out += '-';  // −
            i += 2;
        } else if (c == ':') {
            out += '/';
        } else if (c == '\t') {
            out += ' ';
        } else {
            // Other bytes pass through unchanged; it is left to the parsing that follows to turn
            // down what it can't read.
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

std::optional<double> solveQuestion(std::string_view question) {
    const std::size_t eq = question.find('=');
    const std::string_view left = eq == std::string_view::npos ? question : question.substr(0, eq);
    if (eq != std::string_view::npos) {
        // Only "= ?" (or nothing) may follow: "3 + ? = 5" is not a sum to work out forwards.
        for (char c : question.substr(eq + 1))
            if (c != ' ' && c != '?') return std::nullopt;
    }
    std::optional<double> v = Reader(normalise(left)).whole();
    // Finite operands can still overflow, as in "1e308 * 10", and from_chars also accepts "inf"
    // and "nan".
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::optional<double> readNumber(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    if (b == e) return std::nullopt;
    std::string t = normalise(text.substr(b, e - b));
    double v = 0.0;
    const auto [stop, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The number must fill the whole trimmed text, so "7 apples" gives nothing.
    if (ec != std::errc{} || stop != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool answers(std::string_view paneText, double answer) {
    return answers(readNumber(paneText), answer);
}

// The tolerance lets a rounded decimal match: for 1/3, "0.333333" is about 3e-7 off and passes,
// while "0.33" does not. A pane that holds no number never matches.
bool answers(const std::optional<double>& paneValue, double answer) {
    return paneValue && std::fabs(*paneValue - answer) < 1e-6;
}

}  // namespace bl
