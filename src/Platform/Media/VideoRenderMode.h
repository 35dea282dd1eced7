#pragma once

namespace Platform {

// Where a video player's frames go: nowhere (events only) or into its target render texture.
enum class VideoRenderMode { APIOnly, RenderTexture };

} // namespace Platform
