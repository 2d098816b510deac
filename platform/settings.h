// The persistent settings store as the game sees it: an int or a float per key, absent reads
// as 0 / 0.0. A write is visible at once and becomes durable at the next commit, which takes
// every write since the previous one in a single transaction. The world commits at the end of
// each frame, so the keys one callback or one frame sets (a price and the item it bought) are
// on disk together or not at all; a write is acknowledged only when its commit returns true.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bl {

class SettingsStore {
  public:
    struct Entry {
        std::string key;
        bool isFloat = false;
        int intValue = 0;
        float floatValue = 0.0f;
    };

    virtual ~SettingsStore() = default;
    // A key holds one kind of value; reading it as the other kind gives 0.
    virtual int getInt(std::string_view key) const = 0;
    virtual float getFloat(std::string_view key) const = 0;
    // False when the store refuses the value (it is read-only, or the value cannot be
    // stored); the in-memory copy is left unchanged then.
    virtual bool setInt(std::string_view key, int value) = 0;
    virtual bool setFloat(std::string_view key, float value) = 0;
    // Sorted by key.
    virtual std::vector<Entry> entries() const = 0;
    // Makes every write since the last commit durable, as one transaction. False when that
    // failed (a full disk, say): the writes stay pending, visible, and go with the next commit.
    virtual bool commit() = 0;
    // Why the last refused write or failed commit failed, in one line.
    virtual std::string lastError() const = 0;
    // True while the store cannot save but keeps its writes for when it can (it opened on a
    // full disk): the player was told at the start, and its commits fail until then.
    virtual bool waitingToSave() const { return false; }
};

// The game's access point; it talks to the store the front end installed.
class Settings {
  public:
    static int GetInt(std::string_view key);
    static float GetFloat(std::string_view key);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    // Commits now (the frame's end does it anyway). True when nothing is left unsaved.
    static bool Save();

    // Front ends and tests install the store; null means none, which reads 0 and drops writes.
    // ScopedInstall (platform/scoped_install.h) pairs the two for a scope.
    static void install(SettingsStore* store);
    static SettingsStore* installed();
};

}  // namespace bl
