// A SAX reader that builds the document itself so it can refuse what the stock DOM parser lets
// through: nesting past kMaxDepth (deep documents overflow the stack on copy or dump) and
// duplicate keys (the stock parser silently keeps the last, hiding a designer's typo).
// It tracks the JSON pointer it is at, so even a syntax error names where it happened.
#include "runtime/scene/strict_json.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

namespace bl::scene {

namespace {

std::string escapeToken(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Control characters (a key may hold "\n") would break the one-line promise; bytes above
// ASCII are escaped too where they may not be valid UTF-8 (what the lexer choked on).
std::string escapeForLine(std::string_view text, bool asciiOnly) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // The cast matters because plain char may be signed: byte 0xE9 would be negative, pass the
        // c < 0x20 test and index hex out of bounds.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || (asciiOnly && c >= 0x80)) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

class StrictSax {
  public:
    Json root;
    std::string fault;
    std::string faultPointer;

    bool null() { return put(Json(nullptr)); }
    bool boolean(bool v) { return put(Json(v)); }
    // Negative integers arrive here and non-negative ones in number_unsigned; readInt has a branch
    // for each.
    bool number_integer(Json::number_integer_t v) { return put(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return put(Json(v)); }
    bool number_float(Json::number_float_t v, const std::string&) { return put(Json(v)); }
    bool string(std::string& v) { return put(Json(std::move(v))); }
    bool binary(Json::binary_t&) { return fail("binary values are not JSON"); }

    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(std::string& k) {
        Level& top = levels_.back();
        auto [it, fresh] = top.json->get_ref<Json::object_t&>().try_emplace(std::move(k));
        top.key = &it->first;
        if (!fresh) return fail("duplicate key \"" + it->first + "\" (each key may appear once)");
        slot_ = &it->second;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& ex) {
        std::string what = ex.what();
        if (auto close = what.find("] ");
            what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        if (ex.id == 406) {
            // The lexer read a number that overflows a double: 1e999 and the like.
            fault = "non-finite number (" + what + "); numbers must be finite";
        } else {
            if (what.rfind("parse error ", 0) == 0) what = what.substr(12);
            fault = "invalid JSON " + what;
        }
        fault = escapeForLine(fault, /*asciiOnly=*/true);
        faultPointer = pointer();
        return false;
    }

  private:
    // An open container and, for an object, the key of the member being read (the key as
    // stored in the object, so nothing is copied per member). The pointer is worked out only
    // when a fault needs it: an array's child being read is its last element while a child
    // container is open, and the next one otherwise.
    struct Level {
        Json* json;
        const std::string* key = nullptr;
    };
    std::vector<Level> levels_;
    Json* slot_ = nullptr;  // where an object's next value goes

    std::string pointer() const {
        std::string p;
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            p += '/';
            const Json& j = *levels_[i].json;
            if (j.is_array())
                p += std::to_string(j.size() - (i + 1 < levels_.size() ? 1 : 0));
            else if (levels_[i].key)
                p += escapeToken(*levels_[i].key);
        }
        return p;
    }
    bool fail(std::string message) {
        fault = std::move(message);
        faultPointer = pointer();
        return false;
    }
    Json* place(Json&& v) {
        if (levels_.empty()) {
            root = std::move(v);
            return &root;
        }
        Json* top = levels_.back().json;
        if (top->is_array()) {
            top->push_back(std::move(v));
            return &top->back();
        }
        *slot_ = std::move(v);
        return slot_;
    }
    bool put(Json&& v) {
        place(std::move(v));
        return true;
    }
    bool open(Json&& v) {
        if (static_cast<int>(levels_.size()) >= kMaxDepth)
            return fail("nesting deeper than " + std::to_string(kMaxDepth) + " levels");
        levels_.push_back({place(std::move(v))});
        return true;
    }
    bool close() {
        levels_.pop_back();
        return true;
    }
};

}  // namespace

std::string pointerChild(const std::string& pointer, std::string_view key) {
    return pointer + "/" + escapeToken(key);
}

std::string pointerChild(const std::string& pointer, std::size_t index) {
    return pointer + "/" + std::to_string(index);
}

std::string printablePointer(const std::string& pointer) {
    return pointer.empty() ? std::string("(top level)") : pointer;
}

std::string faultLine(std::string_view fileName, const std::string& pointer,
                      std::string_view fault) {
    std::string line(fileName);
    line += ": ";
    line += printablePointer(pointer);
    line += ": ";
    line += fault;
    return escapeForLine(line, /*asciiOnly=*/false);
}

std::string describeValue(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return v.get<bool>() ? "true" : "false";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string: {
            const auto& s = v.get_ref<const std::string&>();
            if (s.size() <= 40) return "\"" + s + "\"";
            std::size_t cut = 37;  // not inside a UTF-8 sequence
            while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
            return "\"" + s.substr(0, cut) + "...\"";
        }
        default:
            return v.dump();  // numbers print as written, near enough
    }
}

std::optional<Json> parseStrict(std::string_view text, std::string_view fileName,
                                std::string& error) {
    if (text.size() > kMaxFileBytes) {
        error = faultLine(fileName, "",
                          "file is " + std::to_string(text.size()) + " bytes, over the limit of " +
                              std::to_string(kMaxFileBytes) + " (4 MiB)");
        return std::nullopt;
    }
    StrictSax sax;
    const bool ok =
        Json::sax_parse(text.begin(), text.end(), &sax, nlohmann::json::input_format_t::json,
                        /*strict=*/true);
    if (!ok) {
        error = faultLine(fileName, sax.faultPointer, sax.fault);
        return std::nullopt;
    }
    return std::move(sax.root);
}

std::optional<Json> readStrict(const std::string& path, std::string_view fileName,
                               std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = std::string(fileName) + ": cannot read: " + ec.message();
        return std::nullopt;
    }
    if (size > kMaxFileBytes) {
        error = faultLine(fileName, "",
                          "file is " + std::to_string(size) + " bytes, over the limit of " +
                              std::to_string(kMaxFileBytes) + " (4 MiB)");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) {
        error = std::string(fileName) + ": cannot read the file";
        return std::nullopt;
    }
    return parseStrict(text, fileName, error);
}

}  // namespace bl::scene
