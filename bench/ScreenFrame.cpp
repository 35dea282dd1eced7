// One composed frame of the phone's screen at 1080 x 2340 on one thread: the camera's picture
// rendered by the main camera through the app's AR view, a page with texts and pictures, the
// shell's bars with their icons, and a toast over it all. Each case reports the frame's milliseconds ("frame_ms") and, as the
// baseline measured in the same iterations, the camera's render alone ("camera_ms"); "ratio" is
// frame / camera.

#include "Platform/Core/FrameLoop.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Media/Camera.h"
#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Render/ARViewRenderer.h"
#include "Platform/Screen/PhoneScreen.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LayoutDocument.h"
#include "Platform/UI/UIDocument.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;
using Platform::UI::Element;

constexpr int Width = 1080;
constexpr int Height = 2340;

std::shared_ptr<Platform::Texture2D> CameraPicture()
{
    // A camera-sized grey picture with shading and texture, as the AR camera delivers.
    auto picture = Platform::Texture2D::Create(1080, 1920, Platform::TextureFormat::RGB24);
    auto pixels = picture->Pixels();
    for (int y = 0; y < 1920; ++y) {
        for (int x = 0; x < 1080; ++x) {
            const double level = 120.0 + 50.0 * std::sin(x * 0.011) * std::cos(y * 0.017) + 20.0 * std::sin(x * 0.37 + y * 0.23);
            const std::size_t at = (static_cast<std::size_t>(y) * 1080 + static_cast<std::size_t>(x)) * 3;
            pixels[at] = pixels[at + 1] = pixels[at + 2] = static_cast<std::uint8_t>(level);
        }
    }
    return picture;
}

std::shared_ptr<Element> Clone(std::string_view layout)
{
    const auto document = Platform::UI::LayoutDocument::Load(layout);
    return document ? document->CloneTree() : Element::Create();
}

// The shell with the more-information page (a title, a picture, a long text, the pager) and a
// toast, laid out on a phone-sized document.
struct Scene {
    std::shared_ptr<Platform::UI::UIDocument> Document { Platform::UI::UIDocument::Create({ Width, Height }) };
    std::shared_ptr<Platform::Camera> Camera;
    std::shared_ptr<Element> DialogBox;

    Scene()
    {
        Platform::FrameLoop::Instance().Reset();
        Camera = Platform::GameObject::Create("AR Camera")->AddComponent<Platform::Camera>();
        // The app's AR view, as its main scene has it.
        const auto view = std::make_shared<Platform::ARViewRenderer>();
        view->ImageProvider = [picture = std::shared_ptr<const Platform::Texture2D>(CameraPicture())] { return picture; };
        Camera->Renderer = view;

        const auto root = Document->Root();
        const auto header = Clone("Header");
        const auto page = Clone("MoreInformation");
        page->Style().FlexGrow = 1.0f;
        const auto navigation = Clone("Navigation");
        root->Add(header);
        root->Add(page);
        root->Add(navigation);
        header->Q<Platform::UI::Label>("Title")->SetText("More information");
        page->Q<Platform::UI::Label>("Title")->SetText("Industrial plaques");
        page->Q<Platform::UI::Label>("Description")
            ->SetText("Mills, foundries and harbour works: the plaques of the industrial trail mark where the village made its living, "
                      "from the water wheel by the stream to the lamp room of the harbour light.");
        page->Q("Image")->Style().BackgroundImagePath = "Images/industrial-plaque.png";
        for (const char* name : { "HomeButton", "ScanButton", "AboutButton" }) {
            if (const auto button = navigation->Q(name)) {
                button->Style().BackgroundImagePath = "Images/Icon_Home.svg";
            }
        }
        const auto toast = Clone("Modal_ToastNotification");
        toast->Style().Position = Platform::UI::PositionStyle::Absolute;
        root->Add(toast);
        toast->Q<Platform::UI::Label>("Text")->SetText("Successfully saved screenshot");
        toast->Q("StatusIndicator")->Style().BackgroundImagePath = "Images/Icon_ToastSuccess.svg";
        DialogBox = toast->Q("DialogBox");
        Document->UpdateLayout();
    }
    ~Scene() { Platform::FrameLoop::Instance().Reset(); }
};

enum class Change { Everything, ToastFading, Nothing };

void ComposedFrame(benchmark::State& state, Change change)
{
    Scene scene;
    Platform::PhoneScreen screen(Width, Height);
    const auto target = Platform::RenderTexture::Create(Width, Height);
    screen.Compose(scene.Camera.get(), scene.Document.get());
    double frameSeconds = 0;
    double cameraSeconds = 0;
    int frame = 0;
    for (auto _ : state) {
        switch (change) {
        case Change::Everything:
            screen.Invalidate();
            break;
        case Change::ToastFading:
            scene.DialogBox->Style().Opacity = 1.0f - static_cast<float>(frame % 45) / 45.0f;
            break;
        case Change::Nothing:
            break;
        }
        ++frame;
        const auto start = Clock::now();
        screen.Compose(scene.Camera.get(), scene.Document.get());
        const auto composed = Clock::now();
        scene.Camera->Renderer->Render(*scene.Camera, *target);
        const auto rendered = Clock::now();
        benchmark::DoNotOptimize(screen.PixelAt(540, 1170));
        frameSeconds += std::chrono::duration<double>(composed - start).count();
        cameraSeconds += std::chrono::duration<double>(rendered - composed).count();
        state.SetIterationTime(std::chrono::duration<double>(composed - start).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameSeconds / n * 1e3;
    state.counters["camera_ms"] = cameraSeconds / n * 1e3;
    state.counters["ratio"] = frameSeconds / cameraSeconds;
}

void BM_ComposedFrame_RepaintedWhole(benchmark::State& state) { ComposedFrame(state, Change::Everything); }
void BM_ComposedFrame_ToastFading(benchmark::State& state) { ComposedFrame(state, Change::ToastFading); }
void BM_ComposedFrame_UiUnchanged(benchmark::State& state) { ComposedFrame(state, Change::Nothing); }

BENCHMARK(BM_ComposedFrame_RepaintedWhole)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposedFrame_ToastFading)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposedFrame_UiUnchanged)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
