// Placed scenery that turns or travels by itself, and the chains that planes drag.
#include "effects/scenery/WorldMovers.h"

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "effects/EffectDrawing.h"
#include "effects/GameClock.h"
#include "effects/marks/EffectShader.h"
#include "effects/scenery/ScrollingBoards.h"
#include "effects/scenery/WindBlownLitter.h"
#include "effects/sky/CoronaList.h"
#include "effects/sky/DynamicLights.h"
#include "render/scene/SceneImmediate.h"
#include "render/scene/SceneRenderState.h"
#include "streaming/ModelIndices.h"
#include "world/Entity.h"
#include "world/Sector.h"
#include "world/WorldGrid.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

using MoverType = CWorldMovers::MoverType;

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// With eight groups this reaches the indices 0 to 47, so an inactive mover beyond them would not
// be looked at again.
constexpr uint32_t kMoversVisitedPerFrame = 6;
constexpr uint32_t kMoverGroupMask = 7;

struct MoverKind {
    MoverType type;
    // Must be a power of two less one, because TurnAngle uses it as a bit mask on the game time.
    uint32_t periodMask; ///< Game ms of one turn or circuit, less one.
    float drawDistance;  ///< World units, on x and y.
};
// One turn takes 16.384 s for the lighthouse, 2.048 s for the radar and 1.024 s for a fan; the
// blimp's circuit takes about 262 s.
constexpr std::array<MoverKind, 4> kKinds = {{
    {MoverType::Lighthouse, 16383, 1500.0f},
    {MoverType::Radar, 2047, 400.0f},
    {MoverType::Fan, 1023, 100.0f},
    {MoverType::Blimp, 262143, 2000.0f},
}};

// The lighthouse glare.
constexpr OwnerKey kLighthouseCorona = 43;
constexpr float kGlareRange = 600.0f;
constexpr float kGlareFacing = -0.92f; ///< The beam's right axis within about 23 degrees of the camera.
constexpr float kGlarePullBack = 10.0f;
constexpr RgbaColour kGlareColour{128, 128, 100, 255};
constexpr float kGlareSize = 70.0f;
constexpr uint8_t kDayStartHour = 5;
constexpr uint8_t kDayEndHour = 19;

// The blimp's circle.
constexpr float kBlimpRadius = 350.0f;
constexpr CVector kBlimpCentre{-465.0f, 1163.0f, 260.0f};

// The chains.
constexpr float kParkedHeight = -60.0f;
constexpr float kInUseHeight = -50.0f; ///< A chain whose anchor lies lower is out of use.
constexpr float kSinkFloor = -100.0f;
constexpr float kSinkPerStep = 0.05f;
constexpr float kLinkLength = 8.0f;
constexpr float kChainViewRadius = 32.0f;
constexpr float kChainRange = 300.0f;
constexpr float kChainFadeStart = 250.0f;
constexpr float kChainFadePerUnit = 3.2f;
constexpr uint8_t kChainNearAlpha = 80;
constexpr float kRibbonDrop = 4.0f;

// Linked movers are reached through their addresses, and previousNext may point into a neighbour,
// so a mover must not be copied or moved while it is in the active list.
struct CWorldMover {
    CWorldMover* next = nullptr;          ///< In the active list.
    CWorldMover** previousNext = nullptr; ///< The link that points here.
    MoverType type = MoverType::None;
    bool inactive = true;
    WatchedPtr<CEntity> entity; ///< A building or a grid entity of the level.
};

/// Point 0 is the anchor that a plane drags; points 1 to 7 are the links.
struct CTowChain {
    std::array<CVector, CWorldMovers::kChainPoints> points{};
};

struct MoverTable {
    std::array<CWorldMover, CWorldMovers::kMaxMovers> movers{};
    uint16_t count = 0;
    CWorldMover* active = nullptr;
    std::array<CTowChain, CWorldMovers::kChains> chains{};
};

MoverTable gTable;

const MoverKind* KindFor(MoverType type) {
    for (const MoverKind& kind : kKinds) {
        if (kind.type == type) {
            return &kind;
        }
    }
    return nullptr;
}

