// A style sheet through the whole path a screen takes: parsed, laid over a real screen of the app
// (the shell with one of its pages and a toast), every element's style resolved, the tree laid out
// and painted by the phone's screen. The page is chosen by the input's length.
#include "Elements/KelvarraVideoPlayerElement.h"
#include "Elements/LinkLabel.h"
#include "Elements/Overlay.h"
#include "FuzzCheck.h"
#include "Platform/Screen/PhoneScreen.h"
#include "Platform/Services/ResourceStore.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/LayoutDocument.h"
#include "Platform/UI/StyleResolver.h"
#include "Platform/UI/StyleSheet.h"
#include "Platform/UI/UIDocument.h"
#include "QuietLog.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

using namespace Platform::UI;

constexpr std::array<const char*, 8> Pages { "Home", "About", "Scan", "Story", "TapToPlace", "MoreInformation", "PrivacyPolicy", "Tutorial" };

struct Screen {
    std::shared_ptr<UIDocument> Document;
    std::shared_ptr<Element> Shell;
};

// One screen per page, built once: the sheet under test is added to the shell and taken off again.
std::array<Screen, Pages.size()>& Screens()
{
    static std::array<Screen, Pages.size()> screens = [] {
        std::array<Screen, Pages.size()> built;
        for (std::size_t i = 0; i < Pages.size(); ++i) {
            Screen& screen = built[i];
            screen.Document = UIDocument::Create({ 1080, 2340 });
            screen.Shell = LayoutDocument::Load("App")->CloneTree();
            screen.Document->Root()->Add(screen.Shell);
            screen.Shell->Q("slot-header")->Add(LayoutDocument::Load("Header")->CloneTree());
            screen.Shell->Q("slot-router")->Add(LayoutDocument::Load(Pages[i])->CloneTree());
            screen.Shell->Q("slot-navigation")->Add(LayoutDocument::Load("Navigation")->CloneTree());
            screen.Document->Root()->Add(LayoutDocument::Load("Modal_ToastNotification")->CloneTree());
        }
        return built;
    }();
    return screens;
}

std::unique_ptr<Platform::PhoneScreen> Phone;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLog::Install();
    LinkLabel::Register();
    Overlay::Register();
    KelvarraVideoPlayerElement::Register();
    Platform::ResourceStore::SetRoot(KELVARRA_CONTENT_DIR);
    Screens();
    Phone = std::make_unique<Platform::PhoneScreen>();
    std::atexit([] { Phone.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto sheet = StyleSheet::Parse("Styles/Fuzz.css", text);
    FUZZ_CHECK(sheet);
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    for (const StyleRule& rule : sheet->Rules()) {
        FUZZ_CHECK(rule.Line >= 1 && rule.Line <= lines);
    }

    Screen& screen = Screens()[size % Pages.size()];
    screen.Shell->AddStyleSheet(sheet);
    StyleResolver::StyleTable table;
    StyleResolver::ComputeTree(*screen.Document->Root(), table);
    screen.Document->UpdateLayout();
    Phone->Invalidate();
    Phone->Compose(nullptr, screen.Document.get());
    screen.Shell->RemoveStyleSheet(*sheet);
    return 0;
}
