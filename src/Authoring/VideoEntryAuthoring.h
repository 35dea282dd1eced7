#pragma once

#include "Authoring/AuthoredField.h"
#include "Authoring/VideoThumbnailAttribute.h"
#include "UserInterface/Kelvarra/VideoEntry.h"

#include <memory>
#include <type_traits>
#include <vector>

// The authoring attributes on VideoEntry's fields; only the authoring tools read them.
class VideoEntryAuthoring {
public:
    static const std::vector<AuthoredField>& Fields()
    {
        // A renamed field stops the build here rather than leaving the table behind.
        static_assert(std::is_member_object_pointer_v<decltype(&VideoEntry::VideoClip)>);
        static_assert(std::is_member_object_pointer_v<decltype(&VideoEntry::LoadingPlaceHolder)>);
        static const std::vector<AuthoredField> fields {
            // The clip's thumbnail goes into the entry's placeholder, written under the default folder.
            { "VideoClip", std::make_shared<VideoThumbnailAttribute>("LoadingPlaceHolder") },
        };
        return fields;
    }
};
