/*
 * Draws a site into an RGBA byte buffer with OpenGL. Render builds one mesh of ground, walls and
 * plaques, in that index order, then draws its ranges in the opposite order and the sky last. The
 * paving, stone and cloud textures are uploaded once, while plaque textures are made on first use
 * and cached. After reading the frame back, Render records its inputs, and Shows compares them
 * with the current ones so that a caller can skip a frame.
 */
#include "Platform/Render/SiteRenderer.h"

#include "Platform/Render/Gl.h"
#include "Platform/Render/GlContext.h"
#include "Platform/Render/GlFrameTarget.h"
#include "Platform/Render/GlMesh.h"
#include "Platform/Render/GlTexture.h"
#include "Platform/Render/SceneShader.h"
#include "Platform/Render/SceneryImages.h"
#include "Platform/Simulator/PlaqueFace.h"
#include "Platform/Simulator/SimulatedCamera.h"
#include "Platform/Simulator/Site.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

constexpr int PavingSize = 512;
constexpr int StoneWidth = 512;
constexpr int CloudSize = 256;
// The plaques stand proud of their walls by this much.
constexpr float WallGap = 0.04f;
constexpr float WallHalfWidth = 1.3f;
constexpr float WallAbovePlaque = 0.8f;
constexpr float WallThickness = 0.4f;
constexpr float GroundHalfExtent = 300.0f;
// Multisampling smooths the walls' and the models' edges; the plaque faces are filtered anyway.
constexpr int Samples = 1;

MeshVertex Vertex(Vec3 p, Vec3 n, std::array<float, 4> colour, float u, float v)
{
    return { { p.x, p.y, p.z }, { n.x, n.y, n.z }, colour, { u, v } };
}

// Appends four corners as two triangles. Indices are offset by the vertices already there, so a
// second quad gets 4, 5, 6, 4, 6, 7. Render's draw ranges rely on six indices per quad.
void Quad(MeshData& mesh, const std::array<MeshVertex, 4>& corners)
{
    const auto first = static_cast<std::uint32_t>(mesh.Vertices.size());
    mesh.Vertices.insert(mesh.Vertices.end(), corners.begin(), corners.end());
    for (const std::uint32_t i : { 0u, 1u, 2u, 0u, 2u, 3u }) {
        mesh.Indices.push_back(first + i);
    }
}

