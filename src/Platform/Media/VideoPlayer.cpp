#include "Platform/Media/VideoPlayer.h"

#include "Platform/Core/FrameLoop.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/VideoClip.h"
#include "Platform/Media/VideoFrameCode.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// Frame delta times are floats; a frame counts as reached a little before its exact time.
constexpr double FrameEpsilon = 1e-3;

} // namespace

void VideoPlayer::OnCreated()
{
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
}

void VideoPlayer::SetClip(std::shared_ptr<const VideoClip> clip)
{
    ++_generation;
    _clip = std::move(clip);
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
    if (_prepareCountdown > 0) {
        return;
    }
    _prepareCountdown = _prepared ? 1 : PrepareFrames;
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
        _prepareCountdown = PrepareFrames;
    }
    if (!_playing && _frame >= 0 && _time * _clip->FrameRate() + FrameEpsilon >= _clip->FrameCount()) {
        _frame = -1;
        _time = 0.0;
    }
    _playing = true;
}

void VideoPlayer::Pause() { _playing = false; }

double VideoPlayer::ClipLength() const { return _clip ? _clip->Length() : 0.0; }
int VideoPlayer::FrameCount() const { return _clip ? _clip->FrameCount() : 0; }
int VideoPlayer::Width() const { return _clip ? _clip->Width() : 0; }
int VideoPlayer::Height() const { return _clip ? _clip->Height() : 0; }

void VideoPlayer::Step()
{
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
    const std::uint64_t generation = _generation;
    if (_prepareCountdown > 0 && --_prepareCountdown == 0) {
        _prepared = true;
        OnPrepareCompleted.Raise(*this);
        if (!IsCurrent(generation)) {
            return;
        }
    }
    if (!_prepared || !_playing) {
        return;
    }

    const double rate = _clip->FrameRate();
    const int count = _clip->FrameCount();
    if (_frame >= 0 || !WaitForFirstFrame) {
        _time += static_cast<double>(Platform::Time::DeltaTime());
        if (!SkipOnDrop) {
            // The clock waits for the next frame (or the end of the pass) to be shown.
            _time = std::min(_time, (_frame + 1) / rate);
        }
    }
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
        _time = std::fmod(std::max(0.0, _time - length), length);
        _frame = -1;
    }
    ShowDueFrame();
}

void VideoPlayer::ShowDueFrame()
{
    const double position = _time * _clip->FrameRate() + FrameEpsilon;
    int due = _frame;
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
    _frame = index;
    if (RenderMode == VideoRenderMode::RenderTexture && TargetTexture) {
        VideoFrameCode::Draw(TargetTexture->Pixels(), TargetTexture->Width(), TargetTexture->Height(), *_clip, index);
    }
    if (SendFrameReadyEvents) {
        OnFrameReady.Raise(*this, index);
    }
}

} // namespace Platform
