/*
 * Keeps preferences in memory, with the latest value per key in one container and a growing list
 * of operations beside it. Setters update both, getters read only the entries, and a flush is
 * counted and listed without saving anything.
 */
#include "Platform/Services/MemoryPreferences.h"

namespace Platform {

bool MemoryPreferences::HasKey(std::string_view key) const { return _entries.find(key) != _entries.end(); }

int MemoryPreferences::GetInt(std::string_view key, int defaultValue) const
{
    auto it = _entries.find(key);
    if (it == _entries.end()) {
        return defaultValue;
    }
    // The stored kind must match exactly, with no conversion: after SetFloat of 0.5, GetInt with
    // default 7 returns 7.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float MemoryPreferences::GetFloat(std::string_view key, float defaultValue) const
{
    auto it = _entries.find(key);
    if (it == _entries.end()) {
        return defaultValue;
    }
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::optional<std::string> MemoryPreferences::GetString(std::string_view key, std::optional<std::string> defaultValue) const
{
    auto it = _entries.find(key);
    if (it == _entries.end()) {
        return defaultValue;
    }
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? std::optional<std::string>(*value) : defaultValue;
}

void MemoryPreferences::SetInt(std::string_view key, int value)
{
    _entries.insert_or_assign(std::string(key), value);
    // Repeated writes add up here, so setting one key twice leaves one entry but two operations.
    _operations.push_back({ Operation::Kind::Write, std::string(key), value });
}

void MemoryPreferences::SetFloat(std::string_view key, float value)
{
    _entries.insert_or_assign(std::string(key), value);
    _operations.push_back({ Operation::Kind::Write, std::string(key), value });
}

void MemoryPreferences::SetString(std::string_view key, const std::optional<std::string>& value)
{
    // After a none is set, HasKey is true and GetString returns an empty string, not the default.
    _entries.insert_or_assign(std::string(key), value.value_or(std::string()));
    _operations.push_back({ Operation::Kind::Write, std::string(key), value.value_or(std::string()) });
}

void MemoryPreferences::Flush()
{
    ++_flushCount;
    // The empty key and 0 only fill the record; its place in the list shows which writes came
    // before the flush.
    _operations.push_back({ Operation::Kind::Flush, {}, 0 });
}

} // namespace Platform
