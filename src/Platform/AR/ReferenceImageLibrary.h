#pragma once

#include "Platform/AR/ReferenceImage.h"

#include <string>
#include <vector>

namespace Platform {

// A set of reference images the image tracking looks for. The authored library is made from
// content; a run-time library is a copy the tracking is given when it starts afresh.
class ReferenceImageLibrary {
public:
    ReferenceImageLibrary() = default;
    explicit ReferenceImageLibrary(std::vector<ReferenceImage> images) : _images(std::move(images)) { }

    int Count() const { return static_cast<int>(_images.size()); }
    const std::vector<ReferenceImage>& Images() const { return _images; }
    void Add(ReferenceImage image) { _images.push_back(std::move(image)); }

    std::string Name;

private:
    std::vector<ReferenceImage> _images;
};

} // namespace Platform
