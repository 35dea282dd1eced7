// Writes the stories' models as glTF 2.0 files, each with its binary buffer beside it: a water mill
// with its wheel, a one-room school house with its bell cote, and a harbour light with its red band
// and lantern. Painted miniatures about 30 cm tall, standing on the origin, their fronts facing -Z
// (towards a visitor who placed them). Usage: make_models FOLDER
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Vec = std::array<float, 3>;
using Colour = std::array<float, 3>;

Vec Add(Vec a, Vec b) { return { a[0] + b[0], a[1] + b[1], a[2] + b[2] }; }
Vec Sub(Vec a, Vec b) { return { a[0] - b[0], a[1] - b[1], a[2] - b[2] }; }
Vec Scale(Vec a, float s) { return { a[0] * s, a[1] * s, a[2] * s }; }
// Right-handed: X cross Y gives Z. The corner order of the faces below depends on it.
Vec Cross(Vec a, Vec b) { return { a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0] }; }
Vec Unit(Vec a)
{
    const float l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    // A vector of no length comes back unchanged instead of being divided by zero.
    return l > 0.0f ? Scale(a, 1.0f / l) : a;
}

// Triangles of one material.
struct Part {
    // Positions and Normals run in parallel, one normal for each position. Indices holds three
    // entries per triangle and counts from the start of this part, not of the whole file. Write
    // copies the three arrays byte for byte, so the element types here are also the types in the
    // buffer.
    std::vector<Vec> Positions;
    std::vector<Vec> Normals;
    std::vector<std::uint32_t> Indices;
};

// A mesh per node, each a set of parts by material name.
struct Node {
    std::string Name;
    // Where the node's own origin stands in the scene; positions in Parts are relative to it.
    Vec Translation {};
    // Indexing by a material name creates the part on first use and adds to it afterwards, so many
    // boxes of one material end up as one primitive. The name must be among the materials given to
    // Write.
    std::map<std::string, Part> Parts;
};

// Display is the colour as seen on screen, from 0 to 1; Write converts it for the file.
struct Material {
    std::string Name;
    Colour Display;
};

// A flat polygon, its corners counter-clockwise seen from outside.
void Face(Part& part, const std::vector<Vec>& corners)
{
    // The first three corners give the normal for the whole polygon, so they must not lie on one
    // line, and the others must lie in the same plane.
    const Vec n = Unit(Cross(Sub(corners[1], corners[0]), Sub(corners[2], corners[0])));
    // Taken before the corners are added, as the part may already hold other shapes. Corners are
    // not shared between faces, which keeps the edges sharp.
    const auto first = static_cast<std::uint32_t>(part.Positions.size());
    for (const Vec& c : corners) {
        part.Positions.push_back(c);
        part.Normals.push_back(n);
    }
    // A fan from the first corner, which suits convex polygons only. Four corners give the
    // triangles 0 1 2 and 0 2 3.
    for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) {
        part.Indices.insert(part.Indices.end(), { first, first + i, first + i + 1 });
    }
}

// The size is the full extent, half of it on either side of the centre. The faces follow in the
// order front (-Z), back, left (-X), right, top, bottom, with four corners each: 24 vertices and
// 12 triangles. Reversing the corners of a face would turn its normal inwards.
void Box(Part& part, Vec centre, Vec size)
{
    const float x0 = centre[0] - size[0] / 2, x1 = centre[0] + size[0] / 2;
    const float y0 = centre[1] - size[1] / 2, y1 = centre[1] + size[1] / 2;
    const float z0 = centre[2] - size[2] / 2, z1 = centre[2] + size[2] / 2;
    Face(part, { { x0, y0, z0 }, { x0, y1, z0 }, { x1, y1, z0 }, { x1, y0, z0 } });
    Face(part, { { x1, y0, z1 }, { x1, y1, z1 }, { x0, y1, z1 }, { x0, y0, z1 } });
    Face(part, { { x0, y0, z1 }, { x0, y1, z1 }, { x0, y1, z0 }, { x0, y0, z0 } });
    Face(part, { { x1, y0, z0 }, { x1, y1, z0 }, { x1, y1, z1 }, { x1, y0, z1 } });
    Face(part, { { x0, y1, z0 }, { x0, y1, z1 }, { x1, y1, z1 }, { x1, y1, z0 } });
    Face(part, { { x0, y0, z1 }, { x0, y0, z0 }, { x1, y0, z0 }, { x1, y0, z1 } });
}

