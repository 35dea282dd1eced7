/*
 * Reads the tutorial's JSON files into pages and resolves their clips and pictures while parsing,
 * so a returned page already has its loop clip loaded. LoadAll walks the folder and gives each
 * text to FromJson, which takes plain strings through StringField and clips through ReadEntry. A
 * failure travels up as a null result with its reason in the caller's error string, and LoadAll
 * logs that reason beside the file name.
 */
#include "UserInterface/Kelvarra/TutorialPage.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Media/VideoClip.h"
#include "Platform/Services/ResourceStore.h"
#include "UserInterface/Kelvarra/PackagedImage.h"

#include <nlohmann/json.hpp>

namespace KelvarraUI {

namespace {

using Json = nlohmann::json;

// The string field, or none with the reason in error.
const std::string* StringField(const Json& object, const char* field, const std::string& where, std::string& error)
{
    const auto it = object.find(field);
    if (it == object.end()) {
        error = "the field '" + where + field + "' is missing";
        return nullptr;
    }
    if (!it->is_string()) {
        error = "the field '" + where + field + "' is not a string";
        return nullptr;
    }
    // Points into the JSON document, so the result may be used only while that document lives
    // unchanged.
    return it->get_ptr<const std::string*>();
}

// The field is both the key to look up and part of the path in messages, for example
// 'VideoSequence.LoopVideoEntry.VideoClip'.
std::shared_ptr<VideoEntry> ReadEntry(const Json& sequence, const char* field, std::string& error)
{
    const std::string where = std::string("VideoSequence.") + field;
    const auto it = sequence.find(field);
    if (it == sequence.end() || !it->is_object()) {
        error = "the field '" + where + "' is missing or not an object";
        return nullptr;
    }
    const std::string* clipName = StringField(*it, "VideoClip", where + ".", error);
    if (!clipName) {
        return nullptr;
    }
    auto entry = std::make_shared<VideoEntry>();
    entry->VideoClip = Platform::VideoClip::Load(*clipName);
    if (!entry->VideoClip) {
        error = "the clip '" + *clipName + "' is not in the store";
        return nullptr;
    }
    // A missing key and an explicit null both mean that there is no placeholder. A name that is
    // given has to load, otherwise the entry fails and the whole page with it.
    if (const auto placeholder = it->find("LoadingPlaceHolder"); placeholder != it->end() && !placeholder->is_null()) {
        if (!placeholder->is_string()) {
            error = "the field '" + where + ".LoadingPlaceHolder' is not a string";
            return nullptr;
        }
        const auto& imageName = placeholder->get_ref<const std::string&>();
        entry->LoadingPlaceHolder = PackagedImage::Load(imageName);
        if (!entry->LoadingPlaceHolder) {
            error = "the placeholder image '" + imageName + "' is not in the store";
            return nullptr;
        }
    }
    return entry;
}

} // namespace

std::shared_ptr<const TutorialPage> TutorialPage::FromJson(std::string_view json, std::string& error)
{
    Json document;
    try {
        document = Json::parse(json);
    } catch (const Json::exception& parseError) {
        // Not only syntax: a number too large for a double is an out_of_range.
        error = std::string("it is not valid JSON: ") + parseError.what();
        return nullptr;
    }
    if (!document.is_object()) {
        error = "it is not a JSON object";
        return nullptr;
    }
    auto page = std::make_shared<TutorialPage>();
    const std::string* title = StringField(document, "Title", "", error);
    // The description is looked up only after the title was found, so error keeps the first reason
    // and the one null check below covers both fields.
    const std::string* description = title ? StringField(document, "Description", "", error) : nullptr;
    if (!description) {
        return nullptr;
    }
    page->Title = *title;
    page->Description = *description;

    const auto sequenceIt = document.find("VideoSequence");
    if (sequenceIt == document.end() || !sequenceIt->is_object()) {
        error = "the field 'VideoSequence' is missing or not an object";
        return nullptr;
    }
    const Json& sequenceJson = *sequenceIt;
    // The leading :: selects the global struct; inside this class the plain name means the member
    // VideoSequence.
    auto sequence = std::make_shared<::VideoSequence>();
    const auto hasStart = sequenceJson.find("hasStartVideo");
    if (hasStart == sequenceJson.end() || !hasStart->is_boolean()) {
        error = "the field 'VideoSequence.hasStartVideo' is missing or not true or false";
        return nullptr;
    }
    sequence->hasStartVideo = hasStart->get<bool>();
    // With the flag false, a StartVideoEntry in the file is not read at all, so even a malformed
    // one does not reject the page.
    if (sequence->hasStartVideo) {
        sequence->StartVideoEntry = ReadEntry(sequenceJson, "StartVideoEntry", error);
        if (!sequence->StartVideoEntry) {
            return nullptr;
        }
    }
    sequence->LoopVideoEntry = ReadEntry(sequenceJson, "LoopVideoEntry", error);
    if (!sequence->LoopVideoEntry) {
        return nullptr;
    }
    page->VideoSequence = std::move(sequence);
    return page;
}

std::vector<std::shared_ptr<const TutorialPage>> TutorialPage::LoadAll()
{
    std::vector<std::shared_ptr<const TutorialPage>> pages;
    // One bad file costs only its own page: of three files with an invalid second one, the result
    // holds the first and third, in that order.
    for (const std::string& file : Platform::ResourceStore::ListFolder(Folder, ".json")) {
        const auto text = Platform::ResourceStore::ReadText(file);
        if (!text) {
            Platform::Log::Error(Platform::Format("[TutorialPage] Skipped tutorial page '{0}': it cannot be read", file));
            continue;
        }
        std::string error;
        auto page = FromJson(*text, error);
        if (!page) {
            Platform::Log::Error(Platform::Format("[TutorialPage] Skipped tutorial page '{0}': {1}", file, error));
            continue;
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

} // namespace KelvarraUI
