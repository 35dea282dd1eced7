#pragma once

namespace Platform {

class Texture2D;

// Synchronous reads of the active render target (RenderTexture::Active) into a texture.
class RenderTextureReader {
public:
    // Copies the source rectangle of the active target into the texture at (destX, destY), rows
    // top-down; an RGB24 texture drops the alpha. False, and nothing is copied, when no target is
    // active, the texture is one-channel, or either rectangle does not lie wholly inside its picture.
    static bool ReadActive(Texture2D& texture, int sourceX, int sourceY, int width, int height, int destX, int destY);
};

} // namespace Platform