// A pitched roof whose ridge runs along X: `width` along X, `depth` along Z, from `base` up by `height`.
void Gable(Part& part, Vec centre, float width, float depth, float height)
{
    const float x0 = centre[0] - width / 2, x1 = centre[0] + width / 2;
    // The centre is the middle in X and Z but the underside in Y: the mill's roof is given 0.21
    // with a height of 0.09, so its ridge lies at 0.30.
    const float y0 = centre[1], y1 = centre[1] + height;
    const float z0 = centre[2] - depth / 2, z1 = centre[2] + depth / 2, zm = centre[2];
    Face(part, { { x0, y0, z0 }, { x0, y1, zm }, { x1, y1, zm }, { x1, y0, z0 } });
    Face(part, { { x1, y0, z1 }, { x1, y1, zm }, { x0, y1, zm }, { x0, y0, z1 } });
    // The two triangular ends, then the underside, which closes the shape where the roof overhangs
    // the walls.
    Face(part, { { x0, y0, z1 }, { x0, y1, zm }, { x0, y0, z0 } });
    Face(part, { { x1, y0, z0 }, { x1, y1, zm }, { x1, y0, z1 } });
    Face(part, { { x0, y0, z1 }, { x0, y0, z0 }, { x1, y0, z0 }, { x1, y0, z1 } });
}

// A frustum about an axis through `base` (Y, or Z when `alongZ`), smooth sides and flat caps.
void Frustum(Part& part, Vec base, float bottomRadius, float topRadius, float height, int segments, bool alongZ = false)
{
    // The point at angle a, at distance r from the axis and h along it. With alongZ the height
    // grows towards -Z, the side the models face.
    const auto place = [&](float a, float r, float h) {
        const float c = std::cos(a) * r, s = std::sin(a) * r;
        return alongZ ? Add(base, Vec { c, s, -h }) : Add(base, Vec { c, h, -s });
    };
    const Vec axis = alongZ ? Vec { 0, 0, -1 } : Vec { 0, 1, 0 };
    // How far the side normals lean along the axis; the height must not be zero. Equal radii give
    // 0 and purely radial normals. The harbour light's red cap narrows from 0.036 to 0 over 0.03,
    // so the slope is 1.2 and the normal about 0.64 outwards and 0.77 upwards.
    const float slope = (bottomRadius - topRadius) / height;
    const auto first = static_cast<std::uint32_t>(part.Positions.size());
    // Runs one step past the last segment, repeating the first pair of points at the full turn, so
    // the last quad finds its right-hand edge without wrapping round.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        const Vec radial = Unit(Sub(place(a, 1.0f, 0.0f), base));
        const Vec n = Unit(Add(radial, Scale(axis, slope)));
        part.Positions.push_back(place(a, bottomRadius, 0.0f));
        part.Normals.push_back(n);
        part.Positions.push_back(place(a, topRadius, height));
        part.Normals.push_back(n);
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
        // Bottom and top points alternate. In an empty part the first quad uses 0, 1, 2 and 3,
        // giving the triangles 0 2 3 and 0 3 1.
        const std::uint32_t b0 = first + 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        part.Indices.insert(part.Indices.end(), { b0, b1, t1, b0, t1, t0 });
    }
    // The caps get points of their own, since a point shared with the side could not carry the
    // flat normal as well.
    std::vector<Vec> top, bottom;
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        top.push_back(place(a, topRadius, height));
        // Inserted at the front, so the bottom runs round the opposite way to the top and its
        // normal points the opposite way.
        bottom.insert(bottom.begin(), place(a, bottomRadius, 0.0f));
    }
    // With a radius of 0 the top points coincide and there is no cap to draw. The bottom is not
    // tested, so bottomRadius must be above zero.
    if (topRadius > 0.0f) {
        Face(part, top);
    }
    Face(part, bottom);
}

