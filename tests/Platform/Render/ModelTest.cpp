// Reading the stories' models, and refusing broken model files with the file's name.
#include "Platform/Render/Model.h"
#include "Platform/Services/FileSystem.h"
#include "Platform/Services/TemporaryFolder.h"

#include <functional>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Platform::Model;

// One triangle: three positions and three indices in `name`.bin, which the document names.
struct Triangle {
    std::string Accessors = R"([{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"},{"bufferView":1,"componentType":5125,"count":3,"type":"SCALAR"}])";
    std::string Primitive = R"({"attributes":{"POSITION":0},"indices":1})";
    std::string Nodes = R"([{"mesh":0}])";
    std::string BufferUri = "triangle.bin";
    std::vector<std::uint32_t> Indices { 0, 1, 2 };

    std::string Document() const
    {
        return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":)" + Nodes + R"(,"meshes":[{"primitives":[)" + Primitive
            + R"(]}],"accessors":)" + Accessors + R"(,"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":12}],)"
            + R"("buffers":[{"uri":")" + BufferUri + R"(","byteLength":48}]})";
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

} // namespace
