#pragma once

#include "Platform/Core/SceneObject.h"

#include <memory>
#include <utility>

namespace Platform::UI {

class UIDocument;

// The UI document of a scene object, for the other components of that object to find.
class UIDocumentComponent final : public Platform::SceneObject {
public:
    const std::shared_ptr<UIDocument>& Document() const { return _document; }

private:
    friend class Platform::GameObject;
    explicit UIDocumentComponent(std::shared_ptr<UIDocument> document) : _document(std::move(document)) { }

    std::shared_ptr<UIDocument> _document;
};

} // namespace Platform::UI
