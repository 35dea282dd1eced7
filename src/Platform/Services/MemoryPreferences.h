/*
 * Puts a map of values and a log of operations behind the preferences interface. A test can fill
 * the map, run code that only knows the interface, then look at the values, the log and the flush
 * count.
 */
#pragma once

#include "Platform/Services/IPreferences.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace Platform {

// A preferences store in memory. It records every write and flush, in order, for tests.
class MemoryPreferences final : public IPreferences {
public:
    using Value = std::variant<int, float, std::string>;

    // A default Written holds the int 0, so What is needed to tell a flush from a write of 0.
    struct Operation {
        enum class Kind { Write, Flush } What;
        std::string Key;
        Value Written;
    };

    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    std::optional<std::string> GetString(std::string_view key, std::optional<std::string> defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, const std::optional<std::string>& value) override;
    void Flush() override;

    const std::map<std::string, Value, std::less<>>& Entries() const { return _entries; }
    // Replaces the whole map but leaves the log and flush count alone, so seeding doesn't count as
    // a write.
    void SetEntries(std::map<std::string, Value, std::less<>> entries) { _entries = std::move(entries); }
    const std::vector<Operation>& Operations() const { return _operations; }
    int FlushCount() const { return _flushCount; }

private:
    std::map<std::string, Value, std::less<>> _entries;
    std::vector<Operation> _operations;
    int _flushCount { 0 };
};

} // namespace Platform
