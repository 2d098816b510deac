// Feeds one input to the readers of command-line values: the input is split at NUL bytes into
// arguments, and each is read as an --ads setting and as a `prefs set` key and value over an
// in-memory store. A refusal must be one line and leave nothing behind; an accepted --ads
// setting must hold only sound values.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/prefs_command.h"
#include "runtime/services/ad_network_settings.h"
#include "runtime/store/sqlite_settings_store.h"

namespace {

bool oneLine(const std::string& text) {
    const std::size_t nl = text.find('\n');
    return nl == std::string::npos || nl + 1 == text.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(std::move(current));
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    args.push_back(std::move(current));

    for (const std::string& a : args) {
        bl::AdNetworkOverride o;
        std::string error;
        if (bl::parseAdNetworkOverride(a, o, error)) {
            if (!bl::adNetworkSettingsFault(o.over(bl::AdNetworkSettings{})).empty())
                __builtin_trap();
        } else if (error.empty() || error.find('\n') != std::string::npos) {
            __builtin_trap();
        }
    }

    static auto store = bl::SqliteSettingsStore::openInMemory();
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        std::ostringstream out, err;
        const std::string before = [&] {
            std::ostringstream list;
            bl::prefsList(*store, list);
            return list.str();
        }();
        const int code = bl::prefsSet(*store, args[i], args[i + 1], out, err);
        if (code != 0) {
            if (!oneLine(err.str()) || err.str().empty()) __builtin_trap();
            std::ostringstream after;
            bl::prefsList(*store, after);
            if (after.str() != before) __builtin_trap();  // a refused set stores nothing
        }
        std::ostringstream got, gotErr;
        bl::prefsGet(*store, args[i], got, gotErr);
        if (!oneLine(gotErr.str())) __builtin_trap();
    }
    return 0;
}
