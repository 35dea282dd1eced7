/*
 * Shows a list of pages through a cursor and a signal that publishes the cursor's page.
 * Initialisation loads the pages, creates the two derived signals and starts the first video; each
 * setup then binds the elements and returns to the first page. The arrows move the cursor first
 * and write the signal second, and that write updates the text, the video, the arrow's opacity and
 * the option row. The skip option is kept in a signal of the host, so it outlasts a visit.
 */
#include "UserInterface/Kelvarra/Components/Tutorial.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/ChangeEvent.h"
#include "Platform/UI/ClickEvent.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LayoutDocument.h"
#include "Platform/UI/Toggle.h"
#include "UserInterface/Core/BindingExtensions.h"
#include "UserInterface/Core/IRouter.h"
#include "UserInterface/Kelvarra/Components/RequiredElement.h"
#include "UserInterface/Kelvarra/TutorialPage.h"
#include "VideoCache.h"

namespace KelvarraUI {

using Platform::UI::ChangeEvent;
using Platform::UI::ClickEvent;
using Platform::UI::Label;
using Platform::UI::Toggle;

Tutorial::Tutorial(const std::shared_ptr<IUIBuilder>& builder) : KelvarraComponent(builder)
{
    SetLayout(Platform::UI::LayoutDocument::Load("Tutorial"));
}

std::shared_ptr<const TutorialPage> Tutorial::CursorPage() const
{
    const auto* node = _tutorialPages.Current();
    return node ? node->Data : nullptr;
}

void Tutorial::OnInitialize()
{
    // The cache may be missing; the tutorial then runs with its texts and without video, which is
    // why each use tests the pointer.
    const auto cache = VideoCache::Instance();
    if (cache) {
        cache->SetVisualElement(Node()->Q("Video"));
    }
    for (auto& page : TutorialPage::LoadAll()) {
        _tutorialPages.Add(std::move(page));
    }
    if (!_tutorialPages.Head()) {
        // The tutorial still opens and its next arrow leaves it at once.
        Platform::Log::Warning("[Tutorial] There are no tutorial pages in the resource folder TutorialPages");
    }
    _tutorialPages.Start();
    // The list's cursor is not a signal, so both computed signals name _currentPage as their
    // dependency. Whoever moves the cursor must write _currentPage afterwards, or they keep their
    // old values.
    _hasPrevious = std::make_unique<ComputedSignal<bool>>(
        [this] { return _tutorialPages.Get(Direction::Previous) != nullptr; }, std::initializer_list<std::reference_wrapper<Signal<>>> { _currentPage });
    _isLastPage = std::make_unique<ComputedSignal<bool>>(
        [this] {
            // An empty list counts as the last page, so the next arrow leaves instead of moving a
            // cursor that has no node.
            const auto* node = _tutorialPages.Current();
            return node == nullptr || node->Next == nullptr;
        },
        std::initializer_list<std::reference_wrapper<Signal<>>> { _currentPage });
    _currentPage.SetValue(CursorPage());
    if (cache && _currentPage.Value()) {
        cache->Play(_currentPage.Value()->VideoSequence);
    }
}

void Tutorial::OnSetup()
{
    const auto ui = UI();
    ui->HeaderVisible.SetValue(true);
    // Set on every visit and not taken back by OnCleanup.
    ui->SkipTutorialOverride.SetValue(true);

    BindingExtensions::BindText(*this, _currentPage, Node()->Q<Label>("Description"),
        [](const std::shared_ptr<const TutorialPage>& page) { return page ? page->Description : std::string(); });
    const auto left = Node()->Q("Navigation-Left");
    BindingExtensions::BindOpacity(*this, *_hasPrevious, left);
    RegisterEvent<ClickEvent>(left, [this](ClickEvent&) {
        // On the first page the arrow is only faded by its opacity and can still receive clicks,
        // so the handler has to refuse them itself.
        if (!_hasPrevious->Value()) {
            return;
        }
        _tutorialPages.Move(Direction::Previous);
        _currentPage.SetValue(CursorPage());
    });
    RegisterEvent<ClickEvent>(Node()->Q("Navigation-Right"), [this](ClickEvent&) {
        // Tested before the move: on the third of three pages the cursor stays where it is and the
        // router goes back.
        if (_isLastPage->Value()) {
            UI()->Router()->Back();
            return;
        }
        _tutorialPages.Move(Direction::Next);
        _currentPage.SetValue(CursorPage());
    });
    Effect(_currentPage, [](const std::shared_ptr<const TutorialPage>& page) {
        if (const auto cache = VideoCache::Instance(); page && cache) {
            cache->Play(page->VideoSequence);
        }
    });
    Effect(_currentPage, [this](const std::shared_ptr<const TutorialPage>&) { UI()->PageName.SetValue("Tutorial"); });

    // Every visit starts on the first page.
    _tutorialPages.Start();
    // Written after the cursor has returned to the head, since CursorPage() reads the cursor.
    // Leaving on page three and coming back therefore shows page one.
    _currentPage.SetValue(CursorPage());

    const auto option = RequiredElement(Node(), "SkipTutorialOption");
    const auto checkbox = RequiredElement<Toggle>(option, "CheckBox");
    BindingExtensions::BindVisible(*this, *_isLastPage, option);
    Bind(ui->SkipTutorial, checkbox, [](Toggle& target, const bool& skip) { target.SetValue(skip); });
    // Once shown, the tutorial is no longer forced, unless the user unticks the option on the last
    // page and leaves from there.
    Effect(*_isLastPage, [this](const bool&) { UI()->SkipTutorial.SetValue(true); });
    RegisterEvent<ClickEvent>(option, [checkbox](ClickEvent& click) {
        // A click on the checkbox itself is the checkbox's own.
        if (click.Target() != checkbox) {
            checkbox->SetValue(!checkbox->Value());
        }
    });
    RegisterEvent<ChangeEvent<bool>>(checkbox, [this](ChangeEvent<bool>& change) {
        // An event that reports the same value twice is not written to the host's signal.
        if (change.NewValue() != change.PreviousValue()) {
            UI()->SkipTutorial.SetValue(change.NewValue());
        }
    });
}

void Tutorial::OnCleanup()
{
    // Only pauses: the cache is shared, and this page neither clears its element nor releases it.
    if (const auto cache = VideoCache::Instance()) {
        cache->Pause();
    }
}

} // namespace KelvarraUI
