/*
 * Lists, reads and writes settings for the command line, returning an exit status and printing one
 * line per result or fault. Reading looks a key up among the store's sorted entries. Writing
 * checks the key, settles whether the value must be an int or a float from what the game expects
 * or what is already stored, parses the text strictly, then sets and commits before reporting
 * success. Control characters in listed keys and quoted values are escaped, so an entry cannot
 * break the terminal's lines.
 */
#include "app/prefs_command.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/store_keys.h"

namespace bl {
namespace {

constexpr int kOk = 0;
// Separates a store that failed to save from input refused before the store was changed, which
// gives 2.
constexpr int kNotSaved = 1;
constexpr int kBadInput = 2;

bool isControl(char c) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the test below 0x20.
    // The cast keeps UTF-8 text from being taken for control characters.
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

// Replaces each control character by a two-digit hex escape, so a tab (0x09) prints as \x09.
// Backslashes pass through unchanged, so the result is for display and not for parsing back.
std::string shown(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        if (isControl(c)) {
            auto u = static_cast<unsigned char>(c);
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// Uses the shortest text that reads back as the same float: 0.1f gives 0.1, and 100000.0f gives
// 1e+05, where the exponent already marks it as a float.
std::string formatFloat(float value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, ec == std::errc{} ? end : buf);
    // Shortest form of 1.0f is "1"; the suffix keeps it reading as a float. "inf" needs none.
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

std::string formatValue(const SettingsStore::Entry& e) {
    return e.isFloat ? formatFloat(e.floatValue) : std::to_string(e.intValue);
}

// Binary search, so it relies on entries() being sorted by key in plain string order, as a
// map-backed store returns them. Unlike getInt, it tells a missing key from a stored 0.
std::optional<SettingsStore::Entry> findEntry(const SettingsStore& store, std::string_view key) {
    std::vector<SettingsStore::Entry> all = store.entries();
    auto it = std::lower_bound(
        all.begin(), all.end(), key,
        [](const SettingsStore::Entry& e, std::string_view k) { return e.key < k; });
    if (it == all.end() || it->key != key) return std::nullopt;
    return *it;
}

// Empty when the key is acceptable, else the fault.
std::string keyFault(std::string_view key) {
    if (key.empty()) return "the key is empty";
    // A key that passes holds no control characters, which is why prefsSet may print it unescaped
    // afterwards.
    if (std::any_of(key.begin(), key.end(), isControl)) {
        return "the key '" + shown(key) + "' contains a control character";
    }
    return {};
}

// The value as an Entry (key left empty), or the fault in `why`.
std::optional<SettingsStore::Entry> parseValue(std::string_view text, bool keyIsFloat,
                                               std::string& why) {
    const std::string quoted = "'" + shown(text) + "'";
    if (text.empty()) {
        why = "the value is empty";
        return std::nullopt;
    }
    const char* first = text.data();
    const char* last = text.data() + text.size();
    SettingsStore::Entry e;
    // The text can ask for a float by itself: 3 is an int, while 3.0 and 1e3 are floats. With
    // keyIsFloat set, 3 is read as 3.0 too.
    if (keyIsFloat || text.find_first_of(".eE") != std::string_view::npos) {
        float f = 0.0f;
        auto [end, ec] = std::from_chars(first, last, f, std::chars_format::general);
        if (ec == std::errc::result_out_of_range) {
            why = quoted + " is out of range for a float";
        } else if (ec != std::errc{} || end != last) {
            // Checking end refuses trailing text such as 1.5x, whose leading part alone would
            // parse.
            why = quoted + " is not a number";
        } else if (!std::isfinite(f)) {
            // from_chars accepts inf and nan as floats, so they have to be turned away separately.
            why = quoted + " is not a finite number";
        } else {
            e.isFloat = true;
            e.floatValue = f;
            return e;
        }
        return std::nullopt;
    }
    int i = 0;
    auto [end, ec] = std::from_chars(first, last, i, 10);
    // On overflow from_chars still runs past all the digits, so 99999999999 gets the range message
    // and 99999999999x falls through to the next one.
    if (ec == std::errc::result_out_of_range && end == last) {
        why = quoted + " is outside the int range (-2147483648 to 2147483647)";
    } else if (ec != std::errc{} || end != last) {
        why = quoted + " is not an integer or a decimal number";
    } else {
        e.intValue = i;
        return e;
    }
    return std::nullopt;
}

enum class KeyType { Int, Float, Either };

// The type the game reads a key as (declared when its types are registered): a value of the
// other type would read as 0 in the game and be overwritten by its next write. Keys the game
// does not know take either.
KeyType gameType(std::string_view key) {
    const std::optional<KeyKind> kind = StoreKeys::kindOf(key);
    if (!kind) return KeyType::Either;
    return *kind == KeyKind::Float ? KeyType::Float : KeyType::Int;
}

}  // namespace

int prefsList(const SettingsStore& store, std::ostream& out) {
    for (const SettingsStore::Entry& e : store.entries()) {
        out << shown(e.key) << " = " << formatValue(e) << '\n';
    }
    return kOk;
}

int prefsGet(const SettingsStore& store, std::string_view key, std::ostream& out,
             std::ostream& err) {
    if (std::string fault = keyFault(key); !fault.empty()) {
        err << "prefs get: " << fault << '\n';
        return kBadInput;
    }
    std::optional<SettingsStore::Entry> e = findEntry(store, key);
    // A missing key prints 0 and still succeeds, so the output alone does not show whether the key
    // is stored.
    out << (e ? formatValue(*e) : std::string("0")) << '\n';
    return kOk;
}

int prefsSet(SettingsStore& store, std::string_view key, std::string_view valueText,
             std::ostream& out, std::ostream& err) {
    if (std::string fault = keyFault(key); !fault.empty()) {
        err << "prefs set: " << fault << '\n';
        return kBadInput;
    }
    std::optional<SettingsStore::Entry> current = findEntry(store, key);
    const KeyType type = gameType(key);
    // Refused up front, because parseValue would turn 1.0 or 1e3 into a float that the game reads
    // as 0 under an int key. The letter n catches inf and nan, so they get this message too.
    if (type == KeyType::Int && valueText.find_first_of(".eEnN") != std::string_view::npos) {
        err << "prefs set " << key << ": '" << shown(valueText)
            << "' is not a whole number, and the game reads " << key << " as one\n";
        return kBadInput;
    }
    std::string why;
    // A key unknown to the game keeps a stored float type: if it holds 2.5, setting 3 stores 3.0.
    // If it holds an int, 3.5 still turns it into a float.
    const bool asFloat =
        type == KeyType::Float || (type == KeyType::Either && current && current->isFloat);
    std::optional<SettingsStore::Entry> value = parseValue(valueText, asFloat, why);
    if (!value) {
        err << "prefs set " << key << ": " << why << '\n';
        return kBadInput;
    }
    // Done only once the commit returned: nothing is reported saved that is not on disk.
    bool saved = (value->isFloat ? store.setFloat(key, value->floatValue)
                                 : store.setInt(key, value->intValue)) &&
                 store.commit();
    // A refused set skips the commit, and either failure ends here with the store's own reason.
    if (!saved) {
        err << "prefs set " << shown(key) << ": the settings store could not save the value ("
            << shown(store.lastError()) << ")\n";
        return kNotSaved;
    }
    // Prints the parsed value and not the text typed, so 0.10 for a float key is confirmed as 0.1.
    out << key << " = " << formatValue(*value) << '\n';
    return kOk;
}

}  // namespace bl
