/*
 * Loads pictures by name from a temporary resource root that holds one readable PNG and two files
 * that must be refused. A refusal is checked twice, by the null result and by the logged line
 * naming the file and the reason. The resource root is shared state, so the test remembers it,
 * replaces it and puts it back.
 */
#include "UserInterface/Kelvarra/PackagedImage.h"

#include "Platform/Media/ClaimedSizePng.h"
#include "Platform/Media/PngCodec.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Services/FileSystem.h"
#include "Platform/Services/ResourceStore.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(PackagedImage, AnImageThatCannotBeATextureIsRefusedWithItsFileAndReason)
{
    Testing::TemporaryFolder content;
    std::filesystem::create_directories(content.Path() / "Images");
    const auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        Platform::FileSystem::WriteAllBytes(content.Path() / "Images" / name, bytes);
    };
    // Two by two pixels of three channels: 12 bytes.
    write("Plain.png", Platform::PngCodec::Encode(std::vector<std::uint8_t>(2 * 2 * 3, 40), 2, 2, 3));
    write("Huge.png", Testing::ClaimedSizePng(30000, 30000, 4));
    write("Text.png", std::vector<std::uint8_t>(30, 'x'));
    const auto previous = Platform::ResourceStore::Root();
    Platform::ResourceStore::SetRoot(content.Path());
    struct Case {
        const char* Name;
        const char* Message;
    };
    for (const Case c : { Case { "Huge", "The image Images/Huge.png is not a PNG that can be read: its 30000 x 30000 pixels are more" },
             Case { "Text", "The image Images/Text.png is not a PNG that can be read: it is not a PNG image" } }) {
        SCOPED_TRACE(c.Name);
        // Made inside the loop, so the line logged for Huge cannot satisfy Text.
        Testing::LogCapture log;
        EXPECT_EQ(KelvarraUI::PackagedImage::Load(c.Name), nullptr);
        EXPECT_TRUE(log.Contains(c.Message)) << (log.Texts().empty() ? "" : log.Texts().front());
    }
    const auto plain = KelvarraUI::PackagedImage::Load("Plain");
    // Put back before ASSERT_NE, which leaves the test at once when it fails.
    Platform::ResourceStore::SetRoot(previous);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Width(), 2);
}

} // namespace
