#pragma once

#include "Platform/Core/Event.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Media/VideoRenderMode.h"

#include <cstdint>
#include <memory>

namespace Platform {

class GameObject;
class RenderTexture;
class VideoClip;
class VideoDecoder;

// A video player, a component of a scene object. At the start of every frame of the loop
// (FrameLoop::OnFrameBegin) it moves its clock on by the frame's delta and renders the frame the
// clock has reached into its target, decoding the clip's file up to it; the clock and the frame
// count are the clip record's. Preparing opens the file and decodes its first frame at once, and
// completes PrepareFrames frames later. A file that is missing, unreadable, or holds fewer frames
// than its record is an error line naming it, and the clip never becomes prepared; a stream that
// breaks off while playing is an error line too, and its last good picture stays. Events run on
// the main thread with the player as sender; a handler may set another clip or destroy the
// player's scene object, and the player then does nothing more in that frame.
class VideoPlayer final : public SceneObject {
public:
    static constexpr int PrepareFrames = 2;

    ~VideoPlayer() override;

    // Settings, with the start values of a new player.
    VideoRenderMode RenderMode { VideoRenderMode::APIOnly };
    std::shared_ptr<RenderTexture> TargetTexture;
    // At the end of a pass: back to frame 0 (true) or stop (false).
    bool IsLooping { false };
    // The clock starts once the first frame is shown, so playback never starts by dropping frames.
    bool WaitForFirstFrame { true };
    bool SendFrameReadyEvents { false };
    // Plays at its first frame when it has a clip by then.
    bool PlayOnAwake { true };
    // Drops frames to keep time (true), or shows every frame and lets the clock wait (false).
    bool SkipOnDrop { true };

    const std::shared_ptr<const VideoClip>& Clip() const { return _clip; }
    // Setting a clip, even the one it has, stops the player and drops the preparation; the target
    // keeps its last picture.
    void SetClip(std::shared_ptr<const VideoClip> clip);

    // Starts preparing the clip; OnPrepareCompleted follows unless its file cannot be played. On a
    // prepared player it reports completion again at the next frame.
    void Prepare();
    // Prepares first when needed. Resumes after a pause; after the end of a clip that does not
    // loop, plays it from the start.
    void Play();
    void Pause();

    bool IsPrepared() const { return _prepared; }
    // True from Play until Pause, a new clip or the end of a clip that does not loop, also while
    // the clip still prepares.
    bool IsPlaying() const { return _playing; }
    // The frame shown; -1 before the first.
    int Frame() const { return _frame; }
    // Seconds into the current pass.
    double Time() const { return _time; }
    // The clip's length in seconds, frame count and size; 0 without a clip.
    double ClipLength() const;
    int FrameCount() const;
    int Width() const;
    int Height() const;

    Event<VideoPlayer&> OnPrepareCompleted;
    // Every frame rendered, with its index, while SendFrameReadyEvents is set.
    Event<VideoPlayer&, int> OnFrameReady;
    // At the end of every pass.
    Event<VideoPlayer&> OnLoopPointReached;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    friend class Platform::GameObject;
    VideoPlayer();

    // Opens the clip's file unless it is open; false after an error line.
    bool OpenFile();
    void Step();
    void ShowDueFrame();
    void ShowFrame(int index);
    // Decodes up to the frame into the target; the last good picture stays when the stream breaks.
    void RenderFrame(int index);
    bool IsCurrent(std::uint64_t generation) const { return !IsDestroyed() && generation == _generation; }

    std::shared_ptr<const VideoClip> _clip;
    std::unique_ptr<VideoDecoder> _decoder;
    // The stream broke in this pass; it is decoded again from its start at the next pass.
    bool _broken { false };
    bool _breakReported { false };
    EventSubscription _frameSubscription;
    // Frames until the preparation completes; 0 when none runs.
    int _prepareCountdown { 0 };
    bool _prepared { false };
    bool _playing { false };
    bool _awake { false };
    int _frame { -1 };
    double _time { 0.0 };
    // Moves on with every new clip and at destruction, so a step interrupted by a handler ends.
    std::uint64_t _generation { 0 };
};

} // namespace Platform
