#pragma once

#include <exception>
#include <string>

namespace Platform {

// The message of the innermost exception of a chain made with std::throw_with_nested, or of the
// exception itself. Empty for none; "unknown error" for something that is not a std::exception.
std::string ExceptionMessage(const std::exception_ptr& error);

// "Namespace.Type: message" for every exception of the chain, outermost first, joined by " ---> ".
std::string ExceptionDescription(const std::exception_ptr& error);

} // namespace Platform
