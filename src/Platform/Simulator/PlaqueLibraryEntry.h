#pragma once

#include "Platform/Core/Vec2.h"
#include "Platform/Simulator/PlaqueFace.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// One authored reference image: a story's plaque, its physical size and what its face shows.
struct PlaqueLibraryEntry {
    // The story's identifying name.
    std::string Name;
    // Metres.
    Vec2 Size {};
    std::string Title;
    std::vector<std::string> Inscription;
    // The PNG that is the face, a name in the library's folder; none when the face is the text.
    std::optional<std::string> ImageFile;
    std::shared_ptr<const PlaqueFace> Face;
};

} // namespace Platform
