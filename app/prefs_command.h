// The work behind `brainlane prefs list|get KEY|set KEY VALUE`: reading and changing the
// settings store from a shell with the same rules the game uses (absent reads as 0).
//
// Output: one "KEY = VALUE" line per entry. Ints print in decimal; floats always carry a '.' or
// an exponent ("1.0", "0.75", "1e+20"), which is exactly the text `set` takes as a float, so an
// int and a float never look alike and a listed line can be fed back unchanged. Control
// characters in keys or values are shown as \xNN. Exit codes: 0 done, 2 bad key or value,
// 1 the store could not save.
#pragma once

#include <ostream>
#include <string_view>

#include "platform/settings.h"

namespace bl {

int prefsList(const SettingsStore& store, std::ostream& out);

// Prints only the value; an absent key prints 0.
int prefsGet(const SettingsStore& store, std::string_view key, std::ostream& out,
             std::ostream& err);

// Text with '.' or an exponent is a float (finite only); otherwise a decimal int32 with no
// sign other than '-' and nothing around it. A key that already holds a float keeps its kind:
// integer text is stored as a float there. A key the game declared (platform/store_keys.h)
// takes only its kind. On success prints the stored "KEY = VALUE".
int prefsSet(SettingsStore& store, std::string_view key, std::string_view valueText,
             std::ostream& out, std::ostream& err);

}  // namespace bl
