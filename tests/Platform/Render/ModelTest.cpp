// Reading the stories' models, and refusing broken or hostile model files with the file's name.
#include "Platform/Render/Model.h"
#include "Platform/Services/FileSystem.h"
#include "Platform/Services/TemporaryFolder.h"

#include <functional>

#include <cstring>
#include <optional>
#include <string>
#include <vector>


#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Platform::Model;

// One triangle: three positions and three indices in `name`.bin, which the document names.
struct Triangle {
    std::string Accessors = R"([{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"},{"bufferView":1,"componentType":5125,"count":3,"type":"SCALAR"}])";
    std::string Primitive = R"({"attributes":{"POSITION":0},"indices":1})";
    std::string Nodes = R"([{"mesh":0}])";
    std::string BufferViews = R"([{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":12}])";
    std::string BufferUri = "triangle.bin";
    // Empty for one buffer of 48 bytes at BufferUri.
    std::string Buffers;
    // More top-level members, each ending in a comma.
    std::string Extra;
    std::vector<std::uint32_t> Indices { 0, 1, 2 };

    std::string Document() const
    {
        return R"({"asset":{"version":"2.0"},)" + Extra + R"("scene":0,"scenes":[{"nodes":[0]}],"nodes":)" + Nodes + R"(,"meshes":[{"primitives":[)"
            + Primitive + R"(]}],"accessors":)" + Accessors + R"(,"bufferViews":)" + BufferViews + R"(,"buffers":)"
            + (Buffers.empty() ? R"([{"uri":")" + BufferUri + R"(","byteLength":48}])" : Buffers) + "}";
    }

    std::vector<std::uint8_t> Buffer() const
    {
        const float positions[9] = { 0, 0, 0, 0.3f, 0, 0, 0, 0.3f, 0 };
        std::vector<std::uint8_t> bytes(48);
        std::memcpy(bytes.data(), positions, 36);
        std::memcpy(bytes.data() + 36, Indices.data(), 12);
        return bytes;
    }
};

class Models : public testing::Test {
protected:
    std::filesystem::path Write(const std::string& name, const std::string& document, const Triangle& triangle = {})
    {
        Platform::FileSystem::WriteAllBytes(Folder.Path() / name, std::vector<std::uint8_t>(document.begin(), document.end()));
        Platform::FileSystem::WriteAllBytes(Folder.Path() / "triangle.bin", triangle.Buffer());
        return Folder.Path() / name;
    }

    Testing::TemporaryFolder Folder;
};

TEST_F(Models, TheStoriesModelsAreSmallMiniaturesStandingOnTheirOrigin)
{
    for (const char* name : { "OldMill", "OldSchoolHouse", "HarbourLight" }) {
        SCOPED_TRACE(name);
        const auto model = Model::Load(std::filesystem::path(KELVARRA_CONTENT_DIR) / "Models" / (std::string(name) + ".gltf"));
        const Platform::Vec3 lo = model->Minimum(), hi = model->Maximum();
        EXPECT_NEAR(lo.y, 0.0f, 1e-4f) << "standing on the floor";
        EXPECT_GT(hi.y, 0.2f);
        EXPECT_LT(hi.y, 0.4f);
        EXPECT_LT(hi.x - lo.x, 0.35f);
        EXPECT_LT(hi.z - lo.z, 0.35f);
        EXPECT_EQ(model->Mesh().Indices.size() % 3, 0u);
        for (const auto& v : model->Mesh().Vertices) {
            ASSERT_NEAR(v.Normal[0] * v.Normal[0] + v.Normal[1] * v.Normal[1] + v.Normal[2] * v.Normal[2], 1.0f, 1e-3f);
        }
    }
}

TEST_F(Models, NodeTransformsAreBakedIn)
{
    Triangle moved;
    moved.Nodes = R"([{"children":[1],"translation":[1,0,0]},{"mesh":0,"scale":[2,2,2]}])";
    const auto model = Model::Load(Write("moved.gltf", moved.Document(), moved));
    EXPECT_EQ(model->Minimum(), (Platform::Vec3 { 1.0f, 0.0f, 0.0f }));
    EXPECT_EQ(model->Maximum(), (Platform::Vec3 { 1.6f, 0.6f, 0.0f }));
    // No normals in the file: the triangle's own, facing +Z.
    EXPECT_NEAR(model->Mesh().Vertices[0].Normal[2], 1.0f, 1e-5f);
}

