/*
 * Decides whether a blow breaks an object and plays out the result. `ApplyCollisionDamage` tests
 * the scaled impulse, then chooses by damage effect: mark the object as damaged, hide it, scatter
 * debris from a table row, or replace a traffic light with loose pieces. A broken object is hidden
 * rather than deleted, and since hiding clears its collidable flag, later calls return at the
 * first test. The debris particles share one image counter, and the loose pieces are temporary
 * objects with a removal time.
 */
#include "audio/PositionalSound.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "effects/particles/ParticlePool.h"
#include "streaming/ModelIndices.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <array>

namespace {

using Sound = ePositionalSoundId;

/// An object breaks when its multiplier times the impulse is more than this.
constexpr float kBreakingDamage = 150.0f;

enum class DebrisStyle : uint8_t {
    Plain,
    Shaded,  ///< Each piece has a random blend of the two colours, where the others alternate.
    Litter,  ///< Some paper flies with it.
    Foliage, ///< Falls from the whole height, with some leaves.
};

/// Red, green and blue on the scale of the bytes, not yet cut to whole numbers: a blend between two of them is
/// worked out before it is cut.
using ColourLevels = CVector;

struct Debris {
    DamageEffect effect = DamageEffect::None;
    DebrisStyle style = DebrisStyle::Plain;
    int count = 0;
    std::array<ColourLevels, 2> colours;
    Sound sound = Sound::None;
};

constexpr std::array<ColourLevels, 2> Solid(ColourLevels colour) {
    return {colour, colour};
}

constexpr std::array<ColourLevels, 2> Both(ColourLevels first, ColourLevels second) {
    return {first, second};
}

constexpr auto kRedAndWhite = Both({200, 0, 0}, {200, 200, 200});

// Looked up by effect, so the order of the rows is free. The effects that `ApplyCollisionDamage`
// handles in cases of their own have no row here.
constexpr std::array<Debris, 15> kDebris = {{
    {DamageEffect::BrownDebris, DebrisStyle::Shaded, 25, Both({0.96f, 0.48f, 0}, {96, 48, 0}), Sound::BoxBreak},
    {DamageEffect::YellowDebris, DebrisStyle::Plain, 25, Solid({255, 252, 0}), Sound::BoxBreak},
    {DamageEffect::GreyDebris, DebrisStyle::Shaded, 45, Both({64, 64, 64}, {128, 128, 128}), Sound::WoodBreak},
    {DamageEffect::SmallStripedDebris, DebrisStyle::Plain, 10, kRedAndWhite, Sound::TyreBounce},
    {DamageEffect::LargeStripedDebris, DebrisStyle::Plain, 32, kRedAndWhite, Sound::MetalBreak},
    {DamageEffect::OrangeLitter, DebrisStyle::Litter, 16, Solid({192, 62, 12}), Sound::MetalBreak},
    {DamageEffect::RustLitter, DebrisStyle::Litter, 16, Solid({163, 54, 33}), Sound::MetalBreak},
    {DamageEffect::GreenLitter, DebrisStyle::Litter, 16, Solid({18, 49, 36}), Sound::MetalBreak},
    {DamageEffect::BlueAndWhiteLitter, DebrisStyle::Litter, 16, Both({192, 200, 190}, {16, 87, 133}),
     Sound::MetalBreak},
    {DamageEffect::GoldLitter, DebrisStyle::Litter, 16, Solid({208, 148, 27}), Sound::MetalBreak},
    {DamageEffect::BlackDebris, DebrisStyle::Plain, 16, Solid({0, 0, 0}), Sound::BoxBreak},
    {DamageEffect::Foliage, DebrisStyle::Foliage, 32, Both({57, 77, 41}, {148, 125, 115}), Sound::BoxBreak},
    {DamageEffect::Burst, DebrisStyle::Plain, 10, kRedAndWhite, Sound::BallBounce},
    {DamageEffect::StoneDebris, DebrisStyle::Plain, 16, Both({143, 138, 140}, {115, 117, 123}), Sound::MetalBreak},
    {DamageEffect::GreenAndWhiteDebris, DebrisStyle::Plain, 16, Both({82, 146, 74}, {206, 207, 206}), Sound::None},
}};

/// The speeds with which debris leaves.
struct Throw {
    float spread = 0.0f; ///< Either way, in x and y.
    float minRise = 0.0f;
    float maxRise = 0.0f;
};

constexpr Throw kDebrisThrow = {0.35f, 0.1f, 0.25f};
constexpr Throw kFoliageThrow = {0.25f, 0.05f, 0.15f};
constexpr float kRisePerImpulse = 0.0002f;

constexpr float kMinDebrisSize = 0.02f;
constexpr float kMaxDebrisSize = 0.2f;
constexpr int kMaxDebrisSpin = 40;
constexpr int kNumDebrisImages = 4;

constexpr int kDebrisPerLitter = 7;
constexpr float kPaperSize = 0.1f;
constexpr float kLeafSize = 0.3f;
constexpr std::array<RgbaColour, kNumDebrisImages> kPaperColours = {
    {{160, 96, 96}, {96, 160, 96}, {96, 96, 160}, {160, 160, 160}}};

constexpr int kNumPoleSplinters = 50;
/// The splinters run along this much of the diagonal of the pole's box.
constexpr float kSplinterLineScale = 0.85f;
constexpr auto kSplinterColours = Both({120, 120, 200}, {240, 240, 200});

struct TrafficLightPiece {
    ModelEntry model = ModelEntry::TrafficLightPost;
    CVector place; ///< In the model space of the whole light.
};

constexpr std::array<TrafficLightPiece, 4> kTrafficLightPieces = {{
    {ModelEntry::TrafficLightPost, {2.957f, 0.285f, 0.341f}},
    {ModelEntry::TrafficLightWalk, {2.856f, 0.982f, -0.361f}},
    {ModelEntry::TrafficLightBox1, {-3.7f, -0.255f, 2.868f}},
    {ModelEntry::TrafficLightBox2, {-3.7f, 0.605f, 2.868f}},
}};

constexpr uint32_t kPieceLifetimeMs = 20000;
// An impulse of 500 pushes each piece with 10 times the contact normal.
constexpr float kPieceImpulseShare = 0.02f;

/// The image of the latest piece of debris; they take turns, from one break to the next.
uint8_t debrisImage = 0;

RgbaColour Opaque(const ColourLevels& levels) {
    return RgbaColour::FromLevels(levels, 255);
}

// One weight blends all three channels, so the mix stays on the line between the two colours.
RgbaColour RandomBlend(const std::array<ColourLevels, 2>& colours) {
    return Opaque(Lerp(colours[0], colours[1], Random_Float()));
}

CVector RandomVelocity(const Throw& speeds, float impulse) {
    return CVector{Random_Between(-speeds.spread, speeds.spread), Random_Between(-speeds.spread, speeds.spread),
                   Random_Between(speeds.minRise, speeds.maxRise) + impulse * kRisePerImpulse};
}

void AddDebrisParticle(const CVector& point, const CVector& velocity, RgbaColour colour) {
    // Advanced before use and then left on this piece's image, because `AddLitterParticle` picks
    // its paper colour by it.
    debrisImage = (debrisImage + 1) % kNumDebrisImages;
    const float size = Random_Between(kMinDebrisSize, kMaxDebrisSize);
    // Shifts a draw scaled to 80 down by 40, so that pieces spin either way.
    const auto spin = static_cast<int16_t>(Random_Scaled(2 * kMaxDebrisSpin) - kMaxDebrisSpin);
    CParticlePool::AddParticleFull(eParticleType::Debris, point, velocity, colour,
                                   {.size = size, .rotationSpeed = spin, .startFrame = debrisImage});
}

void AddLitterParticle(DebrisStyle style, const CVector& point, const CVector& velocity) {
    if (style == DebrisStyle::Litter) {
        CParticlePool::AddParticleFull(eParticleType::Litter, point, velocity, kPaperColours[debrisImage],
                                       {.size = kPaperSize});
    } else if (style == DebrisStyle::Foliage) {
        CParticlePool::AddParticle(eParticleType::Litter, point, velocity, {.size = kLeafSize});
    }
}

void ThrowDebris(const CObject& object, const Debris& debris, float impulse) {
    const bool foliage = debris.style == DebrisStyle::Foliage;
    for (int i = 0; i < debris.count; ++i) {
        CVector point = object.GetPosition();
        if (foliage) {
            point.z += Random_Float() * object.GetBoundRadius();
        }
        const CVector velocity = RandomVelocity(foliage ? kFoliageThrow : kDebrisThrow, impulse);
        AddDebrisParticle(point, velocity,
                          debris.style == DebrisStyle::Shaded ? RandomBlend(debris.colours)
                                                              : Opaque(debris.colours[i % 2]));
        // Every seventh piece, counted from the first: 16 pieces bring 3 papers, at 0, 7 and 14,
        // and the 32 of foliage bring 5 leaves. Seven steps move the image on by 3 places out of
        // 4, so successive papers differ in colour. This must follow the debris particle, which
        // sets that image.
        if (i % kDebrisPerLitter == 0) {
            AddLitterParticle(debris.style, point, velocity * 0.5f);
        }
    }
    if (debris.sound != Sound::None) {
        CPositionalSound::Create(debris.sound, object.GetPosition());
    }
}

/// The object stays in the world, so that it can come back as a dummy, but nothing sees or meets it.
void Hide(CObject& object) {
    object.flags.Clear({EntityFlag::Collidable, EntityFlag::Visible});
    // The object leaves the moving list before it is marked as resting, the reverse of
    // `AttachToEntity`, which clears the flag and then links.
    if (!object.IsStatic()) {
        object.UnlinkFromMovingList();
    }
    object.flags.Set({EntityFlag::AtRest, EntityFlag::ExplosionProof});
}

// Also stops the object, where a traffic light that falls apart is only hidden and keeps its
// speeds.
void Smash(CObject& object) {
    Hide(object);
    object.moveSpeed = object.turnSpeed = {};
}

void ThrowSplinters(const CObject& pole) {
    const CBox3D& box = pole.GetColModel().boundingBox;
    // Both corners are scaled about the model's origin before they are placed in the world, so a
    // box from -1 to 1 gives a line from -0.85 to 0.85 on each axis.
    const CVector from = pole.matrix.TransformPoint(box.min * kSplinterLineScale);
    const CVector to = pole.matrix.TransformPoint(box.max * kSplinterLineScale);
    for (int i = 0; i < kNumPoleSplinters; ++i) {
        const CVector velocity = RandomVelocity(kDebrisThrow, 0.0f);
        // Goes from 0 to 0.98 of the way in steps of 0.02, so the far end itself gets no splinter.
        AddDebrisParticle(Lerp(from, to, static_cast<float>(i) / kNumPoleSplinters), velocity,
                          RandomBlend(kSplinterColours));
    }
    CPositionalSound::Create(Sound::MetalBreak, from);
}

/// Null when the bundle has no such model or the pool is full.
CObject* CreatePiece(ModelEntry entry) {
    const int model = CModelIndices::Get(entry);
    // The class's `operator new` is noexcept, so when it returns null the constructor does not run
    // and the result is null.
    CObject* piece = model >= 0 ? new CObject(model, true) : nullptr;
    if (piece == nullptr) {
        return nullptr;
    }
    const bool isPost = entry == ModelEntry::TrafficLightPost;
    // These values replace what the constructor took from the data table, so they must come after
    // it. It also left the piece resting and owned by the world, which is undone below.
    piece->mass = 100.0f;
    piece->turnMass = isPost ? 2000.0f : 100.0f;
    piece->airResistance = 0.97f;
    piece->elasticity = 0.01f;
    piece->buoyancy = 1.0667f;
    piece->physicsFlags.Set(PhysicsFlag::Heavy, isPost);
    piece->objectFlags.Set(ObjectFlag::SpecialFurniture, !isPost);
    piece->flags.Clear(EntityFlag::AtRest);
    piece->ownerKind = ObjectOwnerKind::Temporary;
    piece->removalTime = CFrameTimer::gameTime + kPieceLifetimeMs;
    // Pairs with the destructor, which lowers the count for a temporary object.
    ++CObject::numTemporaryObjects;
    return piece;
}

void DropPieces(const CObject& light, const CCollisionContact* contact, float impulse) {
    for (const TrafficLightPiece& row : kTrafficLightPieces) {
        CObject* piece = CreatePiece(row.model);
        if (piece == nullptr) {
            continue;
        }
        piece->matrix.CopyRotation(light.matrix);
        piece->SetPosition(light.matrix.TransformPoint(row.place));
        piece->UpdateRenderFrame();
        // Without a contact, as when `UpdateControl` passes null, the pieces start from their
        // places with no push.
        if (contact != nullptr) {
            const CVector force = contact->normal * (impulse * kPieceImpulseShare);
            piece->AddMoveForceClamped(force);
            piece->AddTurnForceAtPoint(force, contact->point - light.GetPosition());
        }
        // A piece that the grid does not accept is deleted at once, and its destructor takes it
        // off the temporary count again.
        if (!CWorldGrid::AddEntity(piece)) {
            delete piece;
        }
    }
}

} // namespace

