// Records the tutorial's clips on the simulated phone at the plaque trail, as the app's screen
// shows them: raising the phone to the Old Mill's plaque inside the scan frame, holding it there
// until the plaque is read, and tapping the floor to place the mill, which is then pinched and
// turned. Each clip is a WebM file with its record beside it, and its first frame, as it decodes,
// is the tutorial page's placeholder picture. Usage: record_tutorial_clips CONTENT_FOLDER
#include "Platform/AR/ARCamera.h"
#include "Platform/AR/MemoryARCameraManager.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Quat.h"
#include "Platform/Media/Camera.h"
#include "Platform/Media/PngCodec.h"
#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/VideoDecoder.h"
#include "Platform/Media/VideoFileWriter.h"
#include "Platform/Render/ARViewRenderer.h"
#include "Platform/Render/Model.h"
#include "Platform/Services/FileSystem.h"
#include "Platform/Services/ResourceStore.h"
#include "Platform/Simulator/CameraPath.h"
#include "Platform/Simulator/PlaqueLibrary.h"
#include "Platform/Simulator/SimulatedDevice.h"
#include "app/Trail.h"

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

using Platform::Pose;
using Platform::Quat;
using Platform::Vec3;

constexpr int Width = 375;
constexpr int Height = 540;
constexpr int FrameRate = 15;
// The AR view is drawn at twice the clip's size and scaled down, for smooth edges.
constexpr int ViewScale = 2;
constexpr std::string_view Story = "Old Mill";
// Where the visitor stands to read the plaque, and how the phone is held to place the object.
// Farther back than a visitor reads from, so the whole plaque sits inside the frame.
constexpr float ReadingDistance = 1.15f;
constexpr float PlaceHeight = 1.4f;
constexpr float PlacePitch = 40.0f;

// The app's scan page as a 1080-pixel-wide screen shows it, in clip pixels (the clip is the
// screen's full width), its hints a little larger so that they read in the tutorial's smaller view.
constexpr double ScreenToClip = Width / 1080.0;
constexpr double TextScale = 1.35;
// The frame is centred on the view, where the camera looks.
constexpr double FrameTop = Height / 2.0 - 360 * ScreenToClip;

struct Rgba {
    double R, G, B, A;
};
constexpr Rgba FrameGold { 0xc8 / 255.0, 0xa3 / 255.0, 0x6a / 255.0, 1.0 };
constexpr Rgba FrameRead { 0x7b / 255.0, 0xd8 / 255.0, 0x8f / 255.0, 1.0 };
constexpr Rgba HintBack { 0x10 / 255.0, 0x20 / 255.0, 0x2c / 255.0, 0xb3 / 255.0 };
constexpr Rgba HintText { 0xf5 / 255.0, 0xf1 / 255.0, 0xe8 / 255.0, 1.0 };

