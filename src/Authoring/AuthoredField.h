#pragma once

#include "Authoring/AuthoringAttribute.h"

#include <memory>
#include <string_view>

// One authored field of a record and the authoring attribute on it.
struct AuthoredField {
    std::string_view Field;
    std::shared_ptr<const AuthoringAttribute> Attribute;
};
