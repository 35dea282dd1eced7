#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// The key-value preferences store. A read of a key that is missing, or that holds another kind of
// value, returns the default.
class IPreferences {
public:
    virtual ~IPreferences() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int defaultValue) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    virtual std::optional<std::string> GetString(std::string_view key, std::optional<std::string> defaultValue) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    // None is stored as the empty string.
    virtual void SetString(std::string_view key, const std::optional<std::string>& value) = 0;
    // Writes pending changes to permanent storage.
    virtual void Flush() = 0;
};

} // namespace Platform
