#pragma once

#include "Platform/Media/Texture2D.h"
#include "Platform/Media/VideoClip.h"

#include <memory>
#include <optional>
#include <string>

// A tutorial clip and the picture shown while it prepares. Authored in the tutorial page assets
// and shared by reference; the video cache keeps copies of its own.
struct VideoEntry {
    std::shared_ptr<const Platform::VideoClip> VideoClip;
    // May be left empty by the author; the cache then captures the clip's first frame.
    std::shared_ptr<Platform::Texture2D> LoadingPlaceHolder;

    // The clip's asset name; none without a clip.
    std::optional<std::string> Name() const
    {
        return VideoClip ? std::optional<std::string>(VideoClip->Name()) : std::nullopt;
    }
};
