// The water is drawn as square patches that shrink towards the camera, where they become a mesh of waves.
#include "base/Convert.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "base/Rect2D.h"
#include "control/camera/Camera.h"
#include "display/Display.h"
#include "display/RenderState.h"
#include "display/Shader.h"
#include "effects/EffectDrawing.h"
#include "effects/GameClock.h"
#include "effects/TimeCycle.h"
#include "effects/particles/ParticlePool.h"
#include "effects/water/Wakes.h"
#include "effects/water/WaterSurface.h"
#include "effects/water/Waves.h"
#include "host/LevelState.h"
#include "render/renderer/AttributeZones.h"
#include "render/renderer/DynamicGridMesh.h"
#include "render/renderer/OccluderSet.h"
#include "render/scene/SceneCamera.h"
#include "render/scene/SceneTexture.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr float kBlockSize = 128.0f; ///< Two coarse cells.
constexpr int kBlocksPerSide = 32;
constexpr float kSeaTileSize = 256.0f;
// Sixteen steps plus a closing row that repeats the first, so neighbouring patches meet without a
// seam.
constexpr int kWaveVertices = 17; ///< Along each side of a wave patch.
constexpr float kWaveDrawDistance = 120.0f;
constexpr float kHighWater = 60.0f; ///< Reservoirs from this level up are drawn by the near pass alone.
// Taken off in Patch::Queue, so levels passed around elsewhere are the map's own.
constexpr float kSurfaceDrop = 0.6f;

/// A mesh of one square, which is drawn many times a frame.
struct Patch {
    // The capacity is for queued instances. The reach bounds the mesh above and below its level,
    // so it has to cover the tallest wave the mesh can take.
    Patch(int vertices, float side, uint32_t capacity, float reach)
        : mesh(vertices, vertices, capacity, vertices > 2), size(side) {
        mesh.SetBounds({0.0f, 0.0f, -reach}, {side, side, reach});
    }

    // Adds one copy with its lowest corner at the given place. Nothing appears until the mesh is
    // drawn, so queueing must come before Draw in the same pass.
    void Queue(CVector2D corner, float level) {
        mesh.QueueInstance(CMatrix::Translation(CVector(corner, level - kSurfaceDrop) + gRenderOffset));
    }

    cDynamicGridMesh mesh;
    float size = 0.0f;
};

// Everything the water needs for drawing, held by one pointer. A null pointer means that drawing
// was never set up or has been released, and the public functions test for that.
struct WaterDrawing {
    Patch waves{kWaveVertices, WaterMap::kFineCellSize, 100, 10.0f};
    Patch fine{2, WaterMap::kFineCellSize, 200, 1.2f};
    Patch coarse{2, WaterMap::kCoarseCellSize, 250, 1.2f};
    Patch block{2, kBlockSize, 200, 1.2f};
    Patch sea{2, kSeaTileSize, 100, 1.2f};
    EffectTexture surfaceTexture;
    EffectTexture reflectionTexture;
    EffectTexture wakeTexture;
    Display::Shader wakeShader;

    CVector2D surfaceScroll; ///< 0 to 1, like the next.
    CVector2D wakeScroll;
    bool wavesBuilt = false; ///< In this frame.
    // Runs from 0 to 75. Render takes 1 off and the first near patch of a frame adds 2, so it
    // climbs by one a frame near waves and falls by one a frame away from them.
    int32_t waterSeen = 0;

    // Birds come once the camera has rested by the water.
    CVector restingPlace;
    uint32_t restingSince = 0;
    uint32_t lastBirdTime = 0;
};

std::unique_ptr<WaterDrawing> gWater;

/// A square of one of the grids.
struct Cell {
    int x = 0;
    int y = 0;
    float size = 0.0f;

    CVector2D Corner() const { return {x * size - WaterMap::kHalfExtent, y * size - WaterMap::kHalfExtent}; }
    CVector2D Centre() const { return Corner() + CVector2D(size, size) / 2.0f; }
    float DistanceFromCamera() const { return Distance(Centre(), gCamera.GetPosition().XY()); }
    // The radius is the square's whole diagonal, twice what is needed to reach the corners, so the
    // test leans towards drawing.
    bool IsInView(float level) const { return gCamera.SphereInView({Centre(), level}, size * 1.42f); }

