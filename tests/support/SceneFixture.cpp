/*
 * Loads sample models and textures and draws them with the game's renderer, so that tests can look
 * at the resulting pixels. ReadModel turns bytes or a described model into an element group, and
 * SceneFixture supplies the camera, the lights and the texture store. Drawing belongs between
 * BeginFrame and EndFrame, which draws the model list. PixelOf projects with the same camera,
 * which ties a world point to the finished picture.
 */
#include "support/SceneFixture.h"

#include "base/Convert.h"
#include "display/DrawList.h"
#include "render/renderer/SceneLights.h"
#include "render/scene/RenderEngine.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneImmediate.h"
#include "render/scene/SceneRenderState.h"
#include "render/scene/SceneStream.h"
#include "sample/writers/PvrWriter.h"
#include "sample/writers/TexDictionaryWriter.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/TextureDatabase.h"

#include <cmath>

namespace test {
namespace {

Display::Float4 ToFloat4(const CVector& v) {
    return {v.x, v.y, v.z, v.w};
}

} // namespace

GroupPtr ReadModel(std::span<const uint8_t> bytes) {
    const std::unique_ptr<SceneStream> stream = SceneStream::Open(bytes);
    // Without an element group chunk the owner stays empty, and the caller gets null rather than
    // an error.
    GroupPtr group(stream->FindChunk(SceneChunkType::ElementGroup) ? stream->ReadElementGroup() : nullptr);
    if (group && group->HasSkin()) {
        group->GetFirstElement()->SetSkinHierarchy(SceneFrame::FindHierarchy(group.get()));
    }
    return group;
}

GroupPtr ReadModel(const sample::Model& model) {
    GroupPtr group = ReadModel(sample::WriteModel(model));
    // A null group, or one without a skin hierarchy, skips the posing and is returned as it was
    // read.
    if (SceneSkinHierarchy* hierarchy = group ? group->GetSkinHierarchy() : nullptr) {
        for (size_t i = 0; i < model.skeleton.size(); ++i) {
            // Entry i of the pose takes bone i of the skeleton, so both must list the bones in the
            // same order. UpdateMatrices follows the loop because it needs the whole pose.
            hierarchy->pose[i].rotation = CQuat::FromMatrix(model.skeleton[i].placement);
            hierarchy->pose[i].translation = model.skeleton[i].placement.position;
        }
        hierarchy->UpdateMatrices();
    }
    return group;
}

TextureStoreScope::TextureStoreScope() {
    CTexDictionaryPool::Init();
}

TextureStoreScope::~TextureStoreScope() {
    CTexDictionaryPool::Shutdown();
    TextureDb_Clear();
}

testing::AssertionResult IsNear(const CVector& actual, const CVector& expected, float tolerance) {
    const CVector error = actual - expected;
    // The limit itself still passes. A NaN in any component makes its comparison false, so it
    // counts as a failure.
    if (std::abs(error.x) <= tolerance && std::abs(error.y) <= tolerance && std::abs(error.z) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

SceneFixture::SceneFixture(const DisplayOptions& options) : DisplayFixture(options) {
    SceneImmediate_Init();
    CSceneLights::Create();
    // The window is half the picture's width per unit of depth: at a depth of 10 the edges lie 10
    // * 0.5 = 5 units to either side, 10 across.
    camera->SetViewWindow({0.5f, 0.5f});
    camera->SetFarClip(2000.0f);
    camera->SetFogDistance(1000.0f);
    LookAt({0.0f, -10.0f, 0.0f}, {});
}

SceneFixture::~SceneFixture() {
    // The list is flushed while the render engine is still up; the camera and the texture store
    // are destroyed only after this body.
    Display::gModelDrawList.Flush(true);
    RenderEngine_Shutdown();
}

void SceneFixture::LookAt(const CVector& eye, const CVector& target) {
    const CVector at = (target - eye).Normalised();
    // For the starting view `at` is (0, 1, 0), which makes `left` (-1, 0, 0) and the up vector (0,
    // 0, 1). With `at` parallel to z the cross product is zero and has no direction to normalise.
    const CVector left = CrossProduct({0.0f, 0.0f, 1.0f}, at).Normalised();
    camera->frame->Transform({left, CrossProduct(at, left), at, eye}, SceneCombine::Replace);
}

int SceneFixture::AddDictionary(const std::string& name, const std::vector<NamedImage>& images) {
    std::vector<sample::TextureName> names;
    for (const NamedImage& image : images) {
        names.push_back({image.first});
        // The dictionary is written from the names alone, so the images have to be in the bundle,
        // in a folder of the dictionary's name, before it is loaded.
        bundle.Write("Textures_PVR/" + name + "/" + image.first + ".pvr",
                     sample::WritePvr(image.second, {.mipMaps = false}));
    }
    const sample::Bytes file = sample::WriteTexDictionary(names);
    const int slot = CTexDictionaryPool::AddSlot(name);
    EXPECT_TRUE(CTexDictionaryPool::LoadFromStream(slot, SceneStream::Open(file).get()));
    CTexDictionaryPool::SetCurrent(slot);
    return slot;
}

GroupPtr SceneFixture::Load(const sample::Model& model) {
    GroupPtr group = ReadModel(model);
    FinishLoading();
    return group;
}

void SceneFixture::BeginFrame() {
    BindBackBuffer();
    camera->Clear(kBackground, SceneClear::All);
    camera->BeginUpdate();
    SetDefaultRenderStates();
    gGameBlendMode = EGameBlendMode::Opaque;

    // With white ambient light and no directional light, the shade of a surface does not depend on
    // the way it faces.
    CSceneLights::SetAmbientWhite();
    CSceneLights::DirectionalOff();
}

void SceneFixture::EndFrame() {
    // The list is drawn only now, so it takes the camera's matrices and fog as they stand at the
    // end of the frame. They must be set before Draw, and Draw must come before EndUpdate.
    Display::SetDrawListView(gSceneViewMatrix.Data());
    Display::SetDrawListProjection(gSceneProjectionMatrix.Data());
    Display::SetDrawListFogColour(ToFloat4(gSceneFogColour));
    Display::SetDrawListFogParameters(ToFloat4(gSceneFogParameters));
    Display::gModelDrawList.Draw();

    camera->EndUpdate();
    camera->Present();
    SceneImmediate_NextFrame();
    NextFrame();
}

void SceneFixture::DrawFrame(SceneElementGroup& group) {
    BeginFrame();
    group.Render();
    EndFrame();
}

// Camera x points left and y up while pixels count right and down, hence the minus. In a picture
// 200 pixels wide, a point 2.5 to the left at depth 10 with window 0.5 gives (0.5 - 0.5 * 2.5 / 5)
// * 200 = 50. The point must lie in front of the camera, since a negative depth mirrors the
// result.
Desktop::Pixel SceneFixture::PixelOf(const CVector& point) const {
    const CVector seen = camera->frame->GetWorldMatrix().ToMatrix().InverseTransformPoint(point);
    const auto toPixel = [&](float offset, float window, int size) {
        return SaturatingCast<int>((0.5f - 0.5f * offset / (seen.z * window)) * static_cast<float>(size));
    };
    return PixelAt(toPixel(seen.x, camera->viewWindow.x, context.Width()),
                   toPixel(seen.y, camera->viewWindow.y, context.Height()));
}

bool SceneFixture::IsCovered(const CVector& point) const {
    // Something drawn in the background's own colour counts as not covering the point.
    return !ColourIs(PixelOf(point), kBackground.red, kBackground.green, kBackground.blue);
}

} // namespace test
