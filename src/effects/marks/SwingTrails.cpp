// Ribbons behind swung weapons: the newest three cross-pieces of each owner, fading from the newest.
#include "effects/marks/SwingTrails.h"

#include "effects/EffectDrawing.h"
#include "effects/TimeCycle.h"
#include "effects/marks/EffectShader.h"
#include "gameplay/weapons/WeaponType.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/scene/SceneElement.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneImmediate.h"
#include "render/scene/SceneRenderState.h"

#include <algorithm>
#include <array>

namespace {

constexpr size_t kTrails = 4;
enum class Age : uint8_t { Newest = 0, Middle = 1, Oldest = 2 };
constexpr size_t kAges = 3;
// Indexed by Age. Each end of a segment takes its own entry, so the newer segment goes from 32 to
// 21 and the older one from 21 to 10.
constexpr std::array<uint8_t, kAges> kAlphaOfAge = {32, 21, 10};
// Corners 0 and 1 are the newer cross-piece, 2 and 3 the older. The last two triangles repeat the
// first two in reverse order, so the strip shows from both sides while Render culls by facing. The
// order of the vertices in DrawSegment must match.
constexpr std::array<uint16_t, 12> kBothSides = {0, 1, 2, 1, 3, 2, 0, 2, 1, 1, 2, 3};
constexpr uint8_t kWeaponTrailGrey = 200;

struct CSwingTrail {
    OwnerKey owner = 0; ///< 0 marks a free slot.
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    // The same index in both edge arrays makes one cross-piece. Its points count only while
    // `valid` is set at that index; old coordinates stay behind otherwise.
    std::array<CVector, kAges> edgeA{};
    std::array<CVector, kAges> edgeB{};
    std::array<bool, kAges> valid{};
};

std::array<CSwingTrail, kTrails> gTrails;

/// Grip and tip of a held weapon, in the space of its frame.
struct WeaponReach {
    WeaponType weapon;
    CVector tip;
};
constexpr CVector kGrip{0.02f, 0.05f, 0.07f};
constexpr std::array<WeaponReach, 3> kReaches = {{
    {WeaponType::GolfClub, {-0.054f, 0.0325f, 0.796f}},
    {WeaponType::BaseballBat, {0.246f, 0.0325f, 0.796f}},
    {WeaponType::Katana, {0.096f, -0.0175f, 1.096f}},
}};

size_t Index(Age age) {
    return static_cast<size_t>(age);
}

// A ribbon fed just once sits at Newest, moves to Middle on the first call and to Oldest on the
// second; the third call finds nothing left and frees the slot.
void AgePoints(CSwingTrail& trail) {
    // Runs from the oldest place down, so that each entry is passed on before its newer neighbour
    // overwrites it.
    for (size_t older = kAges - 1; older > 0; --older) {
        trail.edgeA[older] = trail.edgeA[older - 1];
        trail.edgeB[older] = trail.edgeB[older - 1];
        trail.valid[older] = trail.valid[older - 1];
    }
    // Newest stays empty until AddPoints fills it again, so a ribbon that is no longer fed loses
    // its segments one after the other.
    trail.valid[Index(Age::Newest)] = false;
    if (!trail.valid[Index(Age::Middle)] && !trail.valid[Index(Age::Oldest)]) {
        trail.owner = 0;
    }
}

void DrawSegment(const CSwingTrail& trail, Age newer, Age older) {
    const auto colour = [&trail](Age age) {
        // The colour is halved here and not where it is stored: a weapon's grey of 200 is drawn as
        // 100.
        return RgbaColour(trail.red / 2, trail.green / 2, trail.blue / 2, kAlphaOfAge[Index(age)]);
    };
    const auto vertex = [](const CVector& point, RgbaColour tint) {
        return SceneVertex3D{0.0f, 0.0f, tint, point.x, point.y, point.z};
    };
    const std::array<SceneVertex3D, 4> vertices = {
        vertex(trail.edgeA[Index(newer)], colour(newer)), vertex(trail.edgeB[Index(newer)], colour(newer)),
        vertex(trail.edgeA[Index(older)], colour(older)), vertex(trail.edgeB[Index(older)], colour(older))};
    // End belongs to a Transform that succeeded; after a failed one the segment is skipped whole.
    if (SceneImmediate3D::Transform(vertices)) {
        SceneImmediate3D::DrawIndexed(ScenePrimitive::TriangleList, kBothSides);
        SceneImmediate3D::End();
    }
}

// A segment needs both of its ends. After a frame without a feed, Newest and Oldest may be valid
// with Middle empty, and then nothing is drawn across the gap.
void RenderTrail(const CSwingTrail& trail) {
    if (trail.valid[Index(Age::Newest)] && trail.valid[Index(Age::Middle)]) {
        DrawSegment(trail, Age::Newest, Age::Middle);
    }
    if (trail.valid[Index(Age::Middle)] && trail.valid[Index(Age::Oldest)]) {
        DrawSegment(trail, Age::Middle, Age::Oldest);
    }
}

void BeginTrailStates() {
    BeginEffectStates({.blend = EffectBlend::Alpha, .depthWrite = false});
    SceneRenderState::Set(SceneState::FogEnable, true);
    // Without a time cycle the fog is still on, with whatever colour was set before.
    if (gTimeCycle != nullptr) {
        RgbaColour fog = gTimeCycle->GetFogColour();
        fog.alpha = 255;
        SceneRenderState::Set(SceneState::FogColour, fog);
    }
    BindEffectTexture(nullptr);
}

} // namespace

