#include "AR/Story.h"

#include <nlohmann/json.hpp>

namespace KelvarraAR {

std::shared_ptr<const Story> Story::FromJson(std::string_view assetName, std::string_view json, std::string& error,
    std::vector<std::string>* warnings)
{
    const auto warn = [warnings](std::string text) {
        if (warnings) {
            warnings->push_back(std::move(text));
        }
    };
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& parseError) {
        // Not only syntax: a number too large for a double is an out_of_range.
        error = std::string("it is not valid JSON: ") + parseError.what();
        return nullptr;
    }
    if (!document.is_object()) {
        error = "it is not a JSON object";
        return nullptr;
    }
    const auto identifiable = document.find("IdentifiableName");
    if (identifiable == document.end() || !identifiable->is_string()) {
        error = identifiable == document.end() || identifiable->is_null() ? "the field 'IdentifiableName' is missing"
                                                                            : "the field 'IdentifiableName' is not a string";
        return nullptr;
    }
    auto story = std::make_shared<Story>();
    story->AssetName = std::string(assetName);
    story->IdentifiableName = identifiable->get<std::string>();
    // Every other text may be left out: the story still loads, with that text empty.
    const std::pair<const char*, std::string*> texts[] = {
        { "DisplayName", &story->DisplayName },
        { "Description", &story->Description },
        { "WebsiteLink", &story->WebsiteLink },
        { "MapsLink", &story->MapsLink },
    };
    for (const auto& [field, target] : texts) {
        const auto it = document.find(field);
        if (it == document.end() || it->is_null()) {
            warn(std::string("the field '") + field + "' is missing; it is left empty");
        } else if (!it->is_string()) {
            warn(std::string("the field '") + field + "' is not a string; it is left empty");
        } else {
            *target = it->get<std::string>();
        }
    }
    // A story without an object template is allowed: the placer then has nothing to place.
    if (const auto it = document.find("Prefab"); it != document.end() && !it->is_null()) {
        if (it->is_string()) {
            story->Prefab = it->get<std::string>();
        } else {
            warn("the field 'Prefab' is not a string; the story has no object");
        }
    }
    return story;
}

} // namespace KelvarraAR
