// The persistent settings store as the game sees it: an int or a float per key, absent reads
// as 0 / 0.0, and a write is visible at once and durable when the call returns.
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
    // False when the value could not be made durable; the in-memory copy is left unchanged
    // then, so what is read back is always what is stored.
    virtual bool setInt(std::string_view key, int value) = 0;
    virtual bool setFloat(std::string_view key, float value) = 0;
    // Sorted by key.
    virtual std::vector<Entry> entries() const = 0;
};

// The game's access point; it talks to the store the front end installed.
class Settings {
public:
    static int GetInt(std::string_view key);
    static float GetFloat(std::string_view key);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);

    // Front ends and tests install the store; null means none, which reads 0 and drops writes.
    static void install(SettingsStore* store);
    static SettingsStore* installed();
};

}  // namespace bl
