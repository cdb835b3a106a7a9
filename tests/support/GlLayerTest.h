#pragma once

#include "support/DisplayFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

namespace test {

/// The display with the little drawing that tests of its textures, buffers and queues need.
class GlLayerTest : public testing::Test, protected DisplayFixture {
protected:
    static constexpr int kScreenSize = 32;
    static constexpr Desktop::Pixel kBlack = {0, 0, 0, 255};
    static constexpr Desktop::Pixel kRed = {255, 0, 0, 255};
    static constexpr Desktop::Pixel kGreen = {0, 255, 0, 255};
    static constexpr Desktop::Pixel kBlue = {0, 0, 255, 255};

    GlLayerTest();

    /// Starts the library anew, as if the driver lacked these extensions.
    static void RestartWithout(std::initializer_list<GLExtension> extensions);

    /// As NextFrame, but lets the workers catch up first. Returns the pump's count.
    static int PumpFrame();

    /// Draws the texture over the screen and reads the point at these texture coordinates.
    Desktop::Pixel Sample(Display::Texture* texture, float u = 0.5f, float v = 0.5f) const;

    /// Writes four EVertexFormat::PostProcess vertices for an upright stripe, given in clip space.
    static void WriteStripe(void* vertices, float left, float right);
    /// Draws a buffer's first quad in one colour.
    static void DrawFilled(Display::VertexBuffer* vertices, const Desktop::Pixel& colour);
    /// The screen's pixel at this x in clip space, half way up.
    Desktop::Pixel PixelAtX(float x) const;

    void WriteSolidPng(std::string_view path, const Desktop::Pixel& colour, int size = 2) const;
};

} // namespace test
