#pragma once

#include "Platform/AR/ReferenceImageLibrary.h"
#include "Platform/Core/Pose.h"
#include "Platform/Simulator/PlaqueLibraryEntry.h"
#include "Platform/Simulator/SitePlaque.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The authored reference-image library of the plaques, one image per story, read from a JSON
// resource of the packaged content:
//   { "Name": "...", "PixelsPerMetre": 1200,
//     "Images": [ { "Name": "Old Mill", "Width": 0.6, "Height": 0.4,
//                   "Title": "THE OLD MILL", "Inscription": [ "BUILT 1862" ] },
//                 { "Name": "...", "Width": 0.5, "Height": 0.5, "Image": "Face.png" } ] }
// Text faces are rendered at PixelsPerMetre; "Image" names a PNG beside the JSON file.
class PlaqueLibrary {
public:
    static constexpr std::string_view DefaultResource { "ReferenceImages/library.json" };

    // Throws std::runtime_error that names the resource and what is wrong with it.
    static PlaqueLibrary Load(std::string_view resourceName = DefaultResource);

    const std::string& Name() const { return _name; }
    const std::vector<PlaqueLibraryEntry>& Entries() const { return _entries; }
    // None for a name it does not hold.
    const PlaqueLibraryEntry* Find(std::string_view name) const;
    // The images with their sizes marked as specified, for the image tracking.
    const std::shared_ptr<const ReferenceImageLibrary>& ReferenceLibrary() const { return _referenceLibrary; }

    // The entry's plaque at a pose. Throws std::out_of_range for a name it does not hold.
    SitePlaque Plaque(std::string_view name, const Pose& pose) const;

private:
    PlaqueLibrary() = default;

    std::string _name;
    std::vector<PlaqueLibraryEntry> _entries;
    std::shared_ptr<const ReferenceImageLibrary> _referenceLibrary;
};

} // namespace Platform
