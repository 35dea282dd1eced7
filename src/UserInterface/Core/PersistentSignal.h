#pragma once

#include "Platform/Core/ClassName.h"
#include "Platform/Services/Preferences.h"
#include "UserInterface/Core/Signal.h"

#include <any>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace KelvarraUI {

namespace Detail {
template <typename U>
inline constexpr bool IsOptional = false;
template <typename U>
inline constexpr bool IsOptional<std::optional<U>> = true;
} // namespace Detail

// A signal kept in the preferences store under a key: it loads its first value from the store and
// writes and flushes every change before any other handler of that change runs. Construction never
// writes, so a key gets its entry at the signal's first change. Supported value types: int, float,
// std::optional<std::string> and bool (stored as the integer 1 or 0).
template <typename T>
class PersistentSignal : public Signal<T> {
public:
    // Untyped values: each strategy takes its own type only (std::bad_any_cast otherwise).
    using ReadFunction = std::function<std::any(const std::string& key, const std::any& defaultValue)>;
    using WriteFunction = std::function<void(const std::string& key, const std::any& value)>;

    struct Strategy {
        ReadFunction Read;
        WriteFunction Write;
    };

    PersistentSignal(std::string key, T defaultValue) : Signal<T>(Load(key, std::move(defaultValue)))
    {
        // The first subscription, so the save precedes every other handler of a change.
        this->OnChanged.Subscribe([key = std::move(key)](const T& value) {
            const Strategy& strategy = GetStrategy();
            strategy.Write(key, std::any(value));
            Platform::Preferences::Current().Flush();
        });
    }

    // Puts a strategy for U into this T's table, replacing one for the same type. Signals of type T
    // consult only the entry for T.
    template <typename U>
    static void RegisterStrategy(ReadFunction read, WriteFunction write)
    {
        Strategies().insert_or_assign(std::type_index(typeid(U)), Strategy { std::move(read), std::move(write) });
    }

private:
    static T Load(const std::string& key, T defaultValue)
    {
        // A missing key loads the default without consulting the table, so an unsupported type still
        // constructs until its key has an entry.
        if (!Platform::Preferences::Current().HasKey(key)) {
            return defaultValue;
        }
        const Strategy& strategy = GetStrategy();
        return FromUntyped<T>(strategy.Read(key, std::any(std::move(defaultValue))));
    }

    static const Strategy& GetStrategy()
    {
        const auto& strategies = Strategies();
        const auto it = strategies.find(std::type_index(typeid(T)));
        if (it == strategies.end()) {
            throw std::logic_error("PersistedSignal does not support type '" + SimpleName()
                                   + "'. Supported types: int, float, string, bool.");
        }
        return it->second;
    }

    // Built on the first use of this T.
    static std::unordered_map<std::type_index, Strategy>& Strategies()
    {
        static std::unordered_map<std::type_index, Strategy> strategies = [] {
            using String = std::optional<std::string>;
            std::unordered_map<std::type_index, Strategy> table;
            table.emplace(typeid(int), Strategy {
                [](const std::string& key, const std::any& defaultValue) -> std::any {
                    return Platform::Preferences::Current().GetInt(key, FromUntyped<int>(defaultValue));
                },
                [](const std::string& key, const std::any& value) {
                    Platform::Preferences::Current().SetInt(key, FromUntyped<int>(value));
                } });
            table.emplace(typeid(float), Strategy {
                [](const std::string& key, const std::any& defaultValue) -> std::any {
                    return Platform::Preferences::Current().GetFloat(key, FromUntyped<float>(defaultValue));
                },
                [](const std::string& key, const std::any& value) {
                    Platform::Preferences::Current().SetFloat(key, FromUntyped<float>(value));
                } });
            table.emplace(typeid(String), Strategy {
                [](const std::string& key, const std::any& defaultValue) -> std::any {
                    return Platform::Preferences::Current().GetString(key, FromUntyped<String>(defaultValue));
                },
                [](const std::string& key, const std::any& value) {
                    Platform::Preferences::Current().SetString(key, FromUntyped<String>(value));
                } });
            table.emplace(typeid(bool), Strategy {
                [](const std::string& key, const std::any& defaultValue) -> std::any {
                    const int fallback = FromUntyped<bool>(defaultValue) ? 1 : 0;
                    return Platform::Preferences::Current().GetInt(key, fallback) == 1;
                },
                [](const std::string& key, const std::any& value) {
                    Platform::Preferences::Current().SetInt(key, FromUntyped<bool>(value) ? 1 : 0);
                } });
            return table;
        }();
        return strategies;
    }

    // An empty holder is none for an optional type and a std::bad_any_cast for any other.
    template <typename U>
    static U FromUntyped(const std::any& value)
    {
        if constexpr (Detail::IsOptional<U>) {
            if (!value.has_value()) {
                return std::nullopt;
            }
        }
        return std::any_cast<U>(value);
    }

    static std::string SimpleName()
    {
        if constexpr (std::is_same_v<T, int>) {
            return "int";
        } else if constexpr (std::is_same_v<T, float>) {
            return "float";
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            return "string";
        } else if constexpr (std::is_same_v<T, bool>) {
            return "bool";
        } else {
            return Platform::ShortClassName<T>();
        }
    }
};

} // namespace KelvarraUI
