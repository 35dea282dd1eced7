#pragma once

#include <memory>
#include <string_view>

namespace Platform {

class ObjectTemplate;

// The object templates that content names (a story's 3D object, for instance), by name.
// Process-wide; main thread only.
class ObjectTemplateRegistry {
public:
    ObjectTemplateRegistry() = delete;

    // False, with an error line, for none, an empty name or a name another template has: the
    // template registered first under a name stays. Registering the same template again is no change.
    static bool Register(std::shared_ptr<const ObjectTemplate> objectTemplate);
    // None when no template has the name.
    static std::shared_ptr<const ObjectTemplate> Find(std::string_view name);
    // For tests: forgets every template.
    static void Clear();
};

} // namespace Platform
