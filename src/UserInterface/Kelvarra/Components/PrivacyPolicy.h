#pragma once

#include "UserInterface/Kelvarra/Components/KelvarraComponent.h"

#include <memory>

namespace KelvarraUI {

// The privacy policy; its text is in its layout.
class PrivacyPolicy : public KelvarraComponent {
public:
    void OnSetup() override;

protected:
    friend class Component;
    explicit PrivacyPolicy(const std::shared_ptr<IUIBuilder>& builder);
};

} // namespace KelvarraUI