    // Doubling the indices steps down one grid: block (3, 5) of 128 units becomes (6, 10), (7,
    // 10), (6, 11) and (7, 11) of 64. The same step leads from coarse cells to fine ones.
    std::array<Cell, 4> Quarters() const {
        const float half = size / 2.0f;
        return {
            {{2 * x, 2 * y, half}, {2 * x + 1, 2 * y, half}, {2 * x, 2 * y + 1, half}, {2 * x + 1, 2 * y + 1, half}}};
    }
};

// Must hold before the passes walk the blocks, because the helpers below use the map without
// testing it.
bool IsDrawn() {
    return gWater && CWaterSurface::GetMap() && Game_AreaHasWater();
}

float ViewDistance() {
    // Grows with the camera's height, from 1200 units at height 15 or below to 2000 at 60 or
    // above.
    return std::clamp(1200.0f + (gCamera.GetPosition().z - 15.0f) * 17.777779f, 1200.0f, 2000.0f);
}

/// The shaders double it.
RgbaColour HalvedWaterColour() {
    // The cast limits the value before it is halved, so 300 and 255 both give 127.
    const auto half = [](float value) { return static_cast<uint8_t>(SaturatingCast<uint8_t>(value) / 2); };
    const CVector& colour = gTimeCycle->waterColour;
    return {half(colour.x), half(colour.y), half(colour.z), half(255.0f)};
}

/// That of its last coarse cell with water; null for a dry block.
const float* BlockLevel(const Cell& block) {
    // One level stands for the whole block, both in the far pass and when the near pass decides
    // whether to visit it. The near pass then reads the level of each cell.
    const float* level = nullptr;
    for (const Cell& cell : block.Quarters()) {
        if (const float* cellLevel = CWaterSurface::GetMap()->CoarseLevel(cell.x, cell.y)) {
            level = cellLevel;
        }
    }
    return level;
}

/// Calls `visit(block, level, distance)` for the blocks of the area that have water within the view distance.
template <typename Visit>
void ForEachWetBlock(const CRect2D& area, Visit visit) {
    const auto blockOf = [](float coordinate) {
        // An area reaching past the map is cut to the edge blocks, so the indices stay valid; the
        // distance test below discards blocks that are too far away.
        return std::clamp(SaturatingCast<int>((coordinate + WaterMap::kHalfExtent) / kBlockSize), 0,
                          kBlocksPerSide - 1);
    };
    for (int x = blockOf(area.left); x <= blockOf(area.right); ++x) {
        for (int y = blockOf(area.top); y <= blockOf(area.bottom); ++y) {
            const Cell block{x, y, kBlockSize};
            const float* level = BlockLevel(block);
            if (level && block.DistanceFromCamera() < ViewDistance()) {
                visit(block, *level, block.DistanceFromCamera());
            }
        }
    }
}

CRect2D ViewSquare() {
    const CVector& camera = gCamera.GetPosition();
    return CRect2D(camera.x, camera.y, camera.x, camera.y).Grown(ViewDistance());
}

/// Without the half behind the camera, unless that looks down.
CRect2D ViewSquareAhead() {
    // The cut follows the axis the camera faces most. Looking mainly along positive x, the area
    // starts at the camera's x, and the block the camera stands over is still included.
    const CVector& forward = gCamera.m_matrix.forward;
    CRect2D area = ViewSquare();
    if (forward.z <= -0.8f) {
        return area;
    }
    if (std::abs(forward.x) > std::abs(forward.y)) {
        (forward.x > 0.0f ? area.left : area.right) = gCamera.GetPosition().x;
    } else {
        (forward.y > 0.0f ? area.top : area.bottom) = gCamera.GetPosition().y;
    }
    return area;
}

void ScrollTextures() {
    // Restarts at 0 instead of keeping the remainder, a jump of less than one step.
    const auto wrapped = [](float value) { return value >= 1.0f ? 0.0f : value; };
    const float speed = 0.0006f + 0.0005f * CWeatherCycle::windClipped;
    CVector2D& surface = gWater->surfaceScroll;
    CVector2D& wake = gWater->wakeScroll;
    surface = {wrapped(surface.x + speed), wrapped(surface.y + speed)};
    // The sway of 0.0003 is smaller than the slowest speed of 0.0006, so the wake texture wavers
    // but never runs backwards.
    wake.x -= 0.0003f * std::sin(WaveTimePhase()) + speed;
    wake.y += 0.0003f * std::cos(static_cast<float>(CFrameTimer::gameTime % kWavePeriodMs) * 0.0010737549f) + speed;
    wake = {wake.x > 0.0f ? wake.x : 1.0f, wrapped(wake.y)};
}

