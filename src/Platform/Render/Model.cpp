/*
 * Loads a glTF file into one flat triangle mesh in model space, with a colour per vertex, and
 * works out its bounding box. Load reads the file, checks its layout and JSON before the loader
 * parses them, then walks the scene's nodes; each node multiplies its transform onto its parent's,
 * and each primitive is appended with that transform applied. Vertices, triangles and instances
 * are counted against limits before they are added. Problems found on the way are thrown as
 * Failure, which Load turns into an error naming the model.
 */
#include "Platform/Render/Model.h"

#include "Platform/Core/Mat4.h"
#include "Platform/Core/Quat.h"
#include "Platform/Render/ModelFolder.h"
#include "Platform/Render/ModelJson.h"

#include <tiny_gltf.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

namespace {

// Nodes deeper than this are taken for a cycle.
constexpr int DeepestNode = 64;

// A reason why the model is refused, worded to follow "cannot be loaded: ". Load catches this type
// alone, so other exceptions, such as a failed allocation, pass through it unchanged.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Encodes a linear colour value with the sRGB curve, since glTF states colour factors in linear
// light. Input is clamped to 0..1 first; 0.5 becomes 1.055 x 0.749 - 0.055, about 0.735.
float ToDisplay(double linear)
{
    const double c = std::clamp(linear, 0.0, 1.0);
    return static_cast<float>(c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055);
}

// The bytes of one accessor's elements, checked to lie inside its view and its buffer.
struct Elements {
    // Points into the model's own buffer, so an Elements must not outlive the tinygltf model it
    // was read from.
    const std::uint8_t* First { nullptr };
    std::size_t Stride { 0 };
    std::size_t Count { 0 };
    int ComponentType { 0 };
};

// Follows accessor, buffer view and buffer, checking each index before it is used. What it returns
// can be read at every i below Count without further checks, which Vec3At and IndexAt rely on;
// `what` only names the accessor in the error.
Elements Read(const tinygltf::Model& model, int index, int type, std::initializer_list<int> componentTypes, const char* what)
{
    if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size()) {
        throw Failure(std::string("its ") + what + " accessor does not exist");
    }
    const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(index)];
    if (accessor.type != type || std::find(componentTypes.begin(), componentTypes.end(), accessor.componentType) == componentTypes.end()) {
        throw Failure(std::string("its ") + what + " accessor has the wrong element type");
    }
    if (accessor.sparse.isSparse) {
        throw Failure(std::string("its ") + what + " accessor is sparse, which is not supported");
    }
    if (accessor.bufferView < 0 || static_cast<std::size_t>(accessor.bufferView) >= model.bufferViews.size()) {
        throw Failure(std::string("its ") + what + " accessor has no buffer view");
    }
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size()) {
        throw Failure(std::string("its ") + what + " buffer view names a buffer that does not exist");
    }
    const tinygltf::Buffer& buffer = model.buffers[static_cast<std::size_t>(view.buffer)];
    // Positive for the element types accepted above.
    const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    const std::size_t element = static_cast<std::size_t>(componentSize) * static_cast<std::size_t>(components);
    // A byteStride of 0 means tightly packed elements; a larger one steps over other data
    // interleaved with them.
    const std::size_t stride = view.byteStride != 0 ? view.byteStride : element;
    // Every offset, length and count is a number the file states: each is checked against what is
    // left after the one before, so no sum or product is formed that could wrap.
    const std::size_t size = buffer.data.size();
    const bool viewInside = view.byteOffset <= size && view.byteLength <= size - view.byteOffset;
    // The last element needs only its own size, not a full stride. With 12-byte elements, stride
    // 12 and 36 bytes left, count 3 passes because 2 <= (36 - 12) / 12 = 2, while count 4 fails.
    // The order matters: each subtraction is reached only once the test before it has shown that
    // it cannot go below zero, and an empty accessor skips the element test.
    const bool accessorInside = viewInside && accessor.byteOffset <= view.byteLength && stride >= element
        && (accessor.count == 0
            || (element <= view.byteLength - accessor.byteOffset
                && accessor.count - 1 <= (view.byteLength - accessor.byteOffset - element) / stride));
    if (!accessorInside) {
        throw Failure(std::string("its ") + what + " accessor reaches outside its buffer");
    }
    return { buffer.data.data() + view.byteOffset + accessor.byteOffset, stride, accessor.count, accessor.componentType };
}