// Negative model numbers are sorted out before any lookup.
MoverType TypeOfModel(int model) {
    if (model < 0) {
        return MoverType::None;
    }
    if (CModelIndices::Is(model, ModelEntry::LighthouseBeam)) {
        return MoverType::Lighthouse;
    }
    if (CModelIndices::Is(model, ModelEntry::AirportRadar)) {
        return MoverType::Radar;
    }
    if (CModelIndices::IsAnyOf(model, {ModelEntry::MallFans, ModelEntry::HotelFanNight, ModelEntry::HotelFanDay,
                                       ModelEntry::HotelRoomFan})) {
        return MoverType::Fan;
    }
    if (CModelIndices::IsAnyOf(model, {ModelEntry::BlimpNight, ModelEntry::BlimpDay})) {
        return MoverType::Blimp;
    }
    return MoverType::None;
}

// Puts the mover at the front. It must not be in the list already, or its old neighbours would
// keep links to it.
void LinkActive(CWorldMover& mover) {
    mover.next = gTable.active;
    if (gTable.active != nullptr) {
        gTable.active->previousNext = &mover.next;
    }
    // Points at the list head itself, so UnlinkActive can write through previousNext without
    // treating the first mover as a special case.
    mover.previousNext = &gTable.active;
    gTable.active = &mover;
    mover.inactive = false;
}

void UnlinkActive(CWorldMover& mover) {
    *mover.previousNext = mover.next;
    if (mover.next != nullptr) {
        mover.next->previousNext = mover.previousNext;
    }
    // The link onwards is lost here, so code that walks the list while unlinking would have to
    // read it beforehand. UpdateMovers goes by index instead.
    mover.next = nullptr;
    mover.previousNext = nullptr;
    mover.inactive = true;
}

void RegisterMover(CEntity* entity) {
    const MoverType type = TypeOfModel(entity->modelIndex);
    // When the table is full, further scenery is passed over without a message and stays as it was
    // placed.
    if (type == MoverType::None || gTable.count >= CWorldMovers::kMaxMovers) {
        return;
    }
    CWorldMover& mover = gTable.movers[gTable.count++];
    mover = {.type = type, .inactive = false, .entity = entity};
    // Every mover starts in the active list, so the first update places it and then drops it if it
    // is too far away.
    LinkActive(mover);
}

void FindMovers() {
    // The old links are cleared before the search, because LinkActive writes through the head of
    // the list and must not meet a mover from an earlier level.
    gTable.count = 0;
    gTable.active = nullptr;
    for (CWorldMover& mover : gTable.movers) {
        mover = {};
    }
    CWorldGrid::ForEachSector(CWorldGrid::kAllSectors, [](CSector& sector) {
        for (CEntity* entity : sector[SectorList::Buildings]) {
            RegisterMover(entity);
        }
    });
    for (int level = 0; level < CWorldGrid::kNumLevelLists; ++level) {
        for (CEntity* entity : CWorldGrid::GetLevelList(level)) {
            RegisterMover(entity);
        }
    }
}

// The angle comes straight from the game time and is not added up, so a mover that was skipped for
// a while takes up the right angle at once. For a radar at 5,120 ms, 5,120 & 2,047 = 1,024, half a
// turn. Movers of one kind turn in step.
float TurnAngle(const MoverKind& kind) {
    const float period = static_cast<float>(kind.periodMask) + 1.0f;
    return kTwoPi * static_cast<float>(CFrameTimer::gameTime & kind.periodMask) / period;
}

void ShowLighthouseGlare(const CMatrix& beam) {
    // Both limits are included, so the glare is left out from 5:00 to 19:59.
    if (CGameClock::hours >= kDayStartHour && CGameClock::hours <= kDayEndHour) {
        return;
    }
    const CVector& camera = gCamera.GetPosition();
    const CVector toBeam = beam.position - camera;
    if (std::fabs(toBeam.x) >= kGlareRange || std::fabs(toBeam.y) >= kGlareRange) {
        return;
    }
    const CVector u = toBeam.NormalisedOr({1.0f, 0.0f, 0.0f});
    // u runs from the camera to the lamp, so a product close to -1 means that the beam's right
    // axis points back at the camera.
    if (DotProduct(u, beam.right) < kGlareFacing) {
        CCoronaList::RegisterCorona({.owner = kLighthouseCorona,
                                     .colour = kGlareColour,
                                     .position = beam.position - u * kGlarePullBack,
                                     .size = kGlareSize,
                                     .drawDistance = kGlareRange,
                                     .nearBias = 1.5f},
                                    CoronaTexture::Star);
    }
}

