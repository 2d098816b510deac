// A settings store with nothing behind it, for runs that must not touch a player's progress:
// every seed of a balancing run and every replay start from a known set of entries and leave
// no file. Writes never fail.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings.h"

namespace bl {

class MemoryStore final : public SettingsStore {
  public:
    MemoryStore() = default;
    explicit MemoryStore(const std::vector<Entry>& entries) {
        for (const Entry& e : entries) values_[e.key] = e;
    }

    int getInt(std::string_view key) const override {
        auto it = values_.find(key);
        return it == values_.end() || it->second.isFloat ? 0 : it->second.intValue;
    }
    float getFloat(std::string_view key) const override {
        auto it = values_.find(key);
        return it == values_.end() || !it->second.isFloat ? 0.0f : it->second.floatValue;
    }
    bool setInt(std::string_view key, int value) override {
        Entry& e = slot(key);
        e.isFloat = false;
        e.intValue = value;
        e.floatValue = 0.0f;
        return true;
    }
    bool setFloat(std::string_view key, float value) override {
        if (value != value) return false;  // NaN, refused as the file store refuses it
        Entry& e = slot(key);
        e.isFloat = true;
        e.floatValue = value;
        e.intValue = 0;
        return true;
    }
    std::vector<Entry> entries() const override {
        std::vector<Entry> out;
        out.reserve(values_.size());
        for (const auto& [k, e] : values_) out.push_back(e);
        return out;
    }
    bool commit() override { return true; }  // nothing to make durable
    std::string lastError() const override { return {}; }

  private:
    Entry& slot(std::string_view key) {
        auto it = values_.find(key);
        if (it == values_.end())
            it = values_.emplace(std::string(key), Entry{std::string(key)}).first;
        return it->second;
    }
    std::map<std::string, Entry, std::less<>> values_;
};

}  // namespace bl
