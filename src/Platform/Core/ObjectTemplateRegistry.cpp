/*
 * Keeps a process-wide map from name to shared template, where the first registration of a name
 * wins. Register fills it, Find reads it and Clear empties it, which drops only the map's own
 * references.
 */
#include "Platform/Core/ObjectTemplateRegistry.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/ObjectTemplate.h"

#include <functional>
#include <map>
#include <string>

#include <fmt/format.h>

namespace Platform {

namespace {

// The transparent comparator lets Find search with a string_view without building a std::string.
std::map<std::string, std::shared_ptr<const ObjectTemplate>, std::less<>>& Templates()
{
    static std::map<std::string, std::shared_ptr<const ObjectTemplate>, std::less<>> templates;
    return templates;
}

} // namespace

bool ObjectTemplateRegistry::Register(std::shared_ptr<const ObjectTemplate> objectTemplate)
{
    if (!objectTemplate || objectTemplate->Name().empty()) {
        Log::Error("[ObjectTemplates] A template needs a name to be registered");
        return false;
    }
    // An existing entry is left untouched, and the iterator then points to it. Comparing the
    // pointers tells a harmless repeat from a different template with the same name.
    const auto [it, added] = Templates().try_emplace(objectTemplate->Name(), objectTemplate);
    if (!added && it->second != objectTemplate) {
        Log::Error(fmt::format("[ObjectTemplates] A template named '{}' is already registered; the new one is not", it->first));
        return false;
    }
    return true;
}

std::shared_ptr<const ObjectTemplate> ObjectTemplateRegistry::Find(std::string_view name)
{
    const auto& templates = Templates();
    const auto it = templates.find(name);
    return it == templates.end() ? nullptr : it->second;
}

void ObjectTemplateRegistry::Clear() { Templates().clear(); }

} // namespace Platform