Vec3 Vec3At(const Elements& e, std::size_t i)
{
    float v[3];
    // Copied rather than read through a float pointer, because the file's offsets need not be
    // aligned for float.
    std::memcpy(v, e.First + i * e.Stride, sizeof v);
    return { v[0], v[1], v[2] };
}

// Widens an index of any of the three accepted sizes to 32 bits.
std::uint32_t IndexAt(const Elements& e, std::size_t i)
{
    const std::uint8_t* at = e.First + i * e.Stride;
    switch (e.ComponentType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return *at;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    // Only unsigned int is left here: AddPrimitive lets Read accept no other type for indices.
    default: {
        std::uint32_t v;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    }
}

// The node's transform relative to its parent. A full matrix wins over separate parts; a part that
// is absent keeps its neutral value, so a node with none of them gets the identity.
Mat4 NodeMatrix(const tinygltf::Node& node)
{
    if (node.matrix.size() == 16) {
        // glTF matrices are column-major.
        const auto& m = node.matrix;
        // Each row gathers every fourth number, which puts the translation, m[12] to m[14], in the
        // last column.
        return Mat4::FromRows({ static_cast<float>(m[0]), static_cast<float>(m[4]), static_cast<float>(m[8]), static_cast<float>(m[12]) },
            { static_cast<float>(m[1]), static_cast<float>(m[5]), static_cast<float>(m[9]), static_cast<float>(m[13]) },
            { static_cast<float>(m[2]), static_cast<float>(m[6]), static_cast<float>(m[10]), static_cast<float>(m[14]) },
            { static_cast<float>(m[3]), static_cast<float>(m[7]), static_cast<float>(m[11]), static_cast<float>(m[15]) });
    }
    Vec3 t {}, s { 1.0f, 1.0f, 1.0f };
    Quat r = Quat::Identity();
    if (node.translation.size() == 3) {
        t = { static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]), static_cast<float>(node.translation[2]) };
    }
    if (node.rotation.size() == 4) {
        r = Quat { static_cast<float>(node.rotation[0]), static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]),
            static_cast<float>(node.rotation[3]) };
    }
    if (node.scale.size() == 3) {
        s = { static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]), static_cast<float>(node.scale[2]) };
    }
    return Mat4::TRS(t, r, s);
}

// The colour given to every vertex of a primitive. No material, or a base colour without four
// numbers, gives a light grey, which is already a display value and is not converted.
std::array<float, 4> ColourOf(const tinygltf::Model& model, int material)
{
    if (material < 0) {
        return { 0.8f, 0.8f, 0.8f, 1.0f };
    }
    if (static_cast<std::size_t>(material) >= model.materials.size()) {
        throw Failure("a primitive names a material that does not exist");
    }
    const auto& factor = model.materials[static_cast<std::size_t>(material)].pbrMetallicRoughness.baseColorFactor;
    if (factor.size() != 4) {
        return { 0.8f, 0.8f, 0.8f, 1.0f };
    }
    // Alpha is an opacity, not an amount of light, so it is clamped but not sent through the
    // curve.
    return { ToDisplay(factor[0]), ToDisplay(factor[1]), ToDisplay(factor[2]), static_cast<float>(std::clamp(factor[3], 0.0, 1.0)) };
}

// One more node or primitive drawn, refused past the bound before anything is added for it.
void CountInstance(std::size_t& instances)
{
    // Counted before the comparison, so exactly MaxInstances are allowed and the next one is
    // refused.
    if (++instances > Model::MaxInstances) {
        throw Failure(fmt::format("its nodes expand to more than {} node and primitive instances", Model::MaxInstances));
    }
}

