/*
 * Plays a clip by stepping once per loop frame: a step finishes a pending preparation, advances
 * the clock, handles the end of the pass and then shows the frame that is due. Play, Pause and
 * Prepare only set the state the next steps act on, apart from opening the file at once. Decoding
 * happens only when a frame is rendered into a target, so the decoder may lag behind the frame
 * index. Handlers can change the player in the middle of a step, which is why the step compares
 * generations after raising an event.
 */
#include "Platform/Media/VideoPlayer.h"

#include "Platform/Core/FrameLoop.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/VideoClip.h"
#include "Platform/Media/VideoDecoder.h"
#include "Platform/Services/FileSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <fmt/format.h>

namespace Platform {

namespace {

// Frame delta times are floats; a frame counts as reached a little before its exact time.
constexpr double FrameEpsilon = 1e-3;

} // namespace

// Defined here, where VideoDecoder is complete, because the unique_ptr member needs the full type
// to delete it.
VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::OnCreated()
{
    // A weak pointer keeps the subscription from holding the player alive.
    std::weak_ptr<VideoPlayer> weak = SharedAs<VideoPlayer>();
    _frameSubscription = FrameLoop::Instance().OnFrameBegin.Subscribe([weak] {
        if (const auto player = weak.lock()) {
            player->Step();
        }
    });
}

void VideoPlayer::OnDestroyed()
{
    _frameSubscription.Unsubscribe();
    ++_generation;
    _playing = false;
    _prepareCountdown = 0;
    _decoder.reset();
}

// _awake is left as it is, so PlayOnAwake does not start a clip set after the player's first
// active step.
void VideoPlayer::SetClip(std::shared_ptr<const VideoClip> clip)
{
    ++_generation;
    _clip = std::move(clip);
    _decoder.reset();
    _broken = false;
    _breakReported = false;
    _prepareCountdown = 0;
    _prepared = false;
    _playing = false;
    _frame = -1;
    _time = 0.0;
}

void VideoPlayer::Prepare()
{
    if (IsDestroyed()) {
        return;
    }
    if (!_clip) {
        Log::Warning("[VideoPlayer] Prepare without a clip does nothing.");
        return;
    }
    // A call during a running countdown changes nothing, so completion is not postponed.
    if (_prepareCountdown > 0 || !OpenFile()) {
        return;
    }
    _prepareCountdown = _prepared ? 1 : PrepareFrames;
}

bool VideoPlayer::OpenFile()
{
    if (_decoder) {
        return true;
    }
    const auto& file = _clip->File();
    std::string error;
    try {
        _decoder = VideoDecoder::Open(FileSystem::ReadAllBytes(file), error);
    } catch (const std::exception& readError) {
        error = readError.what();
    }
    // A longer file is accepted; a shorter one would run out before the record's last frame.
    if (_decoder && _decoder->FrameCount() < _clip->FrameCount()) {
        error = fmt::format("it holds {} frames, its record {}", _decoder->FrameCount(), _clip->FrameCount());
        _decoder.reset();
    }
    if (!_decoder) {
        Log::Error(fmt::format("[VideoPlayer] The video {} cannot be played: {}", file.string(), error));
        return false;
    }
    return true;
}

void VideoPlayer::Play()
{
    if (IsDestroyed()) {
        return;
    }
    if (!_clip) {
        Log::Warning("[VideoPlayer] Play without a clip does nothing.");
        return;
    }
    if (!_prepared && _prepareCountdown == 0) {
        if (!OpenFile()) {
            return;
        }
        _prepareCountdown = PrepareFrames;
    }
    // Tells a finished clip from a paused one: 30 frames at 15 per second are over at 2.0 s, so
    // playing restarts, while a pause at 1.0 s resumes there.
    if (!_playing && _frame >= 0 && _time * _clip->FrameRate() + FrameEpsilon >= _clip->FrameCount()) {
        _frame = -1;
        _time = 0.0;
    }
    _playing = true;
}

// A running preparation still counts down and completes.
void VideoPlayer::Pause() { _playing = false; }

double VideoPlayer::ClipLength() const { return _clip ? _clip->Length() : 0.0; }
int VideoPlayer::FrameCount() const { return _clip ? _clip->FrameCount() : 0; }
int VideoPlayer::Width() const { return _clip ? _clip->Width() : 0; }
int VideoPlayer::Height() const { return _clip ? _clip->Height() : 0; }

void VideoPlayer::Step()
{
    // While the holder is inactive neither the countdown nor the clock moves.
    const auto holder = Holder();
    if (IsDestroyed() || !holder || !holder->IsActive()) {
        return;
    }
    if (!_awake) {
        _awake = true;
        if (PlayOnAwake && _clip) {
            Play();
        }
    }
    if (!_clip) {
        return;
    }
    // Taken before the first event, so that a handler's SetClip or destruction shows up as a
    // different generation.
    const std::uint64_t generation = _generation;
    if (_prepareCountdown > 0 && --_prepareCountdown == 0) {
        _prepared = true;
        OnPrepareCompleted.Raise(*this);
        if (!IsCurrent(generation)) {
            return;
        }
    }
    // Checked after the completion event, so a Play or Pause made in its handler counts in this
    // same step.
    if (!_prepared || !_playing) {
        return;
    }

    const double rate = _clip->FrameRate();
    const int count = _clip->FrameCount();
    // With WaitForFirstFrame the time stays 0 until frame 0 is shown, and the step that shows it
    // adds no delta.
    if (_frame >= 0 || !WaitForFirstFrame) {
        _time += static_cast<double>(Platform::Time::DeltaTime());
        if (!SkipOnDrop) {
            // The clock waits for the next frame (or the end of the pass) to be shown.
            _time = std::min(_time, (_frame + 1) / rate);
        }
    }
    // Raised once even if the delta spans several passes. Without looping, time and frame stay at
    // the end, which is how Play knows to restart.
    if (_time * rate + FrameEpsilon >= count) {
        OnLoopPointReached.Raise(*this);
        if (!IsCurrent(generation)) {
            return;
        }
        if (!IsLooping) {
            _playing = false;
            return;
        }
        const double length = _clip->Length();
        // Carries the overshoot into the next pass: with a length of 2 s, 2.05 becomes 0.05. The
        // epsilon can end a pass slightly early, hence the floor at 0, and fmod copes with a delta
        // longer than the clip.
        _time = std::fmod(std::max(0.0, _time - length), length);
        _frame = -1;
    }
    ShowDueFrame();
}

void VideoPlayer::ShowDueFrame()
{
    const double position = _time * _clip->FrameRate() + FrameEpsilon;
    int due = _frame;
    // Dropping jumps straight to the clock's frame, such as 3 at 0.2 s and 15 per second;
    // otherwise the index grows by at most one per step.
    if (SkipOnDrop) {
        due = static_cast<int>(std::floor(position));
    } else if (position >= _frame + 1) {
        due = _frame + 1;
    }
    due = std::min(due, _clip->FrameCount() - 1);
    if (due > _frame) {
        ShowFrame(due);
    }
}

void VideoPlayer::ShowFrame(int index)
{
    // Set before the event so that a handler reading Frame() sees the index it was given. The
    // event comes last because the handler may replace the clip or the decoder.
    _frame = index;
    if (RenderMode == VideoRenderMode::RenderTexture && TargetTexture) {
        RenderFrame(index);
    }
    if (SendFrameReadyEvents) {
        OnFrameReady.Raise(*this, index);
    }
}

void VideoPlayer::RenderFrame(int index)
{
    std::string error;
    // The decoder only moves forward, so an earlier index, as after a loop, needs a rewind; a
    // successful one also clears the broken mark.
    if (index < _decoder->Position()) {
        _broken = !_decoder->Rewind(error);
    }
    // Passes through every frame in between, including those dropped or shown without a target.
    while (!_broken && _decoder->Position() < index) {
        if (!_decoder->Next(error)) {
            _broken = true;
            if (error.empty()) {
                error = fmt::format("the stream ends after {} frames", _decoder->Position() + 1);
            }
        }
    }
    // Reported once until another SetClip, however many frames or passes meet the break.
    if (_broken && !_breakReported) {
        _breakReported = true;
        Log::Error(fmt::format("[VideoPlayer] The video {} breaks off at frame {}: {}", _clip->File().string(), index, error));
    }
    _decoder->Copy(TargetTexture->Pixels(), TargetTexture->Width(), TargetTexture->Height());
}

} // namespace Platform