double Smooth(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

double Between(double time, double start, double end) { return Smooth((time - start) / (end - start)); }

Pose Lerp(const Pose& a, const Pose& b, double t)
{
    const auto f = static_cast<float>(t);
    const Vec3 position = a.Position + (b.Position - a.Position) * f;
    // The camera path interpolates rotations; a two-key path does it for us.
    Platform::CameraPath path;
    path.Add(0.0, a).Add(1.0, b);
    return { position, path.Evaluate(t).Rotation };
}

// A hand never holds a phone quite still.
Pose Sway(const Pose& pose, double time, float amount)
{
    const float yaw = amount * static_cast<float>(std::sin(time * 2.1) * 0.6 + std::sin(time * 3.7) * 0.4);
    const float pitch = amount * static_cast<float>(std::sin(time * 1.7 + 1.0) * 0.7);
    const Quat turn = Quat::AngleAxis(yaw, Vec3::Up()) * Quat::AngleAxis(pitch, pose.Rotation * Vec3::Right());
    return { pose.Position, turn * pose.Rotation };
}

void SetColour(cairo_t* cr, const Rgba& colour) { cairo_set_source_rgba(cr, colour.R, colour.G, colour.B, colour.A); }

void RoundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius)
{
    const double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - radius, y + radius, radius, -pi / 2, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, pi / 2);
    cairo_arc(cr, x + radius, y + height - radius, radius, pi / 2, pi);
    cairo_arc(cr, x + radius, y + radius, radius, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

// The scan page's frame the plaque is held in.
void ScanFrame(cairo_t* cr, const Rgba& colour, double glow)
{
    const double x = 120 * ScreenToClip;
    const double y = FrameTop;
    const double width = 840 * ScreenToClip;
    const double height = 720 * ScreenToClip;
    if (glow > 0.0) {
        RoundedRectangle(cr, x - 3, y - 3, width + 6, height + 6, 24 * ScreenToClip + 3);
        cairo_set_source_rgba(cr, colour.R, colour.G, colour.B, 0.35 * glow);
        cairo_set_line_width(cr, 6.0);
        cairo_stroke(cr);
    }
    RoundedRectangle(cr, x, y, width, height, 24 * ScreenToClip);
    SetColour(cr, colour);
    cairo_set_line_width(cr, std::max(2.0, 6 * ScreenToClip));
    cairo_stroke(cr);
}

// The pill with a hint, centred across at the given top.
void Hint(cairo_t* cr, const std::string& text, double top, double opacity = 1.0)
{
    if (opacity <= 0.0) {
        return;
    }
    cairo_select_font_face(cr, "Noto Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 32 * ScreenToClip * TextScale);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    const double padX = 48 * ScreenToClip * TextScale;
    const double padY = 24 * ScreenToClip * TextScale;
    const double height = 32 * ScreenToClip * TextScale * 1.3 + 2 * padY;
    const double width = extents.x_advance + 2 * padX;
    const double left = (Width - width) / 2;
    cairo_push_group(cr);
    RoundedRectangle(cr, left, top, width, height, height / 2);
    SetColour(cr, HintBack);
    cairo_fill(cr);
    SetColour(cr, HintText);
    cairo_move_to(cr, left + padX - extents.x_bearing, top + height / 2 - extents.y_bearing - extents.height / 2);
    cairo_show_text(cr, text.c_str());
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, opacity);
}

// A fingertip on the glass; `press` from 0 (hovering) to 1 (pressed), `ripple` the ring of a tap
// that spreads from 0 to 1.
void Finger(cairo_t* cr, double x, double y, double press, double ripple = -1.0)
{
    const double pi = std::numbers::pi;
    cairo_new_path(cr);
    if (ripple >= 0.0 && ripple <= 1.0) {
        cairo_arc(cr, x, y, 14.0 + 26.0 * ripple, 0, 2 * pi);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8 * (1.0 - ripple));
        cairo_set_line_width(cr, 3.0);
        cairo_stroke(cr);
    }
    const double radius = 17.0 - 3.0 * press;
    cairo_arc(cr, x, y, radius, 0, 2 * pi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45 + 0.25 * press);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.06, 0.13, 0.17, 0.55);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The phone, its AR view and the placed object of one clip.
class Recorder {
public:
    Recorder(const Platform::PlaqueLibrary& plaques)
        : _device(Platform::SimulatedDevice::Create(Kelvarra::Trail::Site(plaques), Platform::CameraPath::Still(Kelvarra::Trail::Start()), 7))
    {
        _device->Library = plaques.ReferenceLibrary();
        _device->Optics.StartConfiguration = { 1280, 960 };
        _device->Optics.ScreenWidth = Width * ViewScale;
        _device->Optics.ScreenHeight = Height * ViewScale;
        _device->Start();
        _view = std::make_shared<Platform::ARViewRenderer>();
        _device->ConnectView(*_view);
        _cameraObject = Platform::GameObject::Create("Recording Camera");
        _camera = _cameraObject->AddComponent<Platform::Camera>();
        _camera->Renderer = _view;
        _camera->TargetTexture = Platform::RenderTexture::Create(Width * ViewScale, Height * ViewScale);
    }

    const Platform::SitePlaque& Plaque() const { return *_device->World().Find(Story); }

    // A model standing on the floor, drawn from now on.
    std::shared_ptr<Platform::GameObject> Place(const std::shared_ptr<const Platform::Model>& model)
    {
        auto object = Platform::GameObject::Create("Placed Model");
        _device->AddPlacedObject(object, model);
        return object;
    }

