#pragma once

#include "render/scene/SceneCamera.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneOwner.h"
#include "sample/writers/ModelWriter.h"
#include "support/DisplayFixture.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace test {

using GroupPtr = SceneOwner<SceneElementGroup>;

/// Reads the first model of a file's bytes; null when that fails. Needs no display: without one, the model gets no
/// images and no GL buffers. A skinned model is given its hierarchy, in the bind pose when the skeleton is known.
GroupPtr ReadModel(std::span<const uint8_t> bytes);
GroupPtr ReadModel(const sample::Model& model);

/// An empty texture dictionary store and texture database for the length of a test.
class TextureStoreScope {
public:
    TextureStoreScope();
    TextureStoreScope(const TextureStoreScope&) = delete;
    TextureStoreScope& operator=(const TextureStoreScope&) = delete;
    ~TextureStoreScope();
};

/// For EXPECT_TRUE: x, y and z each lie within `tolerance` of the expected ones.
testing::AssertionResult IsNear(const CVector& actual, const CVector& expected, float tolerance = 1.0e-4f);

/// The scene interface on a real display, with an empty dictionary store, white ambient light, no fog, and a camera at
/// (0, -10, 0) that looks north. At y = 0 the picture spans 10 units each way. Models must go before the fixture does.
class SceneFixture : public DisplayFixture {
public:
    using NamedImage = std::pair<std::string, sample::Image>;

    /// What BeginFrame clears to.
    static constexpr RgbaColour kBackground{0, 0, 64};

    explicit SceneFixture(const DisplayOptions& options = {});
    ~SceneFixture();

    /// Keeps +z up, so the camera must not look straight up or down.
    void LookAt(const CVector& eye, const CVector& target);

    /// Writes the images as PVR files, loads a dictionary of them into a new slot and makes that current.
    int AddDictionary(const std::string& name, const std::vector<NamedImage>& images);
    /// ReadModel, and waits until its meshes and images can be drawn.
    GroupPtr Load(const sample::Model& model);

    /// Clears the picture and readies the camera and the default render states.
    void BeginFrame();
    /// Draws the model draw list and ends the frame.
    void EndFrame();
    /// A whole frame with one model in it.
    void DrawFrame(SceneElementGroup& group);

    /// The pixel on which the camera sees a point of the world.
    Desktop::Pixel PixelOf(const CVector& point) const;
    bool IsCovered(const CVector& point) const;

    SceneOwner<SceneCamera> camera{SceneCamera::CreateWithFrame()};

private:
    TextureStoreScope textureStore;
};

} // namespace test
