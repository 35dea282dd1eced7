/*
 * Turns authored JSON text into a read-only Story in one pass: it parses the text, checks that the
 * root is an object and copies the string fields out. Each refusal writes its reason to error and
 * returns null, so a half-filled story never reaches the caller. On success error is left as it
 * was.
 */
#include "AR/Story.h"

#include <nlohmann/json.hpp>

namespace KelvarraAR {

std::shared_ptr<const Story> Story::FromJson(std::string_view assetName, std::string_view json, std::string& error)
{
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
    auto story = std::make_shared<Story>();
    story->AssetName = std::string(assetName);
    // Each pointer aims at a member of the story made above, so the loop writes the values
    // straight into it.
    const std::pair<const char*, std::string*> required[] = {
        { "DisplayName", &story->DisplayName },
        { "IdentifiableName", &story->IdentifiableName },
        { "Description", &story->Description },
        { "WebsiteLink", &story->WebsiteLink },
        { "MapsLink", &story->MapsLink },
    };
    for (const auto& [field, target] : required) {
        const auto it = document.find(field);
        if (it == document.end()) {
            error = std::string("the field '") + field + "' is missing";
            return nullptr;
        }
        if (!it->is_string()) {
            error = std::string("the field '") + field + "' is not a string";
            return nullptr;
        }
        *target = it->get<std::string>();
    }
    // A story without an object template is allowed: the placer then has nothing to place.
    if (const auto it = document.find("Prefab"); it != document.end() && !it->is_null()) {
        // A null Prefab was let through above as if absent; a value such as 5 is refused.
        if (!it->is_string()) {
            error = "the field 'Prefab' is not a string";
            return nullptr;
        }
        story->Prefab = it->get<std::string>();
    }
    return story;
}

} // namespace KelvarraAR