    // The AR view at the pose, scaled to the clip, under `overlay`.
    std::vector<std::uint8_t> Frame(double time, const Pose& pose, const std::function<void(cairo_t*)>& overlay)
    {
        _device->Path() = Platform::CameraPath::Still(pose);
        _device->Step(time);
        _camera->WorldPose = _device->CameraPose();
        _camera->ProjectionMatrix = _device->CameraManager()->Camera()->ProjectionMatrix;
        _camera->Render();
        const auto& target = *_camera->TargetTexture;
        const int viewWidth = target.Width();
        const int viewHeight = target.Height();

        cairo_surface_t* view = cairo_image_surface_create(CAIRO_FORMAT_RGB24, viewWidth, viewHeight);
        cairo_surface_flush(view);
        const auto source = target.Pixels();
        unsigned char* data = cairo_image_surface_get_data(view);
        const int stride = cairo_image_surface_get_stride(view);
        for (int y = 0; y < viewHeight; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < viewWidth; ++x) {
                const std::uint8_t* p = source.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(viewWidth) + static_cast<std::size_t>(x)) * 4;
                row[x] = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
            }
        }
        cairo_surface_mark_dirty(view);

        cairo_surface_t* clip = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
        cairo_t* cr = cairo_create(clip);
        cairo_save(cr);
        cairo_scale(cr, 1.0 / ViewScale, 1.0 / ViewScale);
        cairo_set_source_surface(cr, view, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        overlay(cr);
        cairo_destroy(cr);
        cairo_surface_flush(clip);

        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(Width) * Height * 4);
        const unsigned char* out = cairo_image_surface_get_data(clip);
        const int outStride = cairo_image_surface_get_stride(clip);
        for (int y = 0; y < Height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y) * outStride);
            for (int x = 0; x < Width; ++x) {
                std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4;
                p[0] = static_cast<std::uint8_t>(row[x] >> 16);
                p[1] = static_cast<std::uint8_t>(row[x] >> 8);
                p[2] = static_cast<std::uint8_t>(row[x]);
                p[3] = 255;
            }
        }
        cairo_surface_destroy(clip);
        cairo_surface_destroy(view);
        return rgba;
    }

    // The floor point the middle of the view looks at from the pose.
    static Vec3 FloorAhead(const Pose& pose)
    {
        const Vec3 forward = pose.Rotation * Vec3::Forward();
        const float distance = pose.Position.y / -forward.y;
        return pose.Position + forward * distance;
    }

private:
    std::shared_ptr<Platform::SimulatedDevice> _device;
    std::shared_ptr<Platform::ARViewRenderer> _view;
    std::shared_ptr<Platform::GameObject> _cameraObject;
    std::shared_ptr<Platform::Camera> _camera;
};

struct Clip {
    std::string Name;
    int FrameCount;
    std::function<std::vector<std::uint8_t>(Recorder&, int)> Frame;
};

Pose ReadingPose(const Platform::SitePlaque& plaque) { return Platform::CameraPath::LookAt(plaque, ReadingDistance); }

// Held low at the reading distance, looking down at the foot of the wall, the plaque's lower edge
// at the top of the view.
Pose LoweredPose(const Platform::SitePlaque& plaque)
{
    const Pose reading = ReadingPose(plaque);
    const Vec3 position { reading.Position.x + 0.05f, reading.Position.y - 0.25f, reading.Position.z - 0.1f };
    const float pitch = 24.0f * std::numbers::pi_v<float> / 180.0f;
    const Vec3 forward { -0.2f, -std::sin(pitch), std::cos(pitch) };
    return { position, Quat::LookRotation(forward, Vec3::Up()) };
}

Pose PlacingPose(const Platform::SitePlaque& plaque)
{
    const float pitch = PlacePitch * std::numbers::pi_v<float> / 180.0f;
    const Vec3 position { plaque.Pose.Position.x, PlaceHeight, Kelvarra::Trail::WallZ - ReadingDistance };
    const Vec3 forward { 0.0f, -std::sin(pitch), -std::cos(pitch) };
    return { position, Quat::LookRotation(forward, Vec3::Up()) };
}

