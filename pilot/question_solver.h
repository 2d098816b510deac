// Working out an on-screen sum the way a player reads it: "12 - 5 = ?", "3 x 4 = ?",
// "8 ÷ 2 = ?", with the usual precedence and parentheses. Also reads an answer written on a
// pane or a gate, so the two can be compared as numbers rather than as spellings.
#pragma once

#include <optional>
#include <string_view>

namespace bl {

// The value of the expression before any '=' in `question`; nothing when it is not a sum
// this reader understands (a word, an empty label, a division by zero).
std::optional<double> solveQuestion(std::string_view question);

// A number written on its own ("7", "-3", " 2.5 "); nothing for anything else.
std::optional<double> readNumber(std::string_view text);

// Whether a pane's text is the answer to the question.
bool answers(std::string_view paneText, double answer);
// The same for a pane's text already read with readNumber.
bool answers(const std::optional<double>& paneValue, double answer);

}  // namespace bl
