/*
 * Puts a VideoPlayback inside a layout element: the element supplies the size, the place in the
 * tree and the completion event, and passes each play and prepare call on to the playback. Create
 * constructs the object and then runs Initialise, which starts the playback and adds its image.
 * Elements built from the layout tag take the same path before their attributes are applied.
 */
#include "Elements/KelvarraVideoPlayerElement.h"

#include "Platform/UI/ElementFactory.h"
#include "Platform/UI/LayoutAttributes.h"

using Platform::UI::Length;

KelvarraVideoPlayerElement::KelvarraVideoPlayerElement()
{
    Style().Width = Length::Px(static_cast<float>(_width));
    Style().Height = Length::Px(static_cast<float>(_height));
}

std::shared_ptr<KelvarraVideoPlayerElement> KelvarraVideoPlayerElement::Create()
{
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<KelvarraVideoPlayerElement> element(new KelvarraVideoPlayerElement());
    element->Initialise();
    return element;
}

void KelvarraVideoPlayerElement::Initialise()
{
    // shared_from_this needs a shared_ptr that already owns the object, so this step cannot move
    // into the constructor.
    _playback.Start(shared_from_this(), _width, _height);
    Add(_playback.Image());
}

KelvarraVideoPlayerElement::~KelvarraVideoPlayerElement()
{
    // Engine objects: released here, on the main thread, once.
    _playback.Release();
}

void KelvarraVideoPlayerElement::Register()
{
    Platform::UI::ElementFactory::Register("KelvarraVideoPlayerElement",
        [](const Platform::UI::LayoutAttributes& attributes) -> std::shared_ptr<Platform::UI::Element> {
            auto element = Create();
            if (const auto width = attributes.GetInt("width")) {
                // Without a value the member's default stays: a layout that gives only a width of
                // 300 reports 300 by 1080.
                element->SetWidth(*width);
            }
            if (const auto height = attributes.GetInt("height")) {
                element->SetHeight(*height);
            }
            return element;
        });
}

Platform::EventSubscription KelvarraVideoPlayerElement::SubscribeVideoCompleted(Platform::Event<>::Handler handler)
{
    // The same event is passed to _playback's constructor. It is declared before _playback, so it
    // is built first and destroyed last.
    return OnVideoCompleted.Subscribe(std::move(handler));
}

void KelvarraVideoPlayerElement::PrepareVideo(const std::shared_ptr<const VideoEntry>& entry) { _playback.PrepareVideo(entry); }

// The interface has no form that takes a name with an entry, so callers need the concrete type for
// this one.
void KelvarraVideoPlayerElement::PrepareVideo(std::string_view name, const std::shared_ptr<VideoEntry>& entry)
{
    _playback.PrepareVideo(name, entry);
}

void KelvarraVideoPlayerElement::SaveFirstFrame(std::string_view name, const std::shared_ptr<VideoEntry>& entry)
{
    _playback.SaveFirstFrame(name, entry);
}

void KelvarraVideoPlayerElement::PrepareVideos(std::span<const std::shared_ptr<VideoEntry>> entries) { _playback.PrepareVideos(entries); }

void KelvarraVideoPlayerElement::Play(const std::shared_ptr<const VideoEntry>& videoEntry) { _playback.Play(videoEntry); }

void KelvarraVideoPlayerElement::Play(std::string_view videoName) { _playback.Play(videoName); }