// A wall behind an upright plaque: its face parallel to the plaque, from below the floor to above
// the plaque, with its top and its two ends. Texture coordinates are world metres over the stone
// tile, so neighbouring walls' courses line up.
void Wall(MeshData& mesh, const SitePlaque& plaque, float floorHeight)
{
    const Vec3 normal = plaque.Pose.Up();
    // Flattening the normal keeps the wall vertical behind a leaning plaque. Render calls this
    // only when the normal's y is under 0.5 in size, so the horizontal part cannot be near zero.
    const Vec3 out = Vec3 { normal.x, 0.0f, normal.z }.Normalized();
    const Vec3 along { out.z, 0.0f, -out.x };
    const Vec3 centre = plaque.Pose.Position - normal * WallGap;
    const float bottom = floorHeight - 0.05f;
    // A plaque 0.6 m tall centred at height 1.5 gives 1.5 + 0.3 + 0.8 = 2.6.
    const float top = plaque.Pose.Position.y + plaque.Size.y / 2.0f + WallAbovePlaque;
    const float tile = SceneryImages::StoneMetres;
    const std::array<float, 4> stone { 1.0f, 1.0f, 1.0f, 1.0f };
    const std::array<float, 4> coping { 0.86f, 0.84f, 0.80f, 1.0f };
    const auto at = [&](float a, float y, float depth) {
        const Vec3 base = centre + along * a - out * depth;
        return Vec3 { base.x, y, base.z };
    };
    const float u0 = Vec3::Dot(centre, along);
    const float w = WallHalfWidth;
    // The stone image is half as tall as it is wide, so it spans 1.6 m by 0.8 m and height needs
    // the factor 2. The minus sign makes its rows run down the wall: going up 0.8 m lowers v by 1.
    const auto uv = [&](float a, float y) { return std::array<float, 2> { (u0 + a) / tile, -y * 2.0f / tile }; };
    const auto v = [&](Vec3 p, Vec3 n, std::array<float, 4> c, std::array<float, 2> t) { return Vertex(p, n, c, t[0], t[1]); };
    // Front.
    Quad(mesh, { v(at(-w, bottom, 0), out, stone, uv(-w, bottom)), v(at(w, bottom, 0), out, stone, uv(w, bottom)),
                   v(at(w, top, 0), out, stone, uv(w, top)), v(at(-w, top, 0), out, stone, uv(-w, top)) });
    // Top.
    Quad(mesh, { v(at(-w, top, 0), Vec3::Up(), coping, uv(-w, 0)), v(at(w, top, 0), Vec3::Up(), coping, uv(w, 0)),
                   v(at(w, top, WallThickness), Vec3::Up(), coping, uv(w, WallThickness)),
                   v(at(-w, top, WallThickness), Vec3::Up(), coping, uv(-w, WallThickness)) });
    // Ends.
    for (const float side : { -1.0f, 1.0f }) {
        // The same corner order winds the two ends opposite ways, so drawing both relies on Render
        // turning face culling off.
        const Vec3 n = along * side;
        const float a = w * side;
        Quad(mesh, { v(at(a, bottom, 0), n, stone, uv(0, bottom)), v(at(a, bottom, WallThickness), n, stone, uv(WallThickness, bottom)),
                       v(at(a, top, WallThickness), n, stone, uv(WallThickness, top)), v(at(a, top, 0), n, stone, uv(0, top)) });
    }
}

// Camera-local to clip space for the sensor's image: normalised x runs along the image's x and
// normalised y along its y, so that the GL's first row is the image's first row.
Mat4 SensorProjection(const SimulatedCamera& camera, const CameraIntrinsics& intr)
{
    const Vec2 right = camera.ImageRight();
    const Vec2 up = camera.ImageUp();
    const float sx = 2.0f / static_cast<float>(intr.Width);
    const float sy = 2.0f / static_cast<float>(intr.Height);
    const float n = camera.NearClip;
    const float f = camera.FarClip;
    Mat4 p = Mat4::Zero();
    // After the division by w, x becomes 2 * pixel / Width - 1: in an image 640 wide, pixel 0
    // lands on -1 and 320 on 0. The image axes carry the sensor's rotation.
    p.m00 = sx * intr.FocalLength.x * right.x, p.m01 = sx * intr.FocalLength.x * up.x, p.m02 = sx * intr.PrincipalPoint.x - 1.0f;
    p.m10 = sy * intr.FocalLength.y * right.y, p.m11 = sy * intr.FocalLength.y * up.y, p.m12 = sy * intr.PrincipalPoint.y - 1.0f;
    // Depth runs from -1 at NearClip to 1 at FarClip, so the two must differ.
    p.m22 = (f + n) / (f - n);
    p.m23 = -2.0f * f * n / (f - n);
    p.m32 = 1.0f;
    return p;
}

} // namespace

SiteRenderer::SiteRenderer(std::uint64_t seed)
{
    GlContext::MakeCurrent();
    _shader = std::make_unique<SceneShader>();
    _target = std::make_unique<GlFrameTarget>();
    _mesh = std::make_unique<GlMesh>();
    _sky = std::make_unique<GlMesh>();
    // Quad wants four corners, so the fourth repeats the first and the second triangle has no
    // area; Render draws just the first three indices. The corner (1, 1) lies on the long edge, so
    // the view is covered.
    MeshData sky;
    // One triangle over the whole view.
    Quad(sky, { Vertex({ -1, -1, 0 }, {}, {}, 0, 0), Vertex({ 3, -1, 0 }, {}, {}, 0, 0), Vertex({ -1, 3, 0 }, {}, {}, 0, 0),
                  Vertex({ -1, -1, 0 }, {}, {}, 0, 0) });
    _sky->Upload(sky);
    _paving = std::make_unique<GlTexture>();
    _paving->Upload(PavingSize, PavingSize, 4, SceneryImages::Paving(seed, PavingSize), true, GlTexture::Wrap::Repeat);
    _stone = std::make_unique<GlTexture>();
    _stone->Upload(StoneWidth, StoneWidth / 2, 4, SceneryImages::Stone(seed, StoneWidth), true, GlTexture::Wrap::Repeat);
    _clouds = std::make_unique<GlTexture>();
    _clouds->Upload(CloudSize, CloudSize, 1, SceneryImages::Clouds(seed, CloudSize), true, GlTexture::Wrap::Repeat);
}

