#pragma once

#include "base/RgbaColour.h"
#include "base/Vector.h"

#include <gtest/gtest.h>

#include <string_view>

class SceneElement;
class SceneElementGroup;
class SceneFrame;

namespace test {

/// Starts each test with an empty dictionary store and a model store that holds only the built-in models.
class ModelFixture : public testing::Test {
protected:
    ModelFixture();
    ~ModelFixture() override;
};

/// A group with a root frame and nothing else.
SceneElementGroup* NewGroup();
SceneFrame* AddFrame(SceneFrame* parent, std::string_view name, const CVector& position = {});

/// An element on a frame of its own, whose geometry has one material and no triangles.
SceneElement* NewElement(const RgbaColour& colour = {128, 128, 128});
/// The same as a part of the group, on a new frame below `parent`.
SceneElement* AddMesh(SceneElementGroup* group, SceneFrame* parent, std::string_view name,
                      const RgbaColour& colour = {128, 128, 128});

} // namespace test
