#include "Platform/UI/Label.h"

namespace Platform::UI {

void Label::SetText(std::string text)
{
    if (text == _text) {
        return;
    }
    _text = std::move(text);
    NotifyPropertyChanged("text");
}

} // namespace Platform::UI