/// The texture repeats with every fine cell.
void DrawFlat(Patch& patch) {
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const CVector2D corner = CVector2D(static_cast<float>(row), static_cast<float>(column)) * patch.size;
            patch.mesh.SetCursor(row, column);
            patch.mesh.SetPosition({corner, 0.0f});
            // Dividing by the fine cell gives patches of different sizes the same texture scale: a
            // block is four fine cells wide and spans four repeats.
            patch.mesh.SetTexCoord(gWater->surfaceScroll + corner / WaterMap::kFineCellSize);
        }
    }
    patch.mesh.SetColour(HalvedWaterColour());
    BindEffectTexture(gWater->surfaceTexture.Get());
    patch.mesh.Draw();
}

void QueueBlockPatch(const Cell& block, float level) {
    gWater->block.Queue(block.Corner(), level);
}

/// At sea level, which the map's levels leave out.
void QueueSeaTile(const Cell& tile) {
    gWater->sea.Queue(tile.Corner(), 0.0f);
}

// Surrounds the map with five rings of tiles. The map itself is 16 by 16 tiles, the same 4096
// units as 32 blocks, and is skipped because its water comes from the level grids.
void QueueOpenSea() {
    constexpr int kMapTiles = 16;
    constexpr int kRingTiles = 5;
    for (int x = -kRingTiles; x < kMapTiles + kRingTiles; ++x) {
        for (int y = -kRingTiles; y < kMapTiles + kRingTiles; ++y) {
            const Cell tile{x, y, kSeaTileSize};
            const bool onMap = x >= 0 && x < kMapTiles && y >= 0 && y < kMapTiles;
            if (!onMap && tile.DistanceFromCamera() < ViewDistance()) {
                QueueSeaTile(tile);
            }
        }
    }
}

void AddShoreParticle() {
    constexpr uint32_t kRestMs = 5000;
    constexpr uint32_t kBirdIntervalMs = 1000;
    // Returning here leaves the resting time untouched, so time spent under a roof still counts as
    // rest if the camera has not moved.
    if (CAttributeZones::IsPlayerSheltered() || CAttributeZones::IsCameraSheltered() ||
        !IsClearWeather(CWeatherCycle::newType) || !CGameClock::HourInRange(7, 20)) {
        return;
    }
    const uint32_t now = CFrameTimer::gameTime;
    const CVector moved = gCamera.GetPosition() - gWater->restingPlace;
    // Measured from the stored resting place and not from the last frame, so slow drift adds up
    // until it restarts the wait.
    if (std::abs(moved.x) + std::abs(moved.y) + std::abs(moved.z) > 1.5f) {
        gWater->restingPlace = gCamera.GetPosition();
        gWater->restingSince = now;
    } else if (now - gWater->restingSince > kRestMs && now - gWater->lastBirdTime > kBirdIntervalMs) {
        gWater->lastBirdTime = now;
        CVector place = PickDistantPlace();
        place.z += Random_Between(10.0f, 30.0f);
        CParticlePool::AddParticle(eParticleType::SeaBird, place,
                                   {Random_Between(-1.0f, 1.0f), Random_Between(-1.0f, 1.0f), 0.0f});
    }
}