// The member pointers are destroyed after this body has run. It is defined here because unique_ptr
// needs the GL classes complete, and the header only declares them.
SiteRenderer::~SiteRenderer()
{
    // The GL objects go with the context current.
    GlContext::MakeCurrent();
}

// Finds or uploads the texture for a face, which must not be null. The cache is keyed by address
// but holds a weak pointer, so it does not keep a face alive.
const GlTexture& SiteRenderer::TextureOf(const std::shared_ptr<const PlaqueFace>& face)
{
    // This must come before the lookup: a new face could be allocated at a dead one's address and
    // would then get the old texture.
    std::erase_if(_faces, [](const auto& entry) { return entry.second.Source.expired(); });
    Face& entry = _faces[face.get()];
    if (!entry.Texture) {
        entry.Source = face;
        entry.Texture = std::make_unique<GlTexture>();
        entry.Texture->Upload(face->Width(), face->Height(), 1, face->Pixels(), true, GlTexture::Wrap::Clamp);
    }
    return *entry.Texture;
}

// Render and Shows both go through here. An input that Render starts to use must be added here and
// to View, or Shows will call an outdated frame current.
SiteRenderer::View SiteRenderer::ViewOf(const Site& site, const SimulatedCamera& camera, const CameraIntrinsics& intr, const Pose& cameraPose)
{
    View view;
    view.FloorHeight = site.Floor.Height;
    view.FloorCentre = site.Floor.Centre;
    view.ImageRight = camera.ImageRight();
    view.ImageUp = camera.ImageUp();
    view.NearClip = camera.NearClip;
    view.FarClip = camera.FarClip;
    view.FocalLength = intr.FocalLength;
    view.PrincipalPoint = intr.PrincipalPoint;
    view.Width = intr.Width;
    view.Height = intr.Height;
    view.CameraPose = cameraPose;
    return view;
}

// Compares plaques in order, the face by pointer and not by pixels. The four-iterator std::equal
// also fails when the counts differ.
bool SiteRenderer::Shows(const Site& site, const SimulatedCamera& camera, const CameraIntrinsics& intr, const Pose& cameraPose) const
{
    const auto same = [](const Plaque& drawn, const SitePlaque& now) { return drawn.Face == now.Face && drawn.Size == now.Size && drawn.Pose == now.Pose; };
    return _drawn && *_drawn == ViewOf(site, camera, intr, cameraPose)
        && std::equal(_drawnPlaques.begin(), _drawnPlaques.end(), site.Plaques.begin(), site.Plaques.end(), same);
}

