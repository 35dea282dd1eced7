#pragma once

#include <stdexcept>
#include <string>

namespace Platform::UI {

// A layout document that cannot be used; the message names the document and, where there is one,
// the line.
class LayoutError : public std::runtime_error {
public:
    LayoutError(std::string document, int line, const std::string& message)
        : std::runtime_error(message)
        , _document(std::move(document))
        , _line(line)
    {
    }

    const std::string& Document() const { return _document; }
    // 0 when the fault has no line (a missing file, a refused name).
    int Line() const { return _line; }

private:
    std::string _document;
    int _line { 0 };
};

} // namespace Platform::UI