// Appends one primitive to the mesh with its positions and normals already in model space. Counts
// and indices are checked before the first vertex is added. A mesh used by several nodes is
// appended once for each of them, which is why the limits apply to the expanded result and not to
// the file.
void AddPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive, const Mat4& toModel, MeshData& mesh)
{
    // tinygltf leaves -1 where the file states no mode, and glTF's default is triangles.
    if (primitive.mode != -1 && primitive.mode != TINYGLTF_MODE_TRIANGLES) {
        throw Failure("a primitive is not made of triangles");
    }
    const auto position = primitive.attributes.find("POSITION");
    if (position == primitive.attributes.end()) {
        throw Failure("a primitive has no positions");
    }
    const Elements positions = Read(model, position->second, TINYGLTF_TYPE_VEC3, { TINYGLTF_COMPONENT_TYPE_FLOAT }, "position");
    std::optional<Elements> normals;
    if (const auto normal = primitive.attributes.find("NORMAL"); normal != primitive.attributes.end()) {
        normals = Read(model, normal->second, TINYGLTF_TYPE_VEC3, { TINYGLTF_COMPONENT_TYPE_FLOAT }, "normal");
        // Normal i belongs to position i, so the counts must be equal for the loop below to read
        // both with one index.
        if (normals->Count != positions.Count) {
            throw Failure("a primitive has fewer normals than positions");
        }
    }
    // Written as a subtraction so that no sum can wrap. It cannot go below zero, because every
    // earlier primitive passed the same test before adding its vertices.
    if (positions.Count > Model::MaxVertices - mesh.Vertices.size()) {
        throw Failure(fmt::format("it expands to more than {} vertices", Model::MaxVertices));
    }
    // Called before the index list is sized, so a refused count allocates nothing. The mesh holds
    // whole triangles only, so its size divides by 3 exactly; a remainder in `count` is refused
    // further down.
    const auto checkTriangles = [&](std::size_t count) {
        if (count / 3 > Model::MaxTriangles - mesh.Indices.size() / 3) {
            throw Failure(fmt::format("it expands to more than {} triangles", Model::MaxTriangles));
        }
    };
    std::vector<std::uint32_t> indices;
    if (primitive.indices >= 0) {
        const Elements e = Read(model, primitive.indices, TINYGLTF_TYPE_SCALAR,
            { TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT }, "index");
        checkTriangles(e.Count);
        indices.resize(e.Count);
        for (std::size_t i = 0; i < e.Count; ++i) {
            indices[i] = IndexAt(e, i);
            // Compared with this primitive's own positions, so that first + index later stays
            // within the vertices added here.
            if (indices[i] >= positions.Count) {
                throw Failure("an index points past the last vertex");
            }
        }
    } else {
        // Without indices, every three positions in turn make a triangle.
        checkTriangles(positions.Count);
        indices.resize(positions.Count);
        for (std::size_t i = 0; i < positions.Count; ++i) {
            indices[i] = static_cast<std::uint32_t>(i);
        }
    }
    if (indices.size() % 3 != 0) {
        throw Failure("a primitive's indices are not whole triangles");
    }
    const std::array<float, 4> colour = ColourOf(model, primitive.material);
    // A transform that cannot be inverted, such as one with a zero scale, leaves the normals in
    // the node's own directions.
    const Mat4 normalMatrix = toModel.Inverse().value_or(Mat4::Identity());
    // Taken before any vertex is added: indices in the file start at 0 for each primitive and are
    // shifted by this. With 4 vertices already present, index 2 becomes 6.
    const auto first = static_cast<std::uint32_t>(mesh.Vertices.size());
    for (std::size_t i = 0; i < positions.Count; ++i) {
        const Vec3 p = toModel.MultiplyPoint3x4(Vec3At(positions, i));
        // Tested after the transform, so a finite position that overflows under the node's matrix
        // is refused too, and the bounds are never built from such a value.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            throw Failure("a position is not a finite number");
        }
        MeshVertex v;
        v.Position = { p.x, p.y, p.z };
        v.Colour = colour;
        if (normals) {
            // Through the inverse transpose of the node's transform.
            const Vec3 n = Vec3At(*normals, i);
            // Keeps a normal perpendicular under uneven scale. Scaling x by 2 turns the surface
            // direction (1, -1, 0) into (2, -1, 0); the normal (1, 1, 0) becomes (0.5, 1, 0), and
            // their product is 1 - 1 = 0. The translation plays no part.
            const Vec3 t { normalMatrix.m00 * n.x + normalMatrix.m10 * n.y + normalMatrix.m20 * n.z,
                normalMatrix.m01 * n.x + normalMatrix.m11 * n.y + normalMatrix.m21 * n.z,
                normalMatrix.m02 * n.x + normalMatrix.m12 * n.y + normalMatrix.m22 * n.z };
            const Vec3 unit = t.Normalized();
            v.Normal = { unit.x, unit.y, unit.z };
        }
        mesh.Vertices.push_back(v);
    }
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        if (!normals) {
            // Flat: each vertex takes the normal of the last triangle that uses it.
            const auto at = [&](std::size_t k) {
                const auto& p = mesh.Vertices[first + indices[i + k]].Position;
                return Vec3 { p[0], p[1], p[2] };
            };
            // The positions are already in model space, so this normal needs no transform. The
            // corner order decides its side: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1).
            const Vec3 n = Vec3::Cross(at(1) - at(0), at(2) - at(0)).Normalized();
            for (std::size_t k = 0; k < 3; ++k) {
                mesh.Vertices[first + indices[i + k]].Normal = { n.x, n.y, n.z };
            }
        }
        for (std::size_t k = 0; k < 3; ++k) {
            mesh.Indices.push_back(first + indices[i + k]);
        }
    }
}