std::vector<Clip> Clips(const std::shared_ptr<const Platform::Model>& model)
{
    const double frameTime = 1.0 / FrameRate;
    const double hintTop = FrameTop + 720 * ScreenToClip + 36 * ScreenToClip;
    return {
        { "Tutorial_ScanIntro", 30,
            [=](Recorder& phone, int index) {
                const double t = index * frameTime;
                const Pose pose = Sway(Lerp(LoweredPose(phone.Plaque()), ReadingPose(phone.Plaque()), Between(t, 0.15, 1.6)), t, 0.6f);
                return phone.Frame(t, pose, [&](cairo_t* cr) {
                    ScanFrame(cr, FrameGold, 0.0);
                    Hint(cr, "Point the camera at a plaque", hintTop);
                });
            } },
        { "Tutorial_ScanLoop", 45,
            [=](Recorder& phone, int index) {
                const double t = index * frameTime;
                // Steady enough to read: the sway settles, the frame lights when the plaque is read.
                const float sway = static_cast<float>(0.5 - 0.4 * Between(t, 0.0, 1.2));
                const Pose pose = Sway(ReadingPose(phone.Plaque()), t + 2.0, sway);
                const double read = Between(t, 2.0, 2.3);
                return phone.Frame(t, pose, [&](cairo_t* cr) {
                    const Rgba colour { FrameGold.R + (FrameRead.R - FrameGold.R) * read, FrameGold.G + (FrameRead.G - FrameGold.G) * read,
                        FrameGold.B + (FrameRead.B - FrameGold.B) * read, 1.0 };
                    ScanFrame(cr, colour, read);
                    Hint(cr, "Point the camera at a plaque", hintTop, 1.0 - read);
                    Hint(cr, "Tap a surface to place the story", hintTop, read);
                });
            } },
        { "Tutorial_PlaceLoop", 45,
            [=, placed = std::shared_ptr<Platform::GameObject>()](Recorder& phone, int index) mutable {
                const double t = index * frameTime;
                const Pose pose = Sway(PlacingPose(phone.Plaque()), t, 0.3f);
                const double tapAt = 0.55;
                const double centreX = Width / 2.0;
                // The middle of the view, where the floor point ahead is.
                const double centreY = Height * 0.5 + 12.0;
                if (t >= tapAt && !placed) {
                    placed = phone.Place(model);
                    // Where the tap's ray meets the floor.
                    placed->SetLocalPosition(Recorder::FloorAhead(PlacingPose(phone.Plaque())));
                }
                if (placed) {
                    const double appear = Between(t, tapAt, tapAt + 0.25);
                    const double pinch = Between(t, 1.05, 1.75);
                    const double turn = Between(t, 2.0, 2.75);
                    const auto scale = static_cast<float>((0.6 + 0.4 * appear) * (1.0 + 0.45 * pinch) * 1.8);
                    placed->Transform().LocalScale = { scale, scale, scale };
                    placed->Transform().LocalRotation = Quat::AngleAxis(static_cast<float>(180.0 - 25.0 + 75.0 * turn), Vec3::Up());
                }
                return phone.Frame(t, pose, [&](cairo_t* cr) {
                    Hint(cr, placed ? "Pinch to scale, drag to turn" : "Tap a surface to place the story", 420.0);
                    if (t >= 0.25 && t < tapAt + 0.3) {
                        const double press = Between(t, tapAt - 0.2, tapAt - 0.05) * (1.0 - Between(t, tapAt, tapAt + 0.15));
                        Finger(cr, centreX, centreY, press, t >= tapAt ? (t - tapAt) / 0.3 : -1.0);
                    }
                    if (t >= 0.95 && t < 1.9) {
                        const double spread = 28.0 + 48.0 * Between(t, 1.05, 1.75);
                        const double press = Between(t, 0.95, 1.05) * (1.0 - Between(t, 1.75, 1.85));
                        Finger(cr, centreX - spread * 0.8, centreY - 40 + spread * 0.6, press);
                        Finger(cr, centreX + spread * 0.8, centreY - 40 - spread * 0.6, press);
                    }
                    if (t >= 1.9 && t < 2.9) {
                        const double press = Between(t, 1.9, 2.0) * (1.0 - Between(t, 2.75, 2.85));
                        Finger(cr, centreX - 50.0 + 100.0 * Between(t, 2.0, 2.75), centreY + 40, press);
                    }
                });
            } },
    };
}

void WriteRecord(const std::filesystem::path& file, const Clip& clip)
{
    const nlohmann::ordered_json record {
        { "name", clip.Name },
        { "width", Width },
        { "height", Height },
        { "frameCount", clip.FrameCount },
        { "frameRate", FrameRate },
    };
    std::ofstream(file) << record.dump(2) << '\n';
}

// The first frame as a player shows it, as an RGB picture.
void WritePlaceholder(const std::filesystem::path& video, const std::filesystem::path& png)
{
    std::string error;
    const auto decoder = Platform::VideoDecoder::Open(Platform::FileSystem::ReadAllBytes(video), error);
    if (!decoder) {
        throw std::runtime_error("The clip " + video.string() + " does not decode: " + error);
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(Width) * Height * 4);
    decoder->Copy(rgba, Width, Height);
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(Width) * Height * 3);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgb.insert(rgb.end(), { rgba[i], rgba[i + 1], rgba[i + 2] });
    }
    Platform::FileSystem::WriteAllBytes(png, Platform::PngCodec::Encode(rgb, Width, Height, 3));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: record_tutorial_clips CONTENT_FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path content = argv[1];
        Platform::ResourceStore::SetRoot(content);
        const auto plaques = Platform::PlaqueLibrary::Load();
        const auto model = Platform::Model::Load(content / "Models/OldMill.gltf");
        for (const Clip& clip : Clips(model)) {
            // A phone of its own for each clip, so nothing placed in one shows in the next.
            Recorder phone(plaques);
            const auto video = content / "Videos" / (clip.Name + ".webm");
            {
                Platform::VideoFileWriter writer(video, { Width, Height, FrameRate, Platform::VideoFileWriter::Codec::Vp9, 28 });
                for (int index = 0; index < clip.FrameCount; ++index) {
                    writer.Write(clip.Frame(phone, index));
                }
                writer.Finish();
            }
            WriteRecord(content / "Videos" / (clip.Name + ".json"), clip);
            WritePlaceholder(video, content / "Images" / ("VideoPlaceholder_" + clip.Name + ".png"));
            std::cout << video.string() << ": " << std::filesystem::file_size(video) << " bytes\n";
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
