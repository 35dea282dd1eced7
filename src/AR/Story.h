#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace KelvarraAR {

// One authored story of the trail. Never changed once loaded; shared by reference
// (std::shared_ptr<const Story>) between the catalogue, the app state and the scanner's records.
class Story {
public:
    std::string DisplayName;
    // The reference image's name, and the text that OCR results are scored against.
    std::string IdentifiableName;
    std::string Description;
    std::string WebsiteLink;
    std::string MapsLink;
    // The name of the story's 3D object template; empty when the story has none.
    std::string Prefab;
    // The authored asset's own name (its file's stem).
    std::string AssetName;

    // A story from its authored JSON text; none, with the reason in error, when the text is not a
    // JSON object or has no string IdentifiableName. Any other field missing, null or of the
    // wrong kind is left empty, with one line for each in warnings when given.
    static std::shared_ptr<const Story> FromJson(std::string_view assetName, std::string_view json, std::string& error,
        std::vector<std::string>* warnings = nullptr);
};

} // namespace KelvarraAR
