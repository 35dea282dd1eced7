#pragma once

#include "DoublyLinkedList.h"
#include "UserInterface/Core/ComputedSignal.h"
#include "UserInterface/Core/Signal.h"
#include "UserInterface/Kelvarra/Components/KelvarraComponent.h"

#include <memory>

namespace KelvarraUI {

class TutorialPage;

// The tutorial: the authored tutorial pages one at a time, each with its text and its video in the
// shared video cache; arrows step back and forth, and on the last page the next arrow leaves the
// tutorial and an option row sets whether it is forced again. Created once with the route table;
// every visit starts on the first page.
class Tutorial : public KelvarraComponent {
public:
    void OnInitialize() override;
    void OnSetup() override;
    void OnCleanup() override;

protected:
    friend class Component;
    explicit Tutorial(const std::shared_ptr<IUIBuilder>& builder);

private:
    // The cursor's page; none while the list is empty.
    std::shared_ptr<const TutorialPage> CursorPage() const;

    Signal<std::shared_ptr<const TutorialPage>> _currentPage { nullptr };
    DoublyLinkedList<std::shared_ptr<const TutorialPage>> _tutorialPages;
    // Both follow _currentPage but read the cursor; made at the first initialisation.
    std::unique_ptr<ComputedSignal<bool>> _hasPrevious;
    std::unique_ptr<ComputedSignal<bool>> _isLastPage;
};

} // namespace KelvarraUI
