// The game's Settings facade over whichever store the front end installed. Game code calls
// SetInt/SetFloat without looking at a result, so a refused write or a failed commit is
// reported here, in one line. A failing disk fails every frame's commit; it is reported once
// when saving stops and once when it works again, not every frame. A read-only store refuses
// every write; the first refusal of an install is reported, not each one.
#include "platform/settings.h"

#include <atomic>
#include <iostream>
#include <string>
#include <utility>

#include "runtime/store/one_line.h"
#include "runtime/store/save_status.h"

namespace bl {
namespace {

std::atomic<SettingsStore*> g_store{nullptr};
// Main-thread state: the facade is called from game code and the frame loop only.
bool g_refusedReported = false;
bool g_commitFailing = false;
SaveStatusListener g_listener;

void tell(SaveStatus status) {
    if (g_listener) g_listener(status);
}

void reportRefusedWrite(const SettingsStore& store, std::string_view key) {
    if (g_refusedReported) return;
    g_refusedReported = true;
    std::cerr << "settings: could not save '" + oneLine(std::string(key)) + "' (" +
                     oneLine(store.lastError()) + "); it keeps its previous value\n";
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
    if (store && !store->setInt(key, value)) reportRefusedWrite(*store, key);
}

void Settings::SetFloat(std::string_view key, float value) {
    SettingsStore* store = g_store.load();
    if (store && !store->setFloat(key, value)) reportRefusedWrite(*store, key);
}

bool Settings::Save() {
    SettingsStore* store = g_store.load();
    if (!store) return true;
    if (!store->commit()) {
        if (!g_commitFailing) {
            std::cerr << "settings: could not save progress (" + oneLine(store->lastError()) +
                             "); it is kept and saved as soon as the store takes it\n";
            g_commitFailing = true;
            tell(SaveStatus::Stopped);
        }
        return false;
    }
    // Nothing was waiting, and nothing could have been saved yet.
    if (store->waitingToSave()) return true;
    if (g_commitFailing) {
        std::cerr << "settings: progress saved again\n";
        g_commitFailing = false;
        tell(SaveStatus::Resumed);
    }
    return true;
}

void Settings::install(SettingsStore* store) {
    g_store.store(store);
    g_refusedReported = false;
    // A store that opened unable to save said so as it opened: its failing commits are no news.
    g_commitFailing = store && store->waitingToSave();
}

void setSaveStatusListener(SaveStatusListener listener) {
    g_listener = std::move(listener);
}

SettingsStore* Settings::installed() {
    return g_store.load();
}

}  // namespace bl
