#pragma once

#include "Authoring/AuthoredField.h"
#include "Authoring/OptionalAttribute.h"
#include "UserInterface/Kelvarra/VideoSequence.h"

#include <memory>
#include <type_traits>
#include <vector>

// The authoring attributes on VideoSequence's fields; only the authoring tools read them.
class VideoSequenceAuthoring {
public:
    static const std::vector<AuthoredField>& Fields()
    {
        // A renamed field stops the build here rather than leaving the table behind.
        static_assert(std::is_member_object_pointer_v<decltype(&VideoSequence::StartVideoEntry)>);
        static_assert(std::is_same_v<decltype(VideoSequence::hasStartVideo), bool>);
        static const std::vector<AuthoredField> fields {
            // The start entry matters only while the sequence has a start video.
            { "StartVideoEntry", std::make_shared<OptionalAttribute>("hasStartVideo", false, false) },
        };
        return fields;
    }
};
