/*
 * Checks that the authoring tables put the right kind of attribute on the right field with the
 * right arguments. OnlyAttribute finds a field's entry and casts it to the expected kind, and the
 * test compares what the attribute holds.
 */
#include "Authoring/OptionalAttribute.h"
#include "Authoring/StoryManagerAuthoring.h"
#include "Authoring/VideoEntryAuthoring.h"
#include "Authoring/VideoSequenceAuthoring.h"
#include "Authoring/VideoThumbnailAttribute.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The one attribute of a table, as its kind.
template <typename Attribute>
std::shared_ptr<const Attribute> OnlyAttribute(const std::vector<AuthoredField>& fields, const std::string& field)
{
    // An EXPECT and not an ASSERT, which needs a function returning void; the search goes on after
    // a wrong count.
    EXPECT_EQ(fields.size(), 1u);
    for (const AuthoredField& entry : fields) {
        if (entry.Field == field) {
            // An attribute of another kind gives null without a failure here, so callers must
            // assert the result before using it.
            return std::dynamic_pointer_cast<const Attribute>(entry.Attribute);
        }
    }
    ADD_FAILURE() << "no attribute on " << field;
    return nullptr;
}

TEST(AuthoringAttributes, EachSitsOnItsFieldWithItsArguments)
{
    struct Optional {
        const char* Record;
        std::shared_ptr<const OptionalAttribute> Attribute;
        const char* PropertyName;
        bool Inverse;
        bool ApplyToList;
    };
    // The lookups run while this array is built, before SCOPED_TRACE, so their own failures name
    // the field and not the record.
    const Optional optionals[] = {
        { "VideoSequence.StartVideoEntry", OnlyAttribute<OptionalAttribute>(VideoSequenceAuthoring::Fields(), "StartVideoEntry"),
            "hasStartVideo", false, false },
        { "StoryManager.Stories", OnlyAttribute<OptionalAttribute>(StoryManagerAuthoring::Fields(), "Stories"), "LoadStoriesFromResources",
            true, true },
    };
    for (const Optional& o : optionals) {
        SCOPED_TRACE(o.Record);
        ASSERT_TRUE(o.Attribute);
        EXPECT_EQ(o.Attribute->PropertyName(), o.PropertyName);
        EXPECT_EQ(o.Attribute->Inverse(), o.Inverse);
        EXPECT_EQ(o.Attribute->ApplyToList(), o.ApplyToList);
    }

    const auto thumbnail = OnlyAttribute<VideoThumbnailAttribute>(VideoEntryAuthoring::Fields(), "VideoClip");
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->TargetPropertyName(), "LoadingPlaceHolder");
    EXPECT_EQ(thumbnail->OutputFolder(), "Assets/Thumbnails");
    EXPECT_FALSE(thumbnail->ApplyToList());
}

} // namespace
