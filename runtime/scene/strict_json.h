// Reading designer-edited JSON strictly: a size cap, a nesting cap, refused duplicate keys and
// one-line errors that carry the parser's position and the JSON pointer it had reached.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace bl::scene {

using Json = nlohmann::json;

inline constexpr std::size_t kMaxFileBytes = 4u * 1024u * 1024u;
inline constexpr int kMaxDepth = 64;

// The document, or nothing with `error` set to "<fileName>: <pointer>: <fault>".
std::optional<Json> parseStrict(std::string_view text, std::string_view fileName,
                                std::string& error);

// Reads a whole file (refusing one over kMaxFileBytes) and parses it strictly.
std::optional<Json> readStrict(const std::string& path, std::string_view fileName,
                               std::string& error);

// JSON pointer helpers: "/objects/3/components", with '~' and '/' escaped as the format says.
std::string pointerChild(const std::string& pointer, std::string_view key);
std::string pointerChild(const std::string& pointer, std::size_t index);
// "(top level)" for the empty pointer, else the pointer itself.
std::string printablePointer(const std::string& pointer);

// "<file>: <pointer>: <fault>", the one shape every refusal takes.
std::string faultLine(std::string_view fileName, const std::string& pointer,
                      std::string_view fault);

// A short description of a value for "found ..." ("2.5", "\"abc\"", "an array", "null").
std::string describeValue(const Json& value);

}  // namespace bl::scene
