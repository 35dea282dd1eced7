#pragma once

#include <stdexcept>
#include <string>

namespace Platform {

// Ends a wait whose cancellation was requested. Its own type, so that a caller can tell a
// cancellation apart from a failure.
class OperationCanceled : public std::runtime_error {
public:
    OperationCanceled() : std::runtime_error("The operation was canceled.") { }
    explicit OperationCanceled(const std::string& message) : std::runtime_error(message) { }
};

} // namespace Platform