/// The swell, crossed by a ripple a quarter as high. The slopes are exaggerated along the line of sight.
void BuildWaveMesh() {
    constexpr int kSteps = kWaveVertices - 1;
    // Sixteen steps of pi / 8 make one full turn, so the waves on one edge of a patch match those
    // on the opposite edge.
    constexpr float kRadiansPerStep = kPi / 8.0f;
    const CVector& view = gCamera.m_matrix.forward;
    // Looking along the swell's diagonal raises the first factor from 2 to about 4.8. This changes
    // the normals and so the lighting, not the height of the mesh.
    const float swellSteepness = (2.0f + 2.0f * std::abs(view.x + view.y)) * 0.3926875f * WaveHeight();
    const float rippleSteepness = (1.0f + std::abs(view.y - view.x)) * 0.785375f * WaveHeight() / 2.0f;

    cDynamicGridMesh& mesh = gWater->waves.mesh;
    for (int i = 0; i < kWaveVertices; ++i) {
        for (int j = 0; j < kWaveVertices; ++j) {
            // The remainder gives the last row exactly the phase of row 0, where a full turn
            // computed in floats could differ slightly and open a crack.
            const float swellPhase = kRadiansPerStep * static_cast<float>(i % kSteps + j % kSteps) + WaveTimePhase();
            const float ripplePhase = kRadiansPerStep * static_cast<float>(j % kSteps - i % kSteps) + WaveTimePhase();
            const float swellSlope = swellSteepness * std::cos(swellPhase);
            const float rippleSlope = rippleSteepness * std::cos(ripplePhase);
            // The swell rises along both axes, so its slope is subtracted from both components.
            // The ripple's phase falls with i and rises with j, which gives its slope opposite
            // signs.
            const CVector normal = CVector(rippleSlope - swellSlope, -rippleSlope - swellSlope, 1.0f).Normalised();
            const CVector2D share = CVector2D(static_cast<float>(i), static_cast<float>(j)) / kSteps;

            mesh.SetCursor(i, j);
            mesh.SetPosition({share * WaterMap::kFineCellSize,
                              WaveHeight() * (std::sin(swellPhase) + std::sin(ripplePhase) / 4.0f)});
            mesh.SetNormal((normal + CVector(0.2f, 0.2f, 0.0f)).Normalised());
            // One repeat per patch, the same scale as the flat water, with a small constant shift.
            mesh.SetTexCoord(gWater->surfaceScroll + share + CVector2D(0.0125f, 0.0125f));
        }
    }
    mesh.SetColour(HalvedWaterColour());
}

void QueueNearPatch(const Cell& cell, float level) {
    constexpr int32_t kMostSeen = 75;
    // The mesh is shared by the frame's wave patches, so it is built once, at the first near cell.
    // Render clears the flag and so has to run before RenderNear.
    if (!gWater->wavesBuilt) {
        gWater->wavesBuilt = true;
        gWater->waterSeen = std::min(gWater->waterSeen + 2, kMostSeen);
        BuildWaveMesh();
    }
    // This drops just the patch. The build above has already happened, so near water behind an
    // occluder still counts as seen.
    if (!COccluderSet::IsBoxOccluded({cell.Centre(), level + 2.0f}, {cell.size, cell.size, 4.0f})) {
        gWater->waves.Queue(cell.Corner(), level);
    }
}

void QueueCoarsePatch(const Cell& cell, float level) {
    gWater->coarse.Queue(cell.Corner(), level);
}

void QueueCellPatch(const Cell& cell, float level) {
    gWater->fine.Queue(cell.Corner(), level);
}

void QueueCoarseCell(const Cell& cell, float level) {
    constexpr float kNearestCoarsePatch = 166.0f;
    // Fine centres lie about 23 units from the centre of their coarse cell, so from 166 units away
    // none can be within the 120 of the waves. High water skips this shortcut and is split into
    // fine cells at any distance.
    if (cell.DistanceFromCamera() >= kNearestCoarsePatch && level < kHighWater) {
        QueueCoarsePatch(cell, level);
        return;
    }
    for (const Cell& fineCell : cell.Quarters()) {
        const float* fineLevel = CWaterSurface::GetMap()->FineLevel(fineCell.x, fineCell.y);
        // Fine cells within reach become waves and the rest flat squares. A cell without a level
        // is dry and adds nothing.
        if (fineLevel && fineCell.DistanceFromCamera() < kWaveDrawDistance) {
            QueueNearPatch(fineCell, *fineLevel);
        } else if (fineLevel) {
            QueueCellPatch(fineCell, *fineLevel);
        }
    }
}

/// Beyond 500 units only high water is drawn here, and none beyond about 707.
bool IsNearBlockDrawn(float level, float distance) {
    constexpr float kNearBlockReach = 500.0f;
    constexpr float kHighWaterReachSquared = 500000.0f;
    // High water gets the longer reach because Render leaves it out of the far pass.
    return distance < kNearBlockReach || (level >= kHighWater && Square(distance) <= kHighWaterReachSquared);
}