void TurnMover(const CWorldMover& mover, const MoverKind& kind) {
    // The entity must exist here; UpdateMover checks that before the call.
    CMatrix& placement = mover.entity.Get()->matrix;
    const float theta = TurnAngle(kind);
    const float s = std::sin(theta);
    const float c = std::cos(theta);
    switch (mover.type) {
    case MoverType::Lighthouse:
        // Forward stays vertical while right and up sweep around it. At angle 0, right is (0, 1,
        // 0) and up is (1, 0, 0).
        placement.right = {-s, c, 0.0f};
        placement.forward = {0.0f, 0.0f, 1.0f};
        placement.up = {c, s, 0.0f};
        ShowLighthouseGlare(placement);
        break;
    case MoverType::Radar:
    case MoverType::Fan:
        placement.right = {c, s, 0.0f};
        placement.forward = {-s, c, 0.0f};
        placement.up = {0.0f, 0.0f, 1.0f};
        break;
    case MoverType::Blimp:
        placement.right = {-c, -s, 0.0f};
        placement.forward = {s, -c, 0.0f};
        placement.up = {0.0f, 0.0f, 1.0f};
        // Only the blimp changes its position as well. At angle 0 it is at (-115, 1163, 260).
        placement.position = kBlimpCentre + CVector(kBlimpRadius * c, kBlimpRadius * s, 0.0f);
        break;
    case MoverType::None:
        break;
    }
}

void UpdateMover(CWorldMover& mover) {
    const MoverKind* kind = KindFor(mover.type);
    // A mover whose entity has gone keeps its place in the table and its list, but is passed over
    // from then on.
    if (kind == nullptr || mover.entity == nullptr) {
        return;
    }
    TurnMover(mover, *kind);
    mover.entity->UpdateRenderFrame();
    // Measured after the turn, because the blimp has just been moved.
    const bool far = DistanceSquared2D(gCamera.GetPosition(), mover.entity->GetPosition()) >=
                     kind->drawDistance * kind->drawDistance;
    if (far && !mover.inactive) {
        UnlinkActive(mover);
    } else if (!far && mover.inactive) {
        LinkActive(mover);
    }
}

void UpdateChains() {
    for (CTowChain& tow : gTable.chains) {
        auto& chain = tow.points;
        CVector& anchor = chain[0];
        // A parked chain at -60 is skipped, and so is one that has sunk to -50 or lower. It stays
        // there until SetChainAnchor lifts it again.
        if (!(anchor.z > kInUseHeight)) {
            continue;
        }
        // The anchor sinks unless it is set anew. From a height of 10 it takes 60 / 0.05 = 1,200
        // time steps to fall out of use.
        anchor.z = std::max(anchor.z - kSinkPerStep * CFrameTimer::timeStep, kSinkFloor);
        // Works outwards from the anchor, so each link follows the new place of the one before it.
        // A link 10 units away is drawn in to 8 along the same line, while a closer one stays put
        // and leaves the chain slack.
        for (int k = 1; k < CWorldMovers::kChainPoints; ++k) {
            const CVector offset = chain[k] - chain[k - 1];
            const float length = offset.Length();
            if (length > kLinkLength) {
                chain[k] = chain[k - 1] + offset * (kLinkLength / length);
                chain[k].w = 1.0f;
            }
        }
    }
}

void UpdateMovers() {
    // Looks at six movers a frame in turn, so an inactive one is checked every eighth frame: a
    // counter of 3 takes 18 to 23. One that comes into range here is updated again by the loop
    // below, with the same angle.
    const uint32_t first = (CFrameTimer::frameCounter & kMoverGroupMask) * kMoversVisitedPerFrame;
    for (uint32_t index = first; index < first + kMoversVisitedPerFrame && index < gTable.count; ++index) {
        if (gTable.movers[index].inactive) {
            UpdateMover(gTable.movers[index]);
        }
    }
    for (uint16_t index = 0; index < gTable.count; ++index) {
        if (!gTable.movers[index].inactive) {
            UpdateMover(gTable.movers[index]);
        }
    }
}

void UpdateBoards() {
    for (int board = 0; board < CScrollingBoards::kBoards; ++board) {
        // Visible boards are updated on every frame, the others on one in eight, staggered by
        // their number.
        if (CScrollingBoards::IsVisible(board) || ((CFrameTimer::frameCounter + board) & 7) == 0) {
            CScrollingBoards::UpdateBoard(board);
        }
    }
}

} // namespace

void CWorldMovers::Init() {
    gTable.active = nullptr;
    CPlaneTrails::Clear();
    InitChains();
    CDynamicLights::ResetGroundCache();
    FindMovers();
    CScrollingBoards::Init();
}

