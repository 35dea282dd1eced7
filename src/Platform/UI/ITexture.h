#pragma once

namespace Platform {

// A picture an element can show as its background: a texture or a render target. Media owns the
// implementations; the UI only needs the size.
class ITexture {
public:
    virtual ~ITexture() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

} // namespace Platform