// sRGB display values to the linear factors glTF stores.
double Linear(float display)
{
    // A straight line near black and a power curve above it. The mill's stone red of 0.82 becomes
    // about 0.638.
    return display <= 0.04045f ? display / 12.92 : std::pow((display + 0.055) / 1.055, 2.4);
}

// Writes name.gltf and name.bin into a folder that must already exist. Materials go first, because
// the primitives refer to them by index. Each part then adds three blocks to the buffer with a
// view and an accessor for each, and each node gets a mesh of its own. The document is put
// together last, when the buffer's length is known.
void Write(const std::filesystem::path& folder, const std::string& name, const std::vector<Material>& materials, const std::vector<Node>& nodes)
{
    using nlohmann::json;
    std::vector<std::uint8_t> bin;
    json views = json::array(), accessors = json::array(), meshes = json::array(), jsonNodes = json::array(), jsonMaterials = json::array();
    std::map<std::string, int> materialIndex;
    for (const Material& m : materials) {
        // The size before the push is the index the material is about to get.
        materialIndex[m.Name] = static_cast<int>(jsonMaterials.size());
        jsonMaterials.push_back({ { "name", m.Name },
            { "pbrMetallicRoughness",
                { { "baseColorFactor", { Linear(m.Display[0]), Linear(m.Display[1]), Linear(m.Display[2]), 1.0 } }, { "metallicFactor", 0.0 },
                    { "roughnessFactor", 0.85 } } } });
    }
    // Adds a block to the buffer and returns the index of its view. Blocks start at multiples of
    // four, as glTF requires for floats and 32-bit indices. The blocks passed below have lengths
    // divisible by four, so the padding matters only if a smaller element type is added.
    const auto append = [&](const void* data, std::size_t bytes, int target) {
        while (bin.size() % 4 != 0) {
            bin.push_back(0);
        }
        const std::size_t offset = bin.size();
        bin.resize(offset + bytes);
        std::memcpy(bin.data() + offset, data, bytes);
        views.push_back({ { "buffer", 0 }, { "byteOffset", offset }, { "byteLength", bytes }, { "target", target } });
        return static_cast<int>(views.size()) - 1;
    };
    for (const Node& node : nodes) {
        json primitives = json::array();
        for (const auto& [materialName, part] : node.Parts) {
            // The bounds start from the first position, so a part must hold at least one. glTF
            // demands min and max for positions; the normals do without.
            Vec lo = part.Positions.front(), hi = lo;
            for (const Vec& p : part.Positions) {
                for (std::size_t k = 0; k < 3; ++k) {
                    lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
                }
            }
            const int positions = append(part.Positions.data(), part.Positions.size() * sizeof(Vec), 34962);
            accessors.push_back({ { "bufferView", positions }, { "componentType", 5126 }, { "count", part.Positions.size() }, { "type", "VEC3" },
                { "min", lo }, { "max", hi } });
            const int normals = append(part.Normals.data(), part.Normals.size() * sizeof(Vec), 34962);
            accessors.push_back({ { "bufferView", normals }, { "componentType", 5126 }, { "count", part.Normals.size() }, { "type", "VEC3" } });
            const int indices = append(part.Indices.data(), part.Indices.size() * sizeof(std::uint32_t), 34963);
            accessors.push_back({ { "bufferView", indices }, { "componentType", 5125 }, { "count", part.Indices.size() }, { "type", "SCALAR" } });
            // Read after the three pushes, so they sit at a - 3, a - 2 and a - 1: 0, 1 and 2 for
            // the first part, 3, 4 and 5 for the second. Changing the order of the pushes means
            // changing these too.
            const auto a = static_cast<int>(accessors.size());
            primitives.push_back({ { "attributes", { { "POSITION", a - 3 }, { "NORMAL", a - 2 } } }, { "indices", a - 1 },
                { "material", materialIndex.at(materialName) } });
        }
        meshes.push_back({ { "name", node.Name }, { "primitives", primitives } });
        json jsonNode = { { "name", node.Name }, { "mesh", meshes.size() - 1 } };
        // Left out when zero, which is what glTF assumes for a node without one.
        if (node.Translation != Vec {}) {
            jsonNode["translation"] = node.Translation;
        }
        jsonNodes.push_back(jsonNode);
    }
    // Every node is a root of the scene, so no node inherits the position of another; the wheel is
    // placed in the scene, not within the mill.
    json roots = json::array();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        roots.push_back(i);
    }
    // The bare file name goes into the document, so the two files must be kept in the same folder.
    const std::string binName = name + ".bin";
    // The extra braces round the contents of scenes and buffers make each an array with a single
    // object in it.
    const json document = { { "asset", { { "version", "2.0" }, { "generator", "Kelvarra make_models" } } }, { "scene", 0 },
        { "scenes", { { { "name", name }, { "nodes", roots } } } }, { "nodes", jsonNodes }, { "meshes", meshes }, { "materials", jsonMaterials },
        { "accessors", accessors }, { "bufferViews", views }, { "buffers", { { { "uri", binName }, { "byteLength", bin.size() } } } } };
    std::ofstream(folder / (name + ".gltf")) << document.dump(1) << "\n";
    // Binary mode keeps the bytes as they are on platforms that translate line ends.
    std::ofstream(folder / binName, std::ios::binary).write(reinterpret_cast<const char*>(bin.data()), static_cast<std::streamsize>(bin.size()));
}