void CWorldMovers::InitChains() {
    for (CTowChain& chain : gTable.chains) {
        // The points lie one unit apart below kInUseHeight, so the chain is neither moved nor
        // drawn until an anchor is set.
        for (int k = 0; k < kChainPoints; ++k) {
            chain.points[k] = {static_cast<float>(k), 0.0f, kParkedHeight, 1.0f};
        }
    }
}

void CWorldMovers::Update() {
    UpdateChains();
    UpdateAircraft();
    UpdateMovers();
    UpdateBoards();
}

void CWorldMovers::SetChainAnchor(const CVector& position, int chain) {
    if (chain < 0 || chain >= kChains) {
        return;
    }
    // Only the anchor moves here; the links catch up in the next UpdateChains. To keep a chain in
    // the air this has to be called again and again.
    gTable.chains[chain].points[0] = position;
}

void CWorldMovers::RenderChain(int chain) {
    if (chain < 0 || chain >= kChains) {
        return;
    }
    const auto& points = gTable.chains[chain].points;
    const float distance = Distance(gCamera.GetPosition(), points[0]);
    // The view test is centred on point 4, which is at most four links, 32 units, from the anchor
    // once the links have been drawn in.
    if (!(points[0].z > kInUseHeight) || !gCamera.SphereInView(points[4], kChainViewRadius) ||
        !(distance < kChainRange)) {
        return;
    }
    // The fade joins the near alpha without a jump: at 250 units, 50 * 3.2 = 160, halved to 80. At
    // 275 units it is 40.
    const uint8_t alpha =
        distance < kChainFadeStart
            ? kChainNearAlpha
            : static_cast<uint8_t>(static_cast<int>((kChainRange - distance) * kChainFadePerUnit) >> 1);
    // The ribbon starts at point 2, so the stretch from the anchor to there is not drawn. Point 2
    // appears twice, which gives the first quad no area.
    constexpr std::array<int, 7> kPairPoints = {2, 2, 3, 4, 5, 6, 7};
    constexpr std::array<float, 7> kPairU = {0.0f, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    const RgbaColour colour(127, 127, 127, alpha);
    std::array<SceneVertex3D, 14> vertices{};
    for (size_t pair = 0; pair < kPairPoints.size(); ++pair) {
        const CVector& top = points[kPairPoints[pair]];
        vertices[2 * pair] = {kPairU[pair], 0.0f, colour, top.x, top.y, top.z};
        vertices[2 * pair + 1] = {kPairU[pair], 1.0f, colour, top.x, top.y, top.z - kRibbonDrop};
    }
    std::array<uint16_t, 36> indices{};
    // Six quads join the seven pairs, and neighbours share a pair: quad 1 uses vertices 2, 3, 5
    // and 2, 5, 4.
    for (uint16_t j = 0; j < 6; ++j) {
        const auto b = static_cast<uint16_t>(2 * j);
        const std::array<uint16_t, 6> quad = {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 3),
                                              b, static_cast<uint16_t>(b + 3), static_cast<uint16_t>(b + 2)};
        std::copy(quad.begin(), quad.end(), indices.begin() + 6 * j);
    }
    BeginEffectStates({.blend = EffectBlend::Alpha, .depthWrite = false});
    SceneRenderState::Set(SceneState::FogEnable, true);
    BindEffectTexture(CWindBlownLitter::GetTexture(CWindBlownLitter::kChainTexture));
    if (SceneImmediate3D::Transform(vertices)) {
        SceneImmediate3D::DrawIndexed(ScenePrimitive::TriangleList, indices);
        SceneImmediate3D::End();
    }
    // Puts depth writing, blending and fog back for whatever is drawn next, even when Transform
    // failed.
    SceneRenderState::Set(SceneState::DepthWrite, true);
    SceneRenderState::Set(SceneState::BlendEnable, false);
    SceneRenderState::Set(SceneState::FogEnable, false);
}

int CWorldMovers::CountMovers() {
    return gTable.count;
}

int CWorldMovers::CountActive() {
    int count = 0;
    for (const CWorldMover* mover = gTable.active; mover != nullptr; mover = mover->next) {
        ++count;
    }
    return count;
}

CWorldMovers::MoverType CWorldMovers::TypeOf(const CEntity& entity) {
    return TypeOfModel(entity.modelIndex);
}

CVector CWorldMovers::ChainPoint(int chain, int point) {
    if (chain < 0 || chain >= kChains || point < 0 || point >= kChainPoints) {
        return {};
    }
    return gTable.chains[chain].points[point];
}
