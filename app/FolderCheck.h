#pragma once

#include "app/VisitOptions.h"

#include <optional>
#include <string>

namespace Kelvarra {

// The data and gallery folders a visit will write, checked before it starts: each is made when
// missing and must take a new file. A visit that could not save would otherwise run on and fail
// far from the cause.
class FolderCheck {
public:
    // Why a folder of the options cannot be used, naming it; none when both can.
    static std::optional<std::string> Problem(const VisitOptions& options);

    FolderCheck() = delete;
};

} // namespace Kelvarra