struct Broken {
    const char* Name;
    std::function<std::string(Triangle&)> Make;
    const char* Reason;
};

class BrokenModels : public Models, public testing::WithParamInterface<Broken> { };

TEST_P(BrokenModels, AreRefusedWithAnErrorNamingTheFile)
{
    Triangle triangle;
    const std::string document = GetParam().Make(triangle);
    const std::filesystem::path path = document.empty() ? Folder.Path() / "absent.gltf" : Write("broken.gltf", document, triangle);
    try {
        Model::Load(path);
        FAIL() << "loaded";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(path.string()), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().Reason), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenModels,
    testing::Values(Broken { "Missing", [](Triangle&) { return std::string(); }, "no such file" },
        Broken { "NotJson", [](Triangle&) { return std::string("{ \"asset\": { \"version\": \"2.0\" "); }, "cannot be loaded" },
        Broken { "NotGltf", [](Triangle&) { return std::string("[1, 2, 3]"); }, "cannot be loaded" },
        Broken { "MissingBuffer",
            [](Triangle& t) {
                t.BufferUri = "gone.bin";
                return t.Document();
            },
            "gone.bin" },
        Broken { "AccessorPastItsBuffer",
            [](Triangle& t) {
                t.Accessors = R"([{"bufferView":0,"componentType":5126,"count":3000,"type":"VEC3"},{"bufferView":1,"componentType":5125,"count":3,"type":"SCALAR"}])";
                return t.Document();
            },
            "outside its buffer" },
        Broken { "IndexAccessorPastItsBuffer",
            [](Triangle& t) {
                t.Accessors = R"([{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"},{"bufferView":1,"componentType":5125,"count":4,"type":"SCALAR"}])";
                return t.Document();
            },
            "index accessor reaches outside its buffer" },
        Broken { "IndexPastTheLastVertex",
            [](Triangle& t) {
                t.Indices = { 0, 1, 7 };
                return t.Document();
            },
            "past the last vertex" },
        Broken { "PositionsAsIntegers",
            [](Triangle& t) {
                t.Accessors = R"([{"bufferView":0,"componentType":5125,"count":3,"type":"VEC3"},{"bufferView":1,"componentType":5125,"count":3,"type":"SCALAR"}])";
                return t.Document();
            },
            "wrong element type" },
        Broken { "Lines",
            [](Triangle& t) {
                t.Primitive = R"({"attributes":{"POSITION":0},"indices":1,"mode":1})";
                return t.Document();
            },
            "not made of triangles" },
        Broken { "NoPositions",
            [](Triangle& t) {
                t.Primitive = R"({"attributes":{"NORMAL":0},"indices":1})";
                return t.Document();
            },
            "no positions" },
        Broken { "NodesInACycle",
            [](Triangle& t) {
                t.Nodes = R"([{"children":[1]},{"children":[0],"mesh":0}])";
                return t.Document();
            },
            "cannot be loaded" },
        Broken { "NoTriangles",
            [](Triangle& t) {
                t.Nodes = R"([{}])";
                return t.Document();
            },
            "no triangles" }),
    [](const testing::TestParamInfo<Broken>& info) { return std::string(info.param.Name); });

// Files for hostile models: the model lives in "models/" and a secret lies beside that folder, a
// valid buffer for the triangle, so a loader that read it would load the model.
class Hostile {
public:
    explicit Hostile(const fs::path& root)
        : Models(root / "models"), Secret(root / "secret.bin")
    {
        fs::create_directories(Models);
        const std::vector<std::uint8_t> buffer = Triangle().Buffer();
        Platform::FileSystem::WriteAllBytes(Models / "triangle.bin", buffer);
        Platform::FileSystem::WriteAllBytes(Secret, buffer);
    }

    fs::path Write(const std::string& name, const std::string& document) const
    {
        Platform::FileSystem::WriteAllBytes(Models / name, std::vector<std::uint8_t>(document.begin(), document.end()));
        return Models / name;
    }
    fs::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        Platform::FileSystem::WriteAllBytes(Models / name, bytes);
        return Models / name;
    }

    const fs::path Models;
    const fs::path Secret;
};

