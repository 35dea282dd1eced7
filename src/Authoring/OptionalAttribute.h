#pragma once

#include "Authoring/AuthoringAttribute.h"

#include <string>
#include <utility>

// Marks an authored field that matters only while the named bool property is true (false when inverse).
class OptionalAttribute : public AuthoringAttribute {
public:
    OptionalAttribute(std::string name, bool inverse, bool applyToList)
        : AuthoringAttribute(applyToList)
        , _propertyName(std::move(name))
        , _inverse(inverse)
    {
    }

    const std::string& PropertyName() const { return _propertyName; }
    bool Inverse() const { return _inverse; }

private:
    std::string _propertyName;
    bool _inverse { false };
};