void SiteRenderer::Render(const Site& site, const SimulatedCamera& camera, const CameraIntrinsics& intr, const Pose& cameraPose,
    std::vector<std::uint8_t>& rgba)
{
    GlContext::MakeCurrent();
    // Unset until the frame is read: a draw that throws leaves no frame to reuse.
    _drawn.reset();
    const int width = std::max(intr.Width, 1);
    const int height = std::max(intr.Height, 1);

    // Ground, then the walls, then one quad per plaque.
    MeshData mesh;
    const Vec2 c = site.Floor.Centre;
    const float g = site.Floor.Height;
    const float e = GroundHalfExtent;
    const float tile = SceneryImages::PavingMetres;
    const std::array<float, 4> white { 1.0f, 1.0f, 1.0f, 1.0f };
    // Texture coordinates come from world position, so the slabs stay in place when the floor's
    // centre moves.
    Quad(mesh, { Vertex({ c.x - e, g, c.y - e }, Vec3::Up(), white, (c.x - e) / tile, (c.y - e) / tile),
                   Vertex({ c.x + e, g, c.y - e }, Vec3::Up(), white, (c.x + e) / tile, (c.y - e) / tile),
                   Vertex({ c.x + e, g, c.y + e }, Vec3::Up(), white, (c.x + e) / tile, (c.y + e) / tile),
                   Vertex({ c.x - e, g, c.y + e }, Vec3::Up(), white, (c.x - e) / tile, (c.y + e) / tile) });
    const int groundCount = static_cast<int>(mesh.Indices.size());
    std::vector<const SitePlaque*> drawn;
    for (const SitePlaque& plaque : site.Plaques) {
        // The negated comparisons also skip a plaque whose size is NaN.
        if (!plaque.Face || !(plaque.Size.x > 0.0f) || !(plaque.Size.y > 0.0f)) {
            continue;
        }
        drawn.push_back(&plaque);
        // Only upright plaques hang on a wall; a plaque lying down has none.
        if (std::fabs(plaque.Pose.Up().y) < 0.5f) {
            Wall(mesh, plaque, g);
        }
    }
    // With two upright plaques the ground takes 6 indices and each wall 24, so this is 54 and
    // plaque i starts at 54 + 6 * i. The separate loop below keeps the plaques' indices
    // contiguous.
    const int wallsEnd = static_cast<int>(mesh.Indices.size());
    for (const SitePlaque* plaque : drawn) {
        const Mat4 toWorld = plaque->Pose.LocalToWorld();
        const float hw = plaque->Size.x / 2.0f;
        const float hh = plaque->Size.y / 2.0f;
        const Vec3 n = plaque->Pose.Up();
        // The plaque lies in its local xz plane, with +z towards the image's first row.
        const auto corner = [&](float x, float z, float u, float v) { return Vertex(toWorld.MultiplyPoint3x4({ x, 0.0f, z }), n, white, u, v); };
        Quad(mesh, { corner(-hw, hh, 0, 0), corner(hw, hh, 1, 0), corner(hw, -hh, 1, 1), corner(-hw, -hh, 0, 1) });
    }
    _mesh->Upload(mesh);

    _target->Begin(width, height, Samples);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    const Mat4 viewProjection = SensorProjection(camera, intr) * cameraPose.WorldToLocal();
    _shader->Begin(viewProjection, cameraPose.Position);

    // Front to back, so that the rasteriser's depth test spares the hidden pixels their shading:
    // the plaques, their walls, the ground, and the sky where nothing else is.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Lets a fragment at the cleared depth of 1 pass, which GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    _shader->SetMode(SceneShader::Mode::Face);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        TextureOf(drawn[i]->Face).Bind();
        _mesh->Draw(wallsEnd + static_cast<int>(i) * 6, 6);
    }
    _shader->SetMode(SceneShader::Mode::Lit, true);
    _stone->Bind();
    _mesh->Draw(groundCount, wallsEnd - groundCount);
    _paving->Bind();
    _mesh->Draw(0, groundCount);
    glDepthMask(GL_FALSE);
    _shader->SetMode(SceneShader::Mode::Sky);
    _clouds->Bind();
    _sky->Draw(0, 3);
    glDepthMask(GL_TRUE);
    _target->Read(rgba);
    // Skipped plaques are recorded as well, because Shows compares with the site's full list. The
    // shared pointers keep these faces alive, so no new face can take their address.
    _drawnPlaques.clear();
    for (const SitePlaque& plaque : site.Plaques) {
        _drawnPlaques.push_back({ plaque.Face, plaque.Size, plaque.Pose });
    }
    _drawn = ViewOf(site, camera, intr, cameraPose);
}

} // namespace Platform