void CSwingTrails::Clear() {
    gTrails.fill({});
    CShotTraces::Clear();
}

// Writes the Newest place, so a second call for the same owner before the next Update replaces the
// first. When all four slots are taken, a new owner is ignored until a ribbon has run out.
void CSwingTrails::AddPoints(OwnerKey owner, uint8_t red, uint8_t green, uint8_t blue, const CVector& a,
                             const CVector& b) {
    if (owner == 0) {
        return;
    }
    auto slot =
        std::find_if(gTrails.begin(), gTrails.end(), [owner](const CSwingTrail& t) { return t.owner == owner; });
    if (slot == gTrails.end()) {
        slot = std::find_if(gTrails.begin(), gTrails.end(), [](const CSwingTrail& t) { return t.owner == 0; });
        if (slot == gTrails.end()) {
            return;
        }
        slot->owner = owner;
        slot->valid = {};
    }
    slot->red = red;
    slot->green = green;
    slot->blue = blue;
    slot->edgeA[Index(Age::Newest)] = a;
    slot->edgeB[Index(Age::Newest)] = b;
    slot->valid[Index(Age::Newest)] = true;
}

// Does nothing for a weapon that is not in kReaches or while the hand is empty. The grip is the
// same for all three weapons; only the tip differs.
void CSwingTrails::UpdateForPlayerWeapon(WeaponType weapon) {
    const auto reach = std::find_if(kReaches.begin(), kReaches.end(),
                                    [weapon](const WeaponReach& entry) { return entry.weapon == weapon; });
    CPlayerPed* player = GetCurrentPlayerPed();
    if (reach == kReaches.end() || player == nullptr || player->weapons.handInstance == nullptr) {
        return;
    }
    SceneElement* held = player->weapons.handInstance;
    SceneFrame* frame = held->GetFrame();
    if (frame == nullptr) {
        return;
    }
    const CMatrix placement = frame->GetWorldMatrix().ToMatrix();
    // The key comes from the held model and not from the player, so another model in the hand
    // starts a ribbon of its own while the old one fades.
    AddPoints(OwnerKeyOf(held), kWeaponTrailGrey, kWeaponTrailGrey, kWeaponTrailGrey, placement.TransformPoint(kGrip),
              placement.TransformPoint(reach->tip));
}

void CSwingTrails::Update() {
    for (CSwingTrail& trail : gTrails) {
        if (trail.owner != 0) {
            AgePoints(trail);
        }
    }
    CShotTraces::ExpireTraces();
}

void CSwingTrails::Render() {
    UseWorldEffectShader(false);
    const SceneFacingCull facingOnly; // Each segment holds both windings.
    bool any = false;
    for (const CSwingTrail& trail : gTrails) {
        if (trail.owner == 0) {
            continue;
        }
        // The states are set at the first used slot and put back below only if that happened, so a
        // frame without ribbons leaves them alone.
        if (!any) {
            BeginTrailStates();
            any = true;
        }
        RenderTrail(trail);
    }
    if (any) {
        SceneRenderState::Set(SceneState::DepthWrite, true);
        SceneRenderState::Set(SceneState::BlendEnable, false);
        SceneRenderState::Set(SceneState::FogEnable, false);
    }
}

int CSwingTrails::CountTrails() {
    // Counts taken slots, including those with a single cross-piece, which draw nothing yet.
    return static_cast<int>(
        std::count_if(gTrails.begin(), gTrails.end(), [](const CSwingTrail& t) { return t.owner; }));
}
