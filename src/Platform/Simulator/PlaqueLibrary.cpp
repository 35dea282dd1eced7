/*
 * Reads a JSON list of plaques, checks it strictly, and builds a face for each one from a PNG or
 * from its text. Load does the work in one pass, filling the entries and a parallel reference
 * library for image tracking, and gives up at the first fault with an exception naming the
 * resource. Nothing half-loaded is returned. Afterwards Find and Plaque look entries up by name in
 * the finished list.
 */
#include "Platform/Simulator/PlaqueLibrary.h"

#include "Platform/Services/ResourceStore.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Platform {

namespace {

using Json = nlohmann::json;

// Used when the document gives no 'PixelsPerMetre'; a plaque 0.6 m wide then gets a face of 720
// pixels.
constexpr double DefaultPixelsPerMetre = 1200.0;
// Beyond this a face would take hundreds of megabytes.
constexpr double LargestFacePixels = 16.0 * 1024.0 * 1024.0;

// Being noreturn, it lets the checks in Load go on to use the tested value without an else branch.
[[noreturn]] void Fail(std::string_view resource, const std::string& what)
{
    throw std::runtime_error("The plaque library '" + std::string(resource) + "' " + what);
}

// Reads a required length; a missing field, a wrong type and a value out of range each stop the
// load with their own message.
double Metres(std::string_view resource, const Json& image, const std::string& name, const char* field)
{
    const auto it = image.find(field);
    if (it == image.end() || !it->is_number()) {
        Fail(resource, "has an image '" + name + "' without a number '" + field + "'");
    }
    const double value = it->get<double>();
    // The capture takes sizes of 1 cm or less as none.
    if (!std::isfinite(value) || value <= 0.01 || value > 100.0) {
        Fail(resource, "has an image '" + name + "' whose '" + field + "' is not between 0.01 and 100 metres");
    }
    return value;
}

// Reads an optional string: an absent field gives an empty one, so callers treat absent and empty
// alike, while a field of another type is an error.
std::string Text(std::string_view resource, const Json& image, const std::string& name, const char* field)
{
    const auto it = image.find(field);
    if (it == image.end()) {
        return {};
    }
    if (!it->is_string()) {
        Fail(resource, "has an image '" + name + "' whose '" + field + "' is not a string");
    }
    return it->get<std::string>();
}

} // namespace