// Adds a node's primitives, then its children, depth first. `parent` maps the parent's space to
// the model's; `instances` is one count shared by the whole walk.
void AddNode(const tinygltf::Model& model, int index, const Mat4& parent, int depth, std::size_t& instances, MeshData& mesh)
{
    if (index < 0 || static_cast<std::size_t>(index) >= model.nodes.size()) {
        throw Failure("a scene names a node that does not exist");
    }
    // Roots are at depth 0, so 65 levels are accepted. A cycle keeps descending until it is
    // stopped here, or earlier by the instance count.
    if (depth > DeepestNode) {
        throw Failure("its nodes are nested too deep or form a cycle");
    }
    // Depth alone does not bound the work: nodes that each list the next twice make 2^depth paths.
    CountInstance(instances);
    const tinygltf::Node& node = model.nodes[static_cast<std::size_t>(index)];
    const Mat4 toModel = parent * NodeMatrix(node);
    if (node.mesh >= 0) {
        if (static_cast<std::size_t>(node.mesh) >= model.meshes.size()) {
            throw Failure("a node names a mesh that does not exist");
        }
        for (const tinygltf::Primitive& primitive : model.meshes[static_cast<std::size_t>(node.mesh)].primitives) {
            CountInstance(instances);
            AddPrimitive(model, primitive, toModel, mesh);
        }
    }
    for (const int child : node.children) {
        AddNode(model, child, toModel, depth + 1, instances, mesh);
    }
}

// The JSON chunk of a binary file. The loader trusts the chunk lengths past its own checks, so the
// whole layout is checked here: each chunk inside the file. glTF's words are little-endian, as the
// machines the phone runs on.
std::string_view BinaryJson(const std::vector<unsigned char>& bytes, std::size_t& length)
{
    // Reads the 32-bit number at a byte offset and widens it to 64 bits, so that the sums below
    // cannot wrap. The caller must know that four bytes lie there.
    const auto word = [&](std::size_t at) {
        std::uint32_t value;
        std::memcpy(&value, bytes.data() + at, sizeof value);
        return std::uint64_t { value };
    };
    // The file header takes 12 bytes and the first chunk's header 8, so with 20 present every word
    // up to offset 16 can be read.
    if (bytes.size() < 20 || std::memcmp(bytes.data(), "glTF", 4) != 0) {
        throw Failure("it is not a binary glTF file");
    }
    if (word(4) != 2) {
        throw Failure("it is not a binary glTF file of version 2");
    }
    const std::uint64_t total = word(8);
    const std::uint64_t jsonEnd = 20 + word(12);
    bool inside = total <= bytes.size() && jsonEnd <= total && word(16) == 0x4E4F534A;
    // A file may end with its JSON. Otherwise the next chunk's 8-byte header must fit before its
    // length is read, which the && ensures. In a 100-byte file with 40 bytes of JSON, jsonEnd is
    // 60 and the second chunk may hold at most 100 - 68 = 32 bytes.
    if (inside && jsonEnd < total) {
        inside = jsonEnd + 8 <= total && jsonEnd + 8 + word(static_cast<std::size_t>(jsonEnd)) <= total;
    }
    if (!inside) {
        throw Failure("its binary chunks reach outside the file");
    }
    // The header's total, which may be less than the bytes read; Load passes only this many to the
    // loader.
    length = static_cast<std::size_t>(total);
    return { reinterpret_cast<const char*>(bytes.data()) + 20, static_cast<std::size_t>(jsonEnd - 20) };
}

// The model shows its materials' base colours: texture pixels are never decoded, so an image's
// header cannot make the loader allocate what it claims.
bool KeepUndecoded(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) { return true; }

} // namespace