void QueueNearBlock(const Cell& block, float level, float distance) {
    // The distance comes first as the cheaper test. Low water between 372 and 500 units is queued
    // in both passes, so the change from far to near patches overlaps.
    if (!IsNearBlockDrawn(level, distance) || !block.IsInView(level)) {
        return;
    }
    for (const Cell& cell : block.Quarters()) {
        const float* cellLevel = CWaterSurface::GetMap()->CoarseLevel(cell.x, cell.y);
        if (cellLevel && cell.IsInView(*cellLevel)) {
            QueueCoarseCell(cell, *cellLevel);
        }
    }
}

} // namespace

void CWaterSurface::LoadTextures() {
    // Without a display no drawing state is created here, and the functions that use it return
    // early.
    if (!Display::IsInitialised()) {
        return;
    }
    // Has to come first, since the textures and the shader live in the state it creates.
    CreateMeshes();
    gWater->surfaceTexture.Find("waterclear256");
    gWater->reflectionTexture.Find("waterreflection2");
    gWater->wakeTexture.Find("waterwake");
    gWater->wakeShader.BuildOnce("Water", "WaterVs", "WaterPs", "#define _TEX\n");
}

/// The patches come with the drawing state, once; a later level keeps them.
void CWaterSurface::CreateMeshes() {
    if (!gWater) {
        gWater = std::make_unique<WaterDrawing>();
        gWater->waves.mesh.distanceParam = kWaveDrawDistance;
    }
}

// Textures are released before the state that holds them is destroyed. Calling this again does
// nothing, and LoadTextures can build the state anew.
void CWaterSurface::ReleaseDrawing() {
    if (gWater) {
        gWater->surfaceTexture.Release();
        gWater->reflectionTexture.Release();
        gWater->wakeTexture.Release();
        gWater.reset();
    }
}

int32_t CWaterSurface::GetWaterSeenAmount() {
    return gWater ? gWater->waterSeen : 0;
}

bool CWaterSurface::AreWavesNear() {
    // Answers for the last near pass until Render clears the flag at the start of the next frame's
    // water.
    return gWater && gWater->wavesBuilt;
}

// The far pass: block patches for distant low water, then the open sea. It also does the
// bookkeeping for the frame, so it should run before RenderNear.
void CWaterSurface::Render() {
    constexpr float kNearestBlockPatch = 372.0f;
    if (!gWater) {
        return;
    }
    if (!CFrameTimer::IsPaused()) {
        ScrollTextures();
    }
    // Counted down before the test below, so the amount also fades in areas where no water is
    // drawn.
    gWater->waterSeen = std::max(gWater->waterSeen - 1, 0);
    gWater->wavesBuilt = false;
    if (!IsDrawn()) {
        return;
    }

    bool waterNear = false;
    ForEachWetBlock(ViewSquare(), [&waterNear](const Cell& block, float level, float distance) {
        // Set for any wet block within the view distance, including those left to the near pass.
        // The shore birds depend on it.
        waterNear = true;
        if (distance >= kNearestBlockPatch && level < kHighWater) {
            QueueBlockPatch(block, level);
        }
    });
    QueueOpenSea();
    DrawFlat(gWater->block);
    DrawFlat(gWater->sea);
    Display::SetPolygonOffset(0.0f);
    EndEffectStates();

    if (waterNear) {
        AddShoreParticle();
    }
}

// The near pass: flat cells first, then waves, then the wakes on top of the water. It relies on
// Render having reset the wave flag earlier in the frame.
void CWaterSurface::RenderNear() {
    if (!IsDrawn()) {
        return;
    }
    ForEachWetBlock(ViewSquareAhead(), QueueNearBlock);
    DrawFlat(gWater->fine);
    DrawFlat(gWater->coarse);
    // The wave mesh has valid contents for this frame only if a near cell triggered the build.
    if (gWater->wavesBuilt) {
        const SceneTexture* reflection = gWater->reflectionTexture.Get();
        // A missing reflection texture clears the second slot, so no texture from earlier drawing
        // is left in it.
        Display::SetTexture(1, reflection ? reflection->displayTexture : nullptr);
        gWater->waves.mesh.Draw();
    }
    RenderWakes(gWater->wakeShader, gWater->wakeTexture.Get(), gWater->wakeScroll);
}