// The order of steps matters: an entry's name is checked first because the later messages quote
// it, and its size comes before the face because a text face is rendered from it.
PlaqueLibrary PlaqueLibrary::Load(std::string_view resourceName)
{
    const auto text = ResourceStore::ReadText(resourceName);
    if (!text) {
        Fail(resourceName, "cannot be read");
    }
    Json document;
    try {
        document = Json::parse(*text);
    } catch (const Json::exception& error) {
        // Not only syntax: a number too large for a double is an out_of_range.
        Fail(resourceName, std::string("is not valid JSON: ") + error.what());
    }
    if (!document.is_object() || !document.contains("Images") || !document["Images"].is_array()) {
        Fail(resourceName, "has no list 'Images'");
    }
    double pixelsPerMetre = DefaultPixelsPerMetre;
    if (const auto it = document.find("PixelsPerMetre"); it != document.end()) {
        if (!it->is_number() || !(it->get<double>() >= 50.0 && it->get<double>() <= 10000.0)) {
            Fail(resourceName, "has a 'PixelsPerMetre' that is not a number from 50 to 10000");
        }
        pixelsPerMetre = it->get<double>();
    }
    // For "ReferenceImages/library.json" this is "ReferenceImages"; it is empty when the resource
    // has no folder, and image names are then used as they stand.
    const std::string folder = std::filesystem::path(resourceName).parent_path().generic_string();

    PlaqueLibrary library;
    // The library's name is optional, and one that is not a string is passed over instead of
    // failing the load.
    if (const auto it = document.find("Name"); it != document.end() && it->is_string()) {
        library._name = it->get<std::string>();
    }
    // Held as non-const while the loop fills it; the library keeps it as a pointer to const.
    auto reference = std::make_shared<ReferenceImageLibrary>();
    reference->Name = library._name;
    for (const Json& image : document["Images"]) {
        if (!image.is_object()) {
            Fail(resourceName, "has an entry in 'Images' that is not an object");
        }
        PlaqueLibraryEntry entry;
        entry.Name = Text(resourceName, image, "", "Name");
        if (entry.Name.empty()) {
            Fail(resourceName, "has an image without a 'Name'");
        }
        // Searches the entries accepted so far, so the second use of a name is the one that fails.
        if (library.Find(entry.Name)) {
            Fail(resourceName, "names the image '" + entry.Name + "' twice");
        }
        entry.Size = { static_cast<float>(Metres(resourceName, image, entry.Name, "Width")),
            static_cast<float>(Metres(resourceName, image, entry.Name, "Height")) };
        entry.Title = Text(resourceName, image, entry.Name, "Title");
        if (const auto it = image.find("Inscription"); it != image.end()) {
            if (!it->is_array() || !std::all_of(it->begin(), it->end(), [](const Json& line) { return line.is_string(); })) {
                Fail(resourceName, "has an image '" + entry.Name + "' whose 'Inscription' is not a list of strings");
            }
            for (const Json& line : *it) {
                entry.Inscription.push_back(line.get<std::string>());
            }
        }
        // An image takes precedence over text: the entry still keeps its title and inscription,
        // but the face shows the PNG.
        if (const std::string file = Text(resourceName, image, entry.Name, "Image"); !file.empty()) {
            // Only a file beside the library: the store refuses names that climb out of the content.
            const std::string resource = folder.empty() ? file : folder + "/" + file;
            const auto path = file.find('/') == std::string::npos ? ResourceStore::Resolve(resource) : std::nullopt;
            if (!path) {
                Fail(resourceName, "has an image '" + entry.Name + "' whose file '" + file + "' is not a file in its folder");
            }
            entry.ImageFile = file;
            try {
                entry.Face = PlaqueFace::FromPng(*path);
            } catch (const std::exception& error) {
                Fail(resourceName, "has an image '" + entry.Name + "' whose face cannot be loaded: " + error.what());
            }
        } else {
            if (entry.Title.empty() && entry.Inscription.empty()) {
                Fail(resourceName, "has an image '" + entry.Name + "' with neither an 'Image' nor a 'Title' or 'Inscription'");
            }
            // Kept as doubles until the limit is checked: 100 m at 10000 pixels per metre is a
            // million pixels a side, and the product would overflow an int.
            const double width = std::round(entry.Size.x * pixelsPerMetre);
            const double height = std::round(entry.Size.y * pixelsPerMetre);
            if (width * height > LargestFacePixels) {
                Fail(resourceName, "has an image '" + entry.Name + "' too large to render at its 'PixelsPerMetre'");
            }
            // FromText refuses sides under 16 pixels, so tiny plaques are raised to that. Their
            // size in metres stays as authored.
            entry.Face = PlaqueFace::FromText(entry.Title, entry.Inscription, std::max(16, static_cast<int>(width)),
                std::max(16, static_cast<int>(height)));
        }
        // Must come before the next line, which moves the entry away and leaves its name
        // unspecified.
        reference->Add({ entry.Name, entry.Size, true });
        library._entries.push_back(std::move(entry));
    }
    library._referenceLibrary = std::move(reference);
    return library;
}

// The pointer leads into the library's own list, so it must not outlive the library.
const PlaqueLibraryEntry* PlaqueLibrary::Find(std::string_view name) const
{
    const auto found = std::find_if(_entries.begin(), _entries.end(), [name](const PlaqueLibraryEntry& e) { return e.Name == name; });
    return found == _entries.end() ? nullptr : &*found;
}

// Turns a null result from Find into an exception, so a misspelt name stops here.
SitePlaque PlaqueLibrary::Plaque(std::string_view name, const Pose& pose) const
{
    const PlaqueLibraryEntry* entry = Find(name);
    if (!entry) {
        throw std::out_of_range("The plaque library has no image '" + std::string(name) + "'");
    }
    return { entry->Name, entry->Face, entry->Size, pose, std::nullopt };
}

} // namespace Platform