// Takes over the mesh and computes its bounding box once. A mesh without vertices leaves the
// bounds at their initial values.
Model::Model(MeshData mesh)
    : _mesh(std::move(mesh))
{
    if (_mesh.Vertices.empty()) {
        return;
    }
    const auto& first = _mesh.Vertices.front().Position;
    // Started from a real vertex and not from zero, which would stretch the box to the origin: a
    // model spanning x 5 to 6 must not get a minimum of 0.
    _minimum = _maximum = { first[0], first[1], first[2] };
    for (const MeshVertex& v : _mesh.Vertices) {
        _minimum = { std::min(_minimum.x, v.Position[0]), std::min(_minimum.y, v.Position[1]), std::min(_minimum.z, v.Position[2]) };
        _maximum = { std::max(_maximum.x, v.Position[0]), std::max(_maximum.y, v.Position[1]), std::max(_maximum.z, v.Position[2]) };
    }
}

// Takes the mesh as it is: the index checks and limits of Load do not run here, so the caller must
// supply indices that lie within the vertices.
std::shared_ptr<const Model> Model::FromMesh(MeshData mesh) { return std::shared_ptr<const Model>(new Model(std::move(mesh))); }

std::shared_ptr<const Model> Model::Load(const std::filesystem::path& path)
{
    const std::string name = path.string();
    std::error_code error;
    // With an error code this returns false instead of throwing, so a path that cannot be examined
    // is reported in the same way as a missing file.
    if (!std::filesystem::is_regular_file(path, error)) {
        throw std::runtime_error("The model " + name + " cannot be loaded: there is no such file");
    }
    MeshData mesh;
    try {
        ModelFolder folder(path, MaxBytes);
        const std::optional<std::vector<unsigned char>> bytes = folder.ReadModel();
        if (!bytes) {
            throw Failure(folder.Refusal());
        }
        // The extension chooses the reader, not the content; a .glb file without the binary header
        // is then refused by BinaryJson.
        const bool binary = path.extension() == ".glb";
        // BinaryJson lowers this to the length the header states; a text file keeps its full size.
        std::size_t length = bytes->size();
        const std::string_view json = binary ? BinaryJson(*bytes, length) : std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        // Runs on the raw JSON text before the loader sees it, so a refused document is never
        // parsed into a model.
        if (const auto refused = ModelJson::Check(json, MaxBytes)) {
            throw Failure(*refused);
        }
        tinygltf::TinyGLTF loader;
        folder.Serve(loader);
        loader.SetImageLoader(&KeepUndecoded, nullptr);
        tinygltf::Model model;
        std::string problem;
        std::string warning;
        // Within MaxBytes, so the lengths fit the loader's.
        const auto size = static_cast<unsigned int>(length);
        const bool read = binary ? loader.LoadBinaryFromMemory(&model, &problem, &warning, bytes->data(), size, folder.Base())
                                 : loader.LoadASCIIFromString(&model, &problem, &warning, reinterpret_cast<const char*>(bytes->data()), size, folder.Base());
        // A refused file is an error even where the loader would go on without it (an image).
        if (!folder.Refusal().empty()) {
            throw Failure(folder.Refusal());
        }
        if (!read) {
            // Trailing line ends and spaces are cut, so that the loader's text ends the error
            // message cleanly.
            while (!problem.empty() && (problem.back() == '\n' || problem.back() == ' ')) {
                problem.pop_back();
            }
            throw Failure(problem.empty() ? "it is not a glTF file" : problem);
        }
        std::vector<int> roots;
        if (!model.scenes.empty()) {
            // defaultScene is negative when the file names none, and the first scene is then
            // shown.
            const std::size_t scene = model.defaultScene >= 0 ? static_cast<std::size_t>(model.defaultScene) : 0;
            if (scene >= model.scenes.size()) {
                throw Failure("its default scene does not exist");
            }
            roots = model.scenes[scene].nodes;
        } else {
            for (std::size_t i = 0; i < model.nodes.size(); ++i) {
                roots.push_back(static_cast<int>(i));
            }
        }
        std::size_t instances = 0;
        for (const int root : roots) {
            AddNode(model, root, Mat4::Identity(), 0, instances, mesh);
        }
        // A scene whose nodes carry no mesh passes every step above, so emptiness is judged by the
        // result.
        if (mesh.Indices.empty()) {
            throw Failure("it holds no triangles");
        }
    } catch (const Failure& failure) {
        throw std::runtime_error("The model " + name + " cannot be loaded: " + failure.what());
    }
    // Reached only when the whole walk has succeeded; a failure part way discards the partly
    // filled mesh.
    return std::shared_ptr<const Model>(new Model(std::move(mesh)));
}

} // namespace Platform