void OldMill(const std::filesystem::path& folder)
{
    const std::vector<Material> materials { { "Stone", { 0.82f, 0.60f, 0.42f } }, { "Timber", { 0.56f, 0.37f, 0.21f } },
        { "DarkTimber", { 0.32f, 0.21f, 0.13f } }, { "Slate", { 0.33f, 0.32f, 0.35f } }, { "Window", { 0.16f, 0.19f, 0.23f } },
        { "Iron", { 0.22f, 0.22f, 0.24f } }, { "Water", { 0.28f, 0.48f, 0.62f } } };
    Node mill { "Mill", {}, {} };
    // The storeys stack without gaps: stone from 0 to 0.14, timber to 0.21, the roof above. The
    // front wall lies at z = -0.075.
    Box(mill.Parts["Stone"], { 0.0f, 0.07f, 0.0f }, { 0.24f, 0.14f, 0.15f });
    Box(mill.Parts["Timber"], { 0.0f, 0.175f, 0.0f }, { 0.24f, 0.07f, 0.15f });
    Gable(mill.Parts["Slate"], { 0.0f, 0.21f, 0.0f }, 0.26f, 0.17f, 0.09f);
    // Centred just in front of the wall, so the door stands 0.004 out of it and reaches 0.002 into
    // it. No surface shares the wall's plane, which would flicker.
    Box(mill.Parts["DarkTimber"], { -0.07f, 0.04f, -0.076f }, { 0.045f, 0.075f, 0.006f });
    for (const float x : { -0.07f, 0.0f, 0.07f }) {
        Box(mill.Parts["Window"], { x, 0.175f, -0.076f }, { 0.03f, 0.035f, 0.005f });
    }
    Box(mill.Parts["Window"], { -0.005f, 0.09f, -0.076f }, { 0.03f, 0.035f, 0.005f });
    // Its surface is at 0.006. The axle is at 0.104 and the paddles reach out 0.102, so the lowest
    // one comes down to 0.002 and dips in.
    Box(mill.Parts["Water"], { 0.07f, 0.003f, -0.12f }, { 0.07f, 0.006f, 0.08f });
    // The wheel turns about an axle out of the front wall; its node stands where the axle is.
    Node wheel { "Wheel", { 0.07f, 0.104f, -0.078f }, {} };
    // The rim runs from z = -0.005 to -0.027. The paddles, from -0.002 to -0.030, stand past it on
    // both sides, and the axle ends beyond them at -0.034.
    Frustum(wheel.Parts["Timber"], { 0.0f, 0.0f, -0.005f }, 0.085f, 0.085f, 0.022f, 40, true);
    Frustum(wheel.Parts["Iron"], { 0.0f, 0.0f, 0.0f }, 0.016f, 0.016f, 0.034f, 16, true);
    for (int i = 0; i < 12; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 12.0f;
        const float c = std::cos(a), s = std::sin(a);
        // A paddle standing out of the rim, turned with its angle.
        const Vec centre { c * 0.09f, s * 0.09f, -0.016f };
        // Half extents, which corner multiplies by -1 or 1. Radially a paddle runs from 0.078 to
        // 0.102, so its root is buried in the rim of radius 0.085.
        const Vec along { c * 0.012f, s * 0.012f, 0.0f }, across { -s * 0.004f, c * 0.004f, 0.0f }, depth { 0.0f, 0.0f, 0.014f };
        std::vector<Vec> corners;
        Part& p = wheel.Parts["DarkTimber"];
        const auto corner = [&](float a1, float b1, float d1) { return Add(centre, Add(Scale(along, a1), Add(Scale(across, b1), Scale(depth, d1)))); };
        // The same corner order as in Box. Along, across and depth stay right-handed at any angle,
        // so the faces keep pointing outwards.
        Face(p, { corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), corner(1, -1, -1) });
        Face(p, { corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1), corner(-1, -1, 1) });
        Face(p, { corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1) });
        Face(p, { corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1), corner(-1, -1, -1) });
        Face(p, { corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1) });
        Face(p, { corner(-1, -1, 1), corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1) });
    }
    Write(folder, "OldMill", materials, { mill, wheel });
}

