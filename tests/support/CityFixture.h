#pragma once

#include "display/DrawListEntries.h"
#include "display/GameBlendMode.h"
#include "effects/TimeCycle.h"
#include "render/world/WorldGeom.h"
#include "render/world/WorldStream.h"
#include "sample/Bundle.h"
#include "sample/Level.h"
#include "support/SceneFixture.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace test {

/// A small city that takes the whole road from ordinary model, definition and placement files, through the builder and
/// the level files, to pixels. Level 1 covers 400 by 400 units about the origin. A suite's name must contain "Thread".
///
/// The dictionary "city" has the textures "red", "green" and "blue", and "fence", whose left half is see-through.
class CityFixture : public testing::Test {
protected:
    // Two neighbouring cells, with centres at (0, 35.1) and (100, 35.1).
    static constexpr WorldCell kWestCell{20, 23};
    static constexpr WorldCell kEastCell{21, 23};
    static constexpr CVector kWest{0.0f, 35.0f, 0.0f};
    static constexpr CVector kEast{100.0f, 35.0f, 0.0f};

    CityFixture();
    ~CityFixture() override;

    /// A cube of 20 units about its origin.
    static sample::Mesh Cube(const std::string& texture);
    /// Its draw distance makes it part of the cells whose centres are within 100 units.
    int Define(const std::string& name, const sample::Mesh& mesh, sample::ObjectDefinition definition = {{}, {30.0f}});
    void Place(int model, const CVector& position, float heading = 0.0f);

    /// Loads what has been described, in build mode, and gathers it.
    void Gather();
    /// Writes the level files and leaves build mode.
    bool Write();
    void Build();
    static CBuilding* FindBuilding(int model);
    static cWorldGeom& Builder() { return cWorldGeom::Instance(); }
    static cWorldStream& Stream() { return cWorldStream::Instance(); }
    /// Makes every resource travel in the chunks.
    static void KeepNothingResident();

    /// Looks north.
    void MoveCamera(const CVector& eye);
    /// Moves there as a scene load does, and draws a frame.
    void JumpTo(const CVector& eye);
    /// Updates the stream, lets the workers finish and draws.
    void Frame();
    void Frames(int count);
    testing::AssertionResult Shows(const CVector& point, RgbaColour colour) const;

    SceneFixture scene{{.width = 128, .height = 128}};
    TestWorld world;
    sample::Bundle bundle{{}};
    sample::Level level{bundle};
    std::map<EGameBlendMode, std::vector<Display::WorldDrawListEntry>> drawn; ///< In the last frame, by pass.

private:
    void DrawFrame();

    std::unique_ptr<CTimeCycle> timeCycle = std::make_unique<CTimeCycle>();
};

constexpr RgbaColour kRed{255, 0, 0};
constexpr RgbaColour kGreen{0, 255, 0};
constexpr RgbaColour kBlue{0, 0, 255};
constexpr RgbaColour kSky = SceneFixture::kBackground;

} // namespace test
