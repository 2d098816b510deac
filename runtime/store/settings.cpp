// The game's Settings facade over whichever store the front end installed. A write the store
// could not make durable is reported here, once, naming the key, because game code calls
// SetInt/SetFloat without looking at a result.
#include "platform/settings.h"

#include <atomic>
#include <iostream>
#include <string>

#include "runtime/store/one_line.h"

namespace bl {
namespace {

std::atomic<SettingsStore*> g_store{nullptr};

void reportFailedWrite(std::string_view key) {
    std::cerr << "settings: could not save '" + oneLine(std::string(key)) +
                     "'; it keeps its previous value\n";
}

}  // namespace

int Settings::GetInt(std::string_view key) {
    SettingsStore* store = g_store.load();
    return store ? store->getInt(key) : 0;
}

float Settings::GetFloat(std::string_view key) {
    SettingsStore* store = g_store.load();
    return store ? store->getFloat(key) : 0.0f;
}

void Settings::SetInt(std::string_view key, int value) {
    SettingsStore* store = g_store.load();
    if (store && !store->setInt(key, value)) reportFailedWrite(key);
}

void Settings::SetFloat(std::string_view key, float value) {
    SettingsStore* store = g_store.load();
    if (store && !store->setFloat(key, value)) reportFailedWrite(key);
}

void Settings::install(SettingsStore* store) { g_store.store(store); }

SettingsStore* Settings::installed() { return g_store.load(); }

}  // namespace bl
