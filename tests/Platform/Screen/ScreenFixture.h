/*
 * Gives screen tests a small composed phone whose every pixel can be predicted. SetUp hangs a
 * flat-colour renderer on a camera; a test then adds boxes to the document, calls Compose and
 * reads pixels back with At. Expected colours come from the same renderer object through
 * CameraColour. Nothing reaches the pixels until Compose runs, so it has to be called again after
 * each change to a style or element.
 */
#pragma once

#include "Platform/Core/GameObject.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Media/Camera.h"
#include "Platform/Media/ICameraRenderer.h"
#include "Platform/Media/RenderTexture.h"
#include "Platform/Screen/PhoneScreen.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/UIDocument.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <memory>

namespace Testing {

// A camera that sees one flat colour.
class FlatCameraRenderer final : public Platform::ICameraRenderer {
public:
    std::uint8_t Red { 200 };
    std::uint8_t Green { 40 };
    std::uint8_t Blue { 30 };
    // Counts the pictures asked for, so a test can tell how often a composition used the camera.
    int Renders { 0 };

    void Render(const Platform::Camera&, Platform::RenderTexture& target) override
    {
        target.Fill(Red, Green, Blue);
        ++Renders;
    }
};

struct Rgb {
    int R { 0 };
    int G { 0 };
    int B { 0 };

    // Takes the low three bytes as red, green and blue and drops the top one: 0x2c5a78 gives 44,
    // 90, 120.
    static Rgb Of(std::uint32_t pixel) { return { static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel & 0xFF) }; }
    // Each channel is compared separately. The default of 2 allows for rounding when colours are
    // blended.
    bool Near(const Rgb& other, int tolerance = 2) const
    {
        return std::abs(R - other.R) <= tolerance && std::abs(G - other.G) <= tolerance && std::abs(B - other.B) <= tolerance;
    }
    friend bool operator==(const Rgb&, const Rgb&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << "rgb(" << c.R << ", " << c.G << ", " << c.B << ")"; }
};

// A small phone: a screen, a camera that sees a flat colour and an empty document of the
// screen's size.
class ScreenFixture : public LoopFixture {
protected:
    static constexpr int Width = 360;
    static constexpr int Height = 640;

    void SetUp() override
    {
        // The base fixture is set up first, before any game object is created.
        LoopFixture::SetUp();
        Camera = Platform::GameObject::Create("Camera")->AddComponent<Platform::Camera>();
        Camera->Renderer = Renderer;
    }

    // The colour of the composed screen at a pixel.
    Rgb At(int x, int y) const { return Rgb::Of(Screen.PixelAt(x, y)); }
    void Compose() { Screen.Compose(Camera.get(), Document.get()); }
    std::shared_ptr<Platform::UI::Element> AddBox(const Platform::UI::Rect& rect, Platform::UI::Color color,
        const std::shared_ptr<Platform::UI::Element>& parent = nullptr)
    {
        auto box = Platform::UI::Element::Create();
        box->Style().BackgroundColor = color;
        (parent ? parent : Document->Root())->Add(box);
        // The rectangle is relative to the parent, and the test states it outright, so positions
        // do not depend on a layout pass.
        box->SetLayoutRect(rect);
        return box;
    }
    // Reads the fixture's renderer, not the one the camera currently holds, so it stays the flat
    // colour even if a test gives the camera another.
    Rgb CameraColour() const { return { Renderer->Red, Renderer->Green, Renderer->Blue }; }

    Platform::PhoneScreen Screen { Width, Height };
    std::shared_ptr<FlatCameraRenderer> Renderer { std::make_shared<FlatCameraRenderer>() };
    // Null until SetUp has run.
    std::shared_ptr<Platform::Camera> Camera;
    std::shared_ptr<Platform::UI::UIDocument> Document { MakeDocument() };

private:
    static std::shared_ptr<Platform::UI::UIDocument> MakeDocument()
    {
        auto document = Platform::UI::UIDocument::Create({ Width, Height });
        document->Root()->SetLayoutRect({ 0, 0, Width, Height });
        return document;
    }
};

} // namespace Testing