void OldSchoolHouse(const std::filesystem::path& folder)
{
    const std::vector<Material> materials { { "Brick", { 0.66f, 0.31f, 0.22f } }, { "Plinth", { 0.62f, 0.60f, 0.56f } },
        { "Slate", { 0.29f, 0.31f, 0.35f } }, { "Frame", { 0.93f, 0.91f, 0.86f } }, { "Glass", { 0.20f, 0.25f, 0.31f } },
        { "Door", { 0.16f, 0.33f, 0.24f } }, { "Bronze", { 0.76f, 0.58f, 0.24f } } };
    Node house { "SchoolHouse", {}, {} };
    Box(house.Parts["Plinth"], { 0.0f, 0.01f, 0.0f }, { 0.27f, 0.02f, 0.15f });
    Box(house.Parts["Brick"], { 0.0f, 0.085f, 0.0f }, { 0.26f, 0.13f, 0.14f });
    Gable(house.Parts["Slate"], { 0.0f, 0.15f, 0.0f }, 0.28f, 0.16f, 0.085f);
    for (const float x : { -0.085f, -0.04f, 0.04f, 0.085f }) {
        Box(house.Parts["Frame"], { x, 0.09f, -0.071f }, { 0.03f, 0.06f, 0.004f });
        // The pane is 0.004 smaller than the frame on each side and stands 0.0015 in front of it,
        // so the frame shows as a border.
        Box(house.Parts["Glass"], { x, 0.09f, -0.0735f }, { 0.022f, 0.052f, 0.002f });
    }
    // The porch in the middle of the front, with its own little roof.
    Box(house.Parts["Brick"], { 0.0f, 0.06f, -0.085f }, { 0.055f, 0.08f, 0.03f });
    Gable(house.Parts["Slate"], { 0.0f, 0.1f, -0.085f }, 0.065f, 0.04f, 0.025f);
    // The porch front is at z = -0.1; the door straddles it and stands 0.0015 out.
    Box(house.Parts["Door"], { 0.0f, 0.05f, -0.1005f }, { 0.026f, 0.055f, 0.002f });
    // The bell cote on the ridge above the porch: two posts, a cap, and the bell between them.
    Box(house.Parts["Frame"], { -0.016f, 0.255f, 0.0f }, { 0.006f, 0.04f, 0.018f });
    Box(house.Parts["Frame"], { 0.016f, 0.255f, 0.0f }, { 0.006f, 0.04f, 0.018f });
    // The posts start at the ridge, 0.15 + 0.085 = 0.235, and end at 0.275, where the cap begins.
    Gable(house.Parts["Slate"], { 0.0f, 0.275f, 0.0f }, 0.046f, 0.03f, 0.018f);
    // The bell's widest radius, 0.012, just clears the posts, whose inner sides are 0.013 from the
    // middle.
    Frustum(house.Parts["Bronze"], { 0.0f, 0.241f, 0.0f }, 0.012f, 0.006f, 0.02f, 20);
    Write(folder, "OldSchoolHouse", materials, { house });
}

