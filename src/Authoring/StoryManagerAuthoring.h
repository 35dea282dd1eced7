#pragma once

#include "AR/StoryManager.h"
#include "Authoring/AuthoredField.h"
#include "Authoring/OptionalAttribute.h"

#include <memory>
#include <type_traits>
#include <vector>

// The authoring attributes on StoryManager's fields; only the authoring tools read them.
class StoryManagerAuthoring {
public:
    static const std::vector<AuthoredField>& Fields()
    {
        // A renamed field stops the build here rather than leaving the table behind.
        static_assert(std::is_member_object_pointer_v<decltype(&KelvarraAR::StoryManager::Stories)>);
        static_assert(std::is_same_v<decltype(KelvarraAR::StoryManager::LoadStoriesFromResources), bool>);
        static const std::vector<AuthoredField> fields {
            // The authored list matters only while the stories are not loaded from the resources;
            // the rule covers the list as a whole.
            { "Stories", std::make_shared<OptionalAttribute>("LoadStoriesFromResources", true, true) },
        };
        return fields;
    }
};