template <typename T>
void Append(std::vector<std::uint8_t>& bytes, const T& value)
{
    const auto* at = reinterpret_cast<const std::uint8_t*>(&value);
    bytes.insert(bytes.end(), at, at + sizeof value);
}

// A binary model: its JSON and its binary chunk, each padded to four bytes. `binLength` is the
// length its chunk header states.
std::vector<std::uint8_t> Glb(std::string json, const std::vector<std::uint8_t>& bin, std::optional<std::uint32_t> binLength = {})
{
    while (json.size() % 4 != 0) {
        json += ' ';
    }
    std::vector<std::uint8_t> bytes { 'g', 'l', 'T', 'F' };
    Append(bytes, std::uint32_t { 2 });
    Append(bytes, static_cast<std::uint32_t>(20 + json.size() + (bin.empty() ? 0 : 8 + bin.size())));
    Append(bytes, static_cast<std::uint32_t>(json.size()));
    Append(bytes, std::uint32_t { 0x4E4F534A });
    bytes.insert(bytes.end(), json.begin(), json.end());
    if (!bin.empty()) {
        Append(bytes, binLength.value_or(static_cast<std::uint32_t>(bin.size())));
        Append(bytes, std::uint32_t { 0x004E4942 });
        bytes.insert(bytes.end(), bin.begin(), bin.end());
    }
    return bytes;
}

// The triangle in a binary model, its buffer the binary chunk.
std::string GlbDocument(const std::string& buffers = R"([{"byteLength":48}])")
{
    Triangle t;
    t.Buffers = buffers;
    return t.Document();
}

// Nodes that each list the next `twice` times, `levels` deep, the last showing the mesh: 2^levels
// instances of the mesh from a few lines.
std::string Doubling(int levels)
{
    std::string nodes = "[";
    for (int i = 0; i < levels; ++i) {
        nodes += R"({"children":[)" + std::to_string(i + 1) + "," + std::to_string(i + 1) + "]},";
    }
    return nodes + R"({"mesh":0}])";
}

// Many copies of the triangle's positions and indices in one buffer, "many.bin".
std::string ManyTriangles(const Hostile& files, std::size_t vertices, std::size_t indices, Triangle& t)
{
    const float corner[9] = { 0, 0, 0, 0.3f, 0, 0, 0, 0.3f, 0 };
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < vertices * 3; ++i) {
        Append(bytes, corner[i % 9]);
    }
    for (std::size_t i = 0; i < indices; ++i) {
        Append(bytes, static_cast<std::uint32_t>(i % 3));
    }
    files.Write("many.bin", bytes);
    t.Accessors = R"([{"bufferView":0,"componentType":5126,"count":)" + std::to_string(vertices) + R"(,"type":"VEC3"},)"
        + R"({"bufferView":1,"componentType":5125,"count":)" + std::to_string(indices) + R"(,"type":"SCALAR"}])";
    t.BufferViews = R"([{"buffer":0,"byteOffset":0,"byteLength":)" + std::to_string(vertices * 12) + R"(},{"buffer":0,"byteOffset":)"
        + std::to_string(vertices * 12) + R"(,"byteLength":)" + std::to_string(indices * 4) + "}]";
    t.Buffers = R"([{"uri":"many.bin","byteLength":)" + std::to_string(bytes.size()) + "}]";
    return t.Document();
}

struct HostileCase {
    const char* Name;
    // Writes the model and what else the case needs; returns the model's path.
    std::function<fs::path(const Hostile&)> Make;
    const char* Reason;
};

class HostileModels : public testing::TestWithParam<HostileCase> {
protected:
    Testing::TemporaryFolder Folder;
};

TEST_P(HostileModels, AreRefusedNamingTheFileBeforeReadingOutsideOrExpanding)
{
    const Hostile files(Folder.Path());
    const fs::path path = GetParam().Make(files);
    try {
        Model::Load(path);
        FAIL() << "loaded";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("The model " + path.string() + " cannot be loaded: "), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().Reason), std::string::npos) << message;
    }
}

