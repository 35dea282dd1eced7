/*
 * Turns compiler type names into readable class names for log lines. Both public functions
 * demangle first and then look for scope separators outside template brackets, so template
 * arguments keep their "::".
 */
#include "Platform/Core/ClassName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Platform {

namespace {

std::string Demangle(const char* mangled)
{
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free, not
    // delete.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    // Falls back to the mangled name when demangling fails.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

// Index of the last "::" outside template brackets, or npos.
std::size_t LastScopeSeparator(const std::string& name)
{
    int depth = 0;
    std::size_t last = std::string::npos;
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        const char c = name[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ':' && name[i + 1] == ':') {
            last = i;
            ++i;
        }
    }
    return last;
}

} // namespace

std::string FullClassName(const std::type_info& type)
{
    std::string name = Demangle(type.name());
    std::string result;
    result.reserve(name.size());
    int depth = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        }
        // With depth back at zero only outside brackets, "A::B<C::D>" becomes "A.B<C::D>".
        if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            result.push_back('.');
            ++i;
            continue;
        }
        result.push_back(c);
    }
    return result;
}

std::string ShortClassName(const std::type_info& type)
{
    std::string name = Demangle(type.name());
    const std::size_t separator = LastScopeSeparator(name);
    // Skips the two colons: for "A::B<C::D>" the separator is at 1, so the name from index 3 is
    // "B<C::D>". A name without a scope is returned whole.
    return separator == std::string::npos ? name : name.substr(separator + 2);
}

} // namespace Platform