void CObject::ApplyCollisionDamage(const CCollisionContact* contact, float impulse) {
    // The negated comparison makes a product that is not a number count as no break. Exactly 150
    // is not enough either: with a multiplier of 2, an impulse of 75 is withstood and one of 76
    // breaks the object.
    if (damageEffect == DamageEffect::None || !IsCollidable() || !(damageMultiplier * impulse > kBreakingDamage)) {
        return;
    }
    // Read before the switch sets the flag, since two of the cases depend on the state before this
    // blow.
    const bool wasDamaged = flags.Test(EntityFlag::Damaged);
    switch (damageEffect) {
    case DamageEffect::ChangeModel:
        flags.Set(EntityFlag::Damaged);
        break;
    case DamageEffect::FallApart:
        if (!wasDamaged) {
            flags.Set(EntityFlag::Damaged);
            Hide(*this);
            ThrowSplinters(*this);
            DropPieces(*this, contact, impulse);
        }
        break;
    case DamageEffect::Vanish:
        Smash(*this);
        break;
    case DamageEffect::ChangeModelThenVanish:
        flags.Set(EntityFlag::Damaged);
        // The first blow only marks the object; the second one smashes it.
        if (wasDamaged) {
            Smash(*this);
        }
        break;
    default:
        // An effect without a row leaves the object whole. The data file gives the effect as a
        // number, so a value that no enumerator names can arrive here.
        if (const auto debris = std::ranges::find(kDebris, damageEffect, &Debris::effect); debris != kDebris.end()) {
            Smash(*this);
            ThrowDebris(*this, *debris, impulse);
        }
        break;
    }
}
