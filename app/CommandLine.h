#pragma once

#include "app/VisitOptions.h"

#include <span>
#include <string>
#include <string_view>

namespace Kelvarra {

// The options of `kelvarra`.
class CommandLine {
public:
    enum class Action { Run, Help, Fail };

    struct Result {
        Action What { Action::Run };
        VisitOptions Options {};
        // Why the options were refused (Fail).
        std::string Error;
    };

    // The arguments after the program's name.
    static Result Parse(std::span<const std::string_view> arguments);
    static std::string Usage();

    CommandLine() = delete;
};

} // namespace Kelvarra