// Repeated links and claims in a few lines.
INSTANTIATE_TEST_SUITE_P(Expansion, HostileModels,
    testing::Values(HostileCase { "NodesListingTheNextTwice24Deep",
                        [](const Hostile& f) {
                            Triangle t;
                            t.Nodes = Doubling(24);
                            return f.Write("nodes.gltf", t.Document());
                        },
                        "more than 65536 node and primitive instances" },
        HostileCase { "MeshShownTooOftenForTheVertexBound",
            [](const Hostile& f) {
                Triangle t;
                t.Nodes = Doubling(10);
                t.Primitive = R"({"attributes":{"POSITION":0}})";
                return f.Write("vertices.gltf", ManyTriangles(f, 1026, 3, t));
            },
            "more than 1048576 vertices" },
        HostileCase { "MeshShownTooOftenForTheTriangleBound",
            [](const Hostile& f) {
                Triangle t;
                t.Nodes = Doubling(10);
                return f.Write("triangles.gltf", ManyTriangles(f, 3, 3300, t));
            },
            "more than 1048576 triangles" },
        HostileCase { "BufferClaimingATerabyte",
            [](const Hostile& f) {
                Triangle t;
                t.Buffers = R"([{"uri":"data:application/octet-stream;base64,AAAA","byteLength":1099511627776}])";
                return f.Write("claim.gltf", t.Document());
            },
            "buffers claim more than the 64 MiB" },
        HostileCase { "BinaryChunkCopiedIntoManyBuffers",
            [](const Hostile& f) {
                std::string buffers = "[";
                for (int i = 0; i < 65; ++i) {
                    buffers += std::string(i == 0 ? "" : ",") + R"({"byteLength":1048576})";
                }
                return f.Write("copies.glb", Glb(GlbDocument(buffers + "]"), std::vector<std::uint8_t>(1 << 20)));
            },
            "buffers claim more than the 64 MiB" },
        HostileCase { "BufferFileLargerThanTheBudget",
            [](const Hostile& f) {
                // Sparse: no disk space taken.
                Platform::FileSystem::WriteAllBytes(f.Models / "huge.bin", std::vector<std::uint8_t>(1));
                fs::resize_file(f.Models / "huge.bin", Model::MaxBytes + 1);
                Triangle t;
                t.Buffers = R"([{"uri":"huge.bin","byteLength":48}])";
                return f.Write("huge.gltf", t.Document());
            },
            "the file 'huge.bin' it names takes the model past the 64 MiB" },
        HostileCase { "ModelFileLargerThanTheBudget",
            [](const Hostile& f) {
                const fs::path path = f.Write("huge.gltf", Triangle().Document());
                fs::resize_file(path, Model::MaxBytes + 1);
                return path;
            },
            "it is larger than the 64 MiB" },
        HostileCase { "JsonNestedTooDeep",
            [](const Hostile& f) {
                Triangle t;
                t.Extra = R"("extras":)" + std::string(100000, '[') + std::string(100000, ']') + ",";
                return f.Write("deep.gltf", t.Document());
            },
            "nested deeper than 64 levels" },
        HostileCase { "JsonOfManyEmptyMaterials",
            [](const Hostile& f) {
                Triangle t;
                t.Extra = R"("materials":[{})";
                for (int i = 0; i < 40000; ++i) {
                    t.Extra += ",{}";
                }
                t.Extra += "],";
                return f.Write("materials.gltf", t.Document());
            },
            "more than 32768 objects" },
        HostileCase { "JsonOfManyValues",
            [](const Hostile& f) {
                Triangle t;
                t.Extra = R"("extras":[0)";
                for (int i = 0; i < 300000; ++i) {
                    t.Extra += ",0";
                }
                t.Extra += "],";
                return f.Write("values.gltf", t.Document());
            },
            "more than 262144 values" }),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.Name); });

