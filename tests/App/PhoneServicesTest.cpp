// What a visit installs process-wide, and that it puts back exactly what it found.
#include "Platform/AR/ARSession.h"
#include "Platform/Media/Gallery.h"
#include "Platform/Media/IGallery.h"
#include "Platform/Services/Folders.h"
#include "Platform/Services/MemoryPreferences.h"
#include "Platform/Services/Preferences.h"
#include "Platform/Services/Screen.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Platform/Services/UrlOpener.h"
#include "app/PhoneServices.h"

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using Platform::ARSession;
using Platform::ARSessionState;
using Platform::Folders;
using Platform::Screen;
using Platform::ScreenOrientation;

// Each case sets a known state, lets a PhoneServices live for one inner block, and compares the
// state after its destructor with what was set. The two cases hold opposite flags, so a service
// that merely reset to fixed defaults would fail one of them.
TEST(PhoneServices, PutsBackWhatItFound)
{
    struct Case {
        std::string Name;
        // Empty: the default data folder.
        std::filesystem::path DataFolderBefore;
        bool ArOnBefore;
        ARSessionState StateBefore;
        bool PrintOnlyBefore;
    };
    // Declared first and so destroyed last, after the data folder setting has been pointed away
    // from it again.
    Testing::TemporaryFolder folder;
    const auto preferences = std::make_shared<Platform::MemoryPreferences>();
    // Install hands back what was installed before; it is kept for the last line. The test's own
    // object gives a known address to compare with.
    const auto previousPreferences = Platform::Preferences::Install(preferences);
    const auto gallery = Platform::Gallery::Current();
    // The setting, not the resolved path: it can be empty, and only the setting can tell that from
    // an explicit folder.
    const std::filesystem::path dataFolderBefore = Folders::PersistentDataPathSetting();
    const bool arOnBefore = ARSession::Enabled();
    const ARSessionState stateBefore = ARSession::State();
    const bool printOnlyBefore = Platform::UrlOpener::PrintOnly();
    const int widthBefore = Screen::Width();
    const int heightBefore = Screen::Height();
    const ScreenOrientation orientationBefore = Screen::Orientation();
    for (const Case& c : { Case { "AR off, a folder of its own", folder.Path() / "before", false, ARSessionState::None, true },
             Case { "AR on, the default folder", {}, true, ARSessionState::Tracking, false } }) {
        SCOPED_TRACE(c.Name);
        Folders::SetPersistentDataPath(c.DataFolderBefore);
        ARSession::SetEnabled(c.ArOnBefore);
        ARSession::SetState(c.StateBefore);
        Platform::UrlOpener::SetPrintOnly(c.PrintOnlyBefore);
        // Size and orientation all differ from the 1080 x 2340 portrait set during the visit, so a
        // missed restore shows.
        Screen::Set(720, 1280, ScreenOrientation::LandscapeLeft);
        {
            Kelvarra::VisitOptions options;
            options.DataFolder = folder.Path() / "visit";
            // The opposite of the value before, so the visit has to change it: true becomes false
            // in the first case, false becomes true in the second.
            options.PrintUrls = !c.PrintOnlyBefore;
            Kelvarra::PhoneServices services(options);
            EXPECT_EQ(Folders::PersistentDataPath(), folder.Path() / "visit");
            // Neither case starts in Ready, so this state comes from the constructor.
            EXPECT_EQ(ARSession::State(), ARSessionState::Ready);
            EXPECT_EQ(Platform::UrlOpener::PrintOnly(), !c.PrintOnlyBefore);
            EXPECT_NE(&Platform::Preferences::Current(), preferences.get());
            EXPECT_NE(Platform::Gallery::Current(), gallery);
            // What the visit changes on the way.
            ARSession::SetEnabled(!c.ArOnBefore);
            // Neither Ready nor either case's starting state, so the restore has to use the value
            // saved at construction.
            ARSession::SetState(ARSessionState::Initializing);
            Screen::Set(1080, 2340, ScreenOrientation::Portrait);
        }
        EXPECT_EQ(Folders::PersistentDataPathSetting(), c.DataFolderBefore);
        EXPECT_EQ(ARSession::Enabled(), c.ArOnBefore);
        EXPECT_EQ(ARSession::State(), c.StateBefore);
        EXPECT_EQ(Platform::UrlOpener::PrintOnly(), c.PrintOnlyBefore);
        // Compares addresses: the very same object must be back, not an equal one.
        EXPECT_EQ(&Platform::Preferences::Current(), preferences.get());
        EXPECT_EQ(Platform::Gallery::Current(), gallery);
        EXPECT_EQ(Screen::Width(), 720);
        EXPECT_EQ(Screen::Height(), 1280);
        EXPECT_EQ(Screen::Orientation(), ScreenOrientation::LandscapeLeft);
    }
    // EXPECT failures do not leave the function, so the state found at the start is put back even
    // when a check fails.
    Folders::SetPersistentDataPath(dataFolderBefore);
    ARSession::SetEnabled(arOnBefore);
    ARSession::SetState(stateBefore);
    Platform::UrlOpener::SetPrintOnly(printOnlyBefore);
    Screen::Set(widthBefore, heightBefore, orientationBefore);
    Platform::Preferences::Install(previousPreferences);
}

} // namespace