void HarbourLight(const std::filesystem::path& folder)
{
    const std::vector<Material> materials { { "Stone", { 0.58f, 0.58f, 0.56f } }, { "White", { 0.95f, 0.94f, 0.90f } },
        { "Red", { 0.78f, 0.13f, 0.11f } }, { "Black", { 0.14f, 0.14f, 0.16f } }, { "Lantern", { 1.0f, 0.87f, 0.46f } },
        { "Door", { 0.20f, 0.30f, 0.42f } } };
    Node tower { "HarbourLight", {}, {} };
    Frustum(tower.Parts["Stone"], { 0.0f, 0.0f, 0.0f }, 0.08f, 0.075f, 0.03f, 32);
    // A tapering tower, white with a red band.
    const float bottom = 0.03f, top = 0.27f, r0 = 0.055f, r1 = 0.037f;
    // The tower's radius at height y, in a straight line from r0 to r1. At 0.13 it is 0.0475 and
    // at 0.18 it is 0.04375; neighbouring sections ask for the same height, so their edges meet
    // without a step.
    const auto radius = [&](float y) { return r0 + (r1 - r0) * (y - bottom) / (top - bottom); };
    Frustum(tower.Parts["White"], { 0.0f, bottom, 0.0f }, r0, radius(0.13f), 0.13f - bottom, 32);
    Frustum(tower.Parts["Red"], { 0.0f, 0.13f, 0.0f }, radius(0.13f), radius(0.18f), 0.05f, 32);
    Frustum(tower.Parts["White"], { 0.0f, 0.18f, 0.0f }, radius(0.18f), r1, top - 0.18f, 32);
    // Centred on the tower's surface at the door's middle height, half of it sunk in.
    Box(tower.Parts["Door"], { 0.0f, 0.06f, -radius(0.06f) }, { 0.022f, 0.045f, 0.008f });
    Frustum(tower.Parts["Black"], { 0.0f, top, 0.0f }, 0.052f, 0.052f, 0.01f, 32);
    Frustum(tower.Parts["Lantern"], { 0.0f, top + 0.01f, 0.0f }, 0.028f, 0.028f, 0.045f, 24);
    Frustum(tower.Parts["Red"], { 0.0f, top + 0.055f, 0.0f }, 0.036f, 0.0f, 0.03f, 24);
    // Starts 0.003 below the tip of the red cone, so that it covers the point instead of balancing
    // on it.
    Frustum(tower.Parts["Black"], { 0.0f, top + 0.082f, 0.0f }, 0.004f, 0.004f, 0.014f, 8);
    Write(folder, "HarbourLight", materials, { tower });
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_models FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // Opening a file for writing does not create its folder, so this must come before the models.
    std::filesystem::create_directories(folder);
    OldMill(folder);
    OldSchoolHouse(folder);
    HarbourLight(folder);
    return 0;
}
