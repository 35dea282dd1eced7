#pragma once

#include "UserInterface/Kelvarra/Components/KelvarraComponent.h"

#include <memory>
#include <string>

namespace KelvarraUI {

// The about page: whether the tutorial is skipped, the theme choice, and the rows that lead to the
// more-information page, the tutorial, the privacy policy and the product's website.
class About : public KelvarraComponent {
public:
    // The product's website, opened by "WebsiteOption" through the same check as every other link.
    std::string WebsiteAddress { "https://kelvarra.example/" };

    void OnSetup() override;

protected:
    friend class Component;
    explicit About(const std::shared_ptr<IUIBuilder>& builder);
};

} // namespace KelvarraUI