// Offsets, strides and counts whose sums and products wrap around in 64 bits.
INSTANTIATE_TEST_SUITE_P(Ranges, HostileModels,
    testing::Values(HostileCase { "AccessorOffsetJustBelowTwoToThe64",
                        [](const Hostile& f) {
                            Triangle t;
                            t.Accessors = R"([{"bufferView":0,"byteOffset":18446744073709551612,"componentType":5126,"count":3,"type":"VEC3"},)"
                                          R"({"bufferView":1,"componentType":5125,"count":3,"type":"SCALAR"}])";
                            return f.Write("offset.gltf", t.Document());
                        },
                        "position accessor reaches outside its buffer" },
        HostileCase { "IndexOffsetJustBelowTwoToThe64",
            [](const Hostile& f) {
                Triangle t;
                t.Accessors = R"([{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"},)"
                              R"({"bufferView":1,"byteOffset":18446744073709551612,"componentType":5125,"count":3,"type":"SCALAR"}])";
                return f.Write("index.gltf", t.Document());
            },
            "index accessor reaches outside its buffer" },
        HostileCase { "ViewOffsetJustBelowTwoToThe64",
            [](const Hostile& f) {
                Triangle t;
                t.BufferViews = R"([{"buffer":0,"byteOffset":18446744073709551612,"byteLength":40},{"buffer":0,"byteOffset":36,"byteLength":12}])";
                return f.Write("view.gltf", t.Document());
            },
            "position accessor reaches outside its buffer" },
        HostileCase { "CountWhoseBytesWrapToTwelve",
            [](const Hostile& f) {
                // 12 * (count - 1) + 12 is 2^64 + 12.
                Triangle t;
                t.Accessors = R"([{"bufferView":0,"componentType":5126,"count":1537228672809129302,"type":"VEC3"},)"
                              R"({"bufferView":1,"componentType":5125,"count":3,"type":"SCALAR"}])";
                t.Primitive = R"({"attributes":{"POSITION":0}})";
                return f.Write("count.gltf", t.Document());
            },
            "position accessor reaches outside its buffer" },
        HostileCase { "StrideWhoseStepsWrap",
            [](const Hostile& f) {
                // 252 * (count - 1) + 12 is 2^64 + 248.
                Triangle t;
                t.Accessors = R"([{"bufferView":0,"componentType":5126,"count":73201365371863302,"type":"VEC3"},)"
                              R"({"bufferView":1,"componentType":5125,"count":3,"type":"SCALAR"}])";
                t.BufferViews = R"([{"buffer":0,"byteOffset":0,"byteLength":36,"byteStride":252},{"buffer":0,"byteOffset":36,"byteLength":12}])";
                t.Primitive = R"({"attributes":{"POSITION":0}})";
                return f.Write("stride.gltf", t.Document());
            },
            "position accessor reaches outside its buffer" },
        HostileCase { "BinaryChunkPastTheFile",
            [](const Hostile& f) {
                std::vector<std::uint8_t> bin = Triangle().Buffer();
                return f.Write("chunk.glb", Glb(GlbDocument(), bin, static_cast<std::uint32_t>(bin.size() + 8)));
            },
            "binary chunks reach outside the file" },
        HostileCase { "BinaryJsonChunkPastTheFile",
            [](const Hostile& f) {
                std::vector<std::uint8_t> bytes = Glb(GlbDocument(), Triangle().Buffer());
                const std::uint32_t length = 0xFFFFFFF0u;
                std::memcpy(bytes.data() + 12, &length, sizeof length);
                return f.Write("json.glb", bytes);
            },
            "binary chunks reach outside the file" }),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.Name); });

