#pragma once

#include "Authoring/AuthoringAttribute.h"

#include <string>
#include <utility>

// Marks a video clip field whose thumbnail the authoring tool writes into the named property,
// under the output folder of the authored content.
class VideoThumbnailAttribute : public AuthoringAttribute {
public:
    explicit VideoThumbnailAttribute(std::string targetPropertyName, std::string outputFolder = "Assets/Thumbnails")
        : _targetPropertyName(std::move(targetPropertyName))
        , _outputFolder(std::move(outputFolder))
    {
    }

    const std::string& TargetPropertyName() const { return _targetPropertyName; }
    const std::string& OutputFolder() const { return _outputFolder; }

private:
    std::string _targetPropertyName;
    std::string _outputFolder;
};