// Buffers and images named outside the model's folder, the secret beside it among them.
INSTANTIATE_TEST_SUITE_P(Names, HostileModels,
    testing::Values(HostileCase { "BufferUpAndOut",
                        [](const Hostile& f) {
                            Triangle t;
                            t.BufferUri = "../secret.bin";
                            return f.Write("up.gltf", t.Document());
                        },
                        "the file '../secret.bin' it names must stay inside the model's folder" },
        HostileCase { "BufferFarUpToTheSystem",
            [](const Hostile& f) {
                Triangle t;
                t.BufferUri = "../../../../../../../../etc/passwd";
                return f.Write("passwd.gltf", t.Document());
            },
            "the file '../../../../../../../../etc/passwd' it names must stay inside" },
        HostileCase { "BufferUpThroughAFolderInside",
            [](const Hostile& f) {
                fs::create_directories(f.Models / "sub");
                Triangle t;
                t.BufferUri = "sub/../../secret.bin";
                return f.Write("through.gltf", t.Document());
            },
            "the file 'sub/../../secret.bin' it names must stay inside" },
        HostileCase { "BufferUpWithEscapedDots",
            [](const Hostile& f) {
                Triangle t;
                t.BufferUri = "%2E%2E/secret.bin";
                return f.Write("escaped.gltf", t.Document());
            },
            "the file '../secret.bin' it names must stay inside" },
        HostileCase { "BufferByAbsolutePath",
            [](const Hostile& f) {
                Triangle t;
                t.BufferUri = f.Secret.string();
                return f.Write("absolute.gltf", t.Document());
            },
            "secret.bin' it names must stay inside the model's folder" },
        HostileCase { "BufferThroughALinkOut",
            [](const Hostile& f) {
                fs::create_symlink(f.Secret, f.Models / "link.bin");
                Triangle t;
                t.BufferUri = "link.bin";
                return f.Write("link.gltf", t.Document());
            },
            "the file 'link.bin' it names must stay inside" },
        HostileCase { "BufferThroughAFolderLinkOut",
            [](const Hostile& f) {
                fs::create_directory_symlink(f.Secret.parent_path(), f.Models / "out");
                Triangle t;
                t.BufferUri = "out/secret.bin";
                return f.Write("folderlink.gltf", t.Document());
            },
            "the file 'out/secret.bin' it names must stay inside" },
        HostileCase { "BinaryModelsBufferUpAndOut",
            [](const Hostile& f) { return f.Write("up.glb", Glb(GlbDocument(R"([{"uri":"../secret.bin","byteLength":48}])"), {})); },
            "the file '../secret.bin' it names must stay inside" },
        HostileCase { "ImageUpAndOut",
            [](const Hostile& f) {
                Triangle t;
                t.Extra = R"("images":[{"uri":"../secret.bin"}],)";
                return f.Write("image.gltf", t.Document());
            },
            "the file '../secret.bin' it names must stay inside" },
        HostileCase { "ImageByAbsolutePath",
            [](const Hostile& f) {
                Triangle t;
                t.Extra = R"("images":[{"uri":")" + f.Secret.string() + R"("}],)";
                return f.Write("image.gltf", t.Document());
            },
            "secret.bin' it names must stay inside the model's folder" }),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.Name); });

// What a model may do inside its folder and its bounds.
class AcceptedModels : public HostileModels { };

TEST_P(AcceptedModels, LoadTheirTriangle)
{
    const Hostile files(Folder.Path());
    const auto model = Model::Load(GetParam().Make(files));
    EXPECT_EQ(model->Mesh().Indices.size(), 3u);
    EXPECT_EQ(model->Maximum(), (Platform::Vec3 { 0.3f, 0.3f, 0.0f }));
}

INSTANTIATE_TEST_SUITE_P(Files, AcceptedModels,
    testing::Values(HostileCase { "BufferInAFolderInside",
                        [](const Hostile& f) {
                            fs::create_directories(f.Models / "parts");
                            fs::copy_file(f.Models / "triangle.bin", f.Models / "parts" / "triangle.bin");
                            Triangle t;
                            t.BufferUri = "parts/triangle.bin";
                            return f.Write("parts.gltf", t.Document());
                        },
                        "" },
        HostileCase { "BufferDownAndBackUp",
            [](const Hostile& f) {
                fs::create_directories(f.Models / "sub");
                Triangle t;
                t.BufferUri = "sub/../triangle.bin";
                return f.Write("back.gltf", t.Document());
            },
            "" },
        HostileCase { "BufferThroughALinkInside",
            [](const Hostile& f) {
                fs::create_symlink("triangle.bin", f.Models / "link.bin");
                Triangle t;
                t.BufferUri = "link.bin";
                return f.Write("link.gltf", t.Document());
            },
            "" },
        HostileCase { "BufferAsADataUri",
            [](const Hostile& f) {
                // The triangle's 48 bytes.
                Triangle t;
                t.BufferUri = "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAmpmZPgAAAAAAAAAAAAAAAJqZmT4AAAAAAAAAAAEAAAACAAAA";
                return f.Write("data.gltf", t.Document());
            },
            "" },
        HostileCase { "BinaryModel",
            [](const Hostile& f) { return f.Write("triangle.glb", Glb(GlbDocument(), Triangle().Buffer())); }, "" },
        HostileCase { "ImageClaimingThirtyThousandPixelsSquare",
            [](const Hostile& f) {
                // Only a PNG header: never decoded, so its size is never allocated.
                std::vector<std::uint8_t> png { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0x75, 0x30, 0, 0,
                    0x75, 0x30, 8, 6, 0, 0, 0, 0, 0, 0, 0 };
                f.Write("face.png", png);
                Triangle t;
                t.Extra = R"("images":[{"uri":"face.png"}],)";
                return f.Write("image.gltf", t.Document());
            },
            "" }),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.Name); });

} // namespace
