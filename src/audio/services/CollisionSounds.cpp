/*
 * Turns physical contacts into impact and scrape sounds. ReportCollision gathers the frame's
 * contacts into `collisions`, a bounded list ordered by distance from the listener, and
 * ServiceCollisions empties it into sound requests. A contact that the last service did not know
 * gets an impact for each side; one that persists gets only a scraping loop, tied to its contact
 * slot. The helpers share the manager's single `request`, so each one fills it completely for its
 * sound before AddRequest.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "audio/device/SampleManager.h"
#include "audio/manager/AudioManager.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "world/Entity.h"

namespace {

// ReportCollision drops a contact only when it is below both limits, so a hard hit without sliding
// and a gentle slide both pass.
constexpr float kMinImpulse = 0.01f;
constexpr float kMinSpeed = 0.0016f;
constexpr float kMaxDistanceSquared = 2500.0f; ///< 50 units.
// Must stay the root of the squared limit above: reporting tests the square, while the volume
// falloff takes the plain distance.
constexpr float kMaxDistance = 50.0f;
constexpr float kMetalPoleRadius = 16.0f;
constexpr int32_t kImpactPriority = 3;
constexpr int32_t kScrapePriority = 7;
constexpr float kCollisionDoppler = 4.0f;
constexpr int32_t kScrapeReleaseFrames = 5;
constexpr int32_t kNoContactSlot = 14;

// Surfaces the collision sounds treat apart.
namespace Surface {
constexpr uint8_t kMetalSheet = 2;
constexpr uint8_t kMetalSheetThick = 3;
constexpr uint8_t kMetalSheetThin = 4;
constexpr uint8_t kCar = 6;
constexpr uint8_t kGlass = 7;
constexpr uint8_t kCarPanel = 10;
constexpr uint8_t kWood = 13;
constexpr uint8_t kWoodSolid = 14;
constexpr uint8_t kLightPole = 15;
constexpr uint8_t kMetalPole = 16;
constexpr uint8_t kPed = 17;
constexpr uint8_t kSand = 18;
constexpr uint8_t kGravel = 19;
constexpr uint8_t kPoleBell = 22;
constexpr uint8_t kWire = 23;
constexpr uint8_t kFence = 24;
constexpr uint8_t kMetalGrate = 25;
constexpr uint8_t kDirt = 33;
} // namespace Surface

/// Places where metal poles ring as bells.
constexpr std::array<CVector, 5> kBellPlaces = {{
    {1311.0f, -839.0f, 15.2f},
    {961.0f, -265.0f, 26.7f},
    {927.0f, -266.0f, 5.1f},
    {1041.0f, 148.0f, 9.6f},
    {1279.0f, -808.0f, 15.1f},
}};

/// The impact sample of each struck surface; several are the first of a group of variants.
constexpr std::array<int32_t, 35> CollisionImpactSamples = {
    133, 133, 117, 118, 125, 133, 103, 117, 132, 115, 108, 138, 132, 120, 119, 119, 121, 129,
    131, 287, 148, 144, 152, 117, 117, 139, 133, 114, 126, 300, 101, 133, 116, 131, 133,
};

/// How an impulse x on one surface becomes an intensity: (min(x, cap) - offset) x scale above the threshold, or,
/// for the rows that take the offset after scaling, min(x, cap) x scale - offset x scale.
struct IntensityRow {
    // With the defaults an impulse of 35 gives (35 - 10) x 0.02 = 0.5, and 60 or more gives 1.
    float cap = 60.0f;
    float threshold = 10.0f;
    float offset = 10.0f;
    float scale = 0.02f;
    bool offsetAfterScale = false;
};

// In each row the scale is about 1 / (cap - offset), which keeps the result within 0 to 1, so the
// three must change together. For kVehicleBody that is 1 / (50 - 6) = 0.022727.
constexpr IntensityRow kHard{};                             ///< Every surface not named below.
constexpr IntensityRow kSoftGround{2.0f, 0.0f, 0.0f, 0.5f}; ///< Grass, gravel, mud, cardboard.
constexpr IntensityRow kVehicleBody{50.0f, 6.0f, 6.0f, 0.022727f};
constexpr IntensityRow kGlassOrWire{10.0f, 0.1f, 0.1f, 0.10101f}; ///< Glass, wire fences.
constexpr IntensityRow kHeavyMetal{130.0f, 30.0f, 30.0f, 0.01f};  ///< Mesh, steel plate.
constexpr IntensityRow kShutter{100.0f, 20.0f, 20.0f, 0.0125f};
constexpr IntensityRow kVehiclePanel{4.0f, 0.0f, 0.0f, 0.25f};
constexpr IntensityRow kThinMetal{10.0f, 1.0f, 1.0f, 0.11111f, true}; ///< Railings, posts, sheet metal.
constexpr IntensityRow kMetalFitting{15.0f, 1.0f, 1.0f, 0.071429f, true};
constexpr IntensityRow kIronBeam{50.0f, 8.0f, 8.0f, 0.02381f};
constexpr IntensityRow kFlesh{20.0f, 0.0f, 0.0f, 0.05f};
constexpr IntensityRow kGiving{10.0f, 0.0f, 0.0f, 0.1f}; ///< Sand, water, rubber, tyres, beach.
constexpr IntensityRow kCrate{4.0f, 1.0f, 1.0f, 0.33333f, true};
constexpr IntensityRow kThinWood{5.0f, 0.1f, 0.1f, 0.20408f};
constexpr IntensityRow kTimber{40.0f, 0.1f, 0.1f, 0.025063f};
constexpr IntensityRow kPlastic{4.0f, 0.1f, 0.1f, 0.25641f};
constexpr IntensityRow kFoliage{0.5f, 0.0f, 0.0f, 2.0f};
constexpr IntensityRow kHollowMetal{40.0f, 4.0f, 4.0f, 0.027778f};
constexpr IntensityRow kTin{5.0f, 0.0f, 0.0f, 0.2f};

/// By `SurfaceKind`, 0 to 34.
constexpr IntensityRow kIntensityBySurface[] = {
    kHard,         kHard,       kSoftGround,  kSoftGround,   kSoftGround, kHard,      kVehicleBody,
    kGlassOrWire,  kHeavyMetal, kShutter,     kVehiclePanel, kHeavyMetal, kThinMetal, kThinMetal,
    kMetalFitting, kIronBeam,   kGlassOrWire, kFlesh,        kGiving,     kGiving,    kCrate,
    kThinWood,     kTimber,     kGiving,      kPlastic,      kFoliage,    kHard,      kHollowMetal,
    kTin,          kGiving,     kSoftGround,  kHard,         kThinMetal,  kGiving,    kHard,
};

/// How hard an impulse sounds on a surface, 0 to 1.
float CollisionIntensity(uint8_t surface, float x) {
    // Surfaces beyond the table come out silent, which also keeps QueueImpact from indexing
    // CollisionImpactSamples past its 35 entries.
    if (surface >= std::size(kIntensityBySurface)) {
        return 0.0f;
    }
    const IntensityRow& row = kIntensityBySurface[surface];
    if (!(x > row.threshold)) {
        return 0.0f;
    }
    const float capped = std::min(x, row.cap);
    return row.offsetAfterScale ? capped * row.scale - row.offset * row.scale : (capped - row.offset) * row.scale;
}

/// The variant of an impact sample, by the frame's random numbers and the side.
int32_t ImpactVariant(const CAudioManager& manager, int32_t sample, uint32_t side) {
    // The side, 0 or 1, shifts the draw by one, so that two equal surfaces striking each other do
    // not usually repeat one sample. With r[3] = 9 and sample 133, side 0 gives 133 + 9 % 5 = 137
    // and side 1 gives 133 + 10 % 5 = 133.
    const auto& r = manager.random;
    switch (sample) {
    case 101:
        return 101 + static_cast<int32_t>((r[3] + side) & 1);
    case 103:
        return 103 + static_cast<int32_t>((r[1] + side) % 5);
    case 108:
        return 108 + static_cast<int32_t>((r[0] + side) % 6);
    case 121:
        return 121 + static_cast<int32_t>((r[3] + side) & 3);
    case 126:
        return 126 + static_cast<int32_t>((r[2] + side) % 3);
    case 129:
        return 129 + static_cast<int32_t>((r[4] + side) & 1);
    case 133:
        return 133 + static_cast<int32_t>((r[3] + side) % 5);
    case 139:
        return 139 + static_cast<int32_t>((r[2] + side) % 5);
    case 144:
        return 144 + static_cast<int32_t>((r[1] + side) & 3);
    case 148:
        return 148 + static_cast<int32_t>((r[4] + side) & 3);
    default:
        return sample;
    }
}

uint32_t ImpactFrequency(uint8_t surface, int32_t sample) {
    switch (surface) {
    case Surface::kGlass:
        return 13500;
    case Surface::kLightPole:
        return 8819;
    case Surface::kGravel:
        return 2 * CSampleManager::GetSampleFrequency(sample);
    case Surface::kWire:
        return 6000;
    case Surface::kFence:
        return 8000;
    default:
        return CSampleManager::GetSampleFrequency(sample);
    }
}

bool IsBuilding(const CEntity* entity) {
    return entity != nullptr && entity->type == EntityType::Building;
}

CVector PositionOf(const CEntity* entity) {
    return entity != nullptr ? entity->GetPosition() : CVector();
}

/// A metal pole near one of the bell places rings as a bell.
uint8_t BellOrSurface(uint8_t surface, const CVector& place) {
    // The result becomes part of the contact's identity in SameContact: a pole contact that
    // crosses the 16-unit edge counts as new and sounds its impact again.
    if (surface != Surface::kMetalPole) {
        return surface;
    }
    for (const CVector& bell : kBellPlaces) {
        if ((place - bell).LengthSquared() < kMetalPoleRadius * kMetalPoleRadius) {
            return Surface::kPoleBell;
        }
    }
    return surface;
}

// `order` lists the used slots of `frame`, nearest first, so the stored collisions themselves do
// not move. While there is room the new one takes slot `count`; after that it replaces the
// farthest. With squared distances 4, 16 and 36 in slots 0, 1 and 2, a new one at 9 goes into slot
// 3 and the order 0, 1, 2 becomes 0, 3, 1, 2.
void InsertByDistance(CollisionState& state, const CollisionSound& collision) {
    uint8_t slot = state.count;
    if (state.count < CollisionState::kMaxCollisions) {
        ++state.count;
    } else {
        slot = state.order[static_cast<size_t>(state.count - 1)];
        // A newcomer exactly as far away as the farthest one is dropped.
        if (!(collision.distanceSquared < state.frame[slot].distanceSquared)) {
            return;
        }
    }
    state.frame[slot] = collision;
    const uint8_t used = static_cast<uint8_t>(state.count - 1);
    uint8_t at = used;
    for (uint8_t i = 0; i < used; ++i) {
        const uint8_t other = state.order[i];
        if (other != slot && state.frame[other].distanceSquared > collision.distanceSquared) {
            at = i;
            break;
        }
    }
    // Remove the replaced slot from its old place (always the last one when full), then open the gap.
    for (uint8_t i = used; i > at; --i) {
        state.order[i] = state.order[static_cast<size_t>(i - 1)];
    }
    state.order[at] = slot;
}

// Entities are compared by address and the sides are not interchangeable: the same pair reported
// the other way round is a new contact.
bool SameContact(const CollisionSound& a, const CollisionSound& b) {
    return a.entityA == b.entityA && a.entityB == b.entityB && a.surfaceA == b.surfaceA && a.surfaceB == b.surfaceB;
}

void QueueImpact(CAudioManager& manager, const CollisionSound& collision, uint32_t side) {
    uint8_t struck = side == 0 ? collision.surfaceA : collision.surfaceB;
    const uint8_t other = side == 0 ? collision.surfaceB : collision.surfaceA;
    float e = CollisionIntensity(struck, collision.impulse);
    // A quarter of at most 1 stays below 0.6, so a ped against a car ends up as a panel hit with f
    // no higher than about 0.5.
    if (struck == Surface::kCar && other == Surface::kPed) {
        e *= 0.25f;
    }
    float f = e;
    if (struck != Surface::kCar || e >= 0.6f) {
        // Wood is raised to at least 0.8, a volume of 32, however slight the impulse. A ped
        // against wood or a metal pole is set to 0.2, a volume of 8, whatever the impulse.
        f = struck == Surface::kWood && e < 0.8f ? 0.8f : e;
        if (other == Surface::kPed &&
            (struck == Surface::kWood || struck == Surface::kWoodSolid || struck == Surface::kMetalPole)) {
            f = 0.2f;
        }
    } else {
        struck = Surface::kCarPanel;
        f = std::min(2.0f * e, 1.0f);
    }
    // A struck ped ignores the intensity and starts from 127, while the other surfaces reach 40 at
    // most.
    int32_t volume = struck == Surface::kPed ? 127 : static_cast<int32_t>(f * 40.0f);
    if (volume <= 0) {
        return;
    }
    CSoundRequest& request = manager.request;
    request.distance = std::sqrt(collision.distanceSquared);
    volume = CAudioManager::ComputeVolume(static_cast<uint8_t>(std::min(volume, 127)), kMaxDistance, request.distance);
    if (volume == 0) {
        return;
    }
    const int32_t sample = ImpactVariant(manager, CollisionImpactSamples[struck], side);
    const uint32_t hz = ImpactFrequency(struck, sample);
    request.volume = static_cast<uint8_t>(volume);
    request.sampleId = sample;
    request.frequency =
        static_cast<uint32_t>(static_cast<int64_t>(hz) + manager.RandomVariation(static_cast<int32_t>(hz / 16)));
    CollisionState& state = manager.collisions;
    // Each audible impact takes the next counter, so the two sides of one collision do not share a
    // number. The counter moves on even if the test at the end keeps the request from being
    // queued.
    request.counter = state.impactCounter;
    state.impactCounter = state.impactCounter >= CollisionState::kLastImpactCounter
                              ? CollisionState::kFirstImpactCounter
                              : static_cast<uint16_t>(state.impactCounter + 1);
    request.position = collision.position;
    request.bank = 0;
    request.is2D = false;
    request.priority = kImpactPriority;
    request.loopCount = 1;
    request.dopplerFactor = kCollisionDoppler;
    request.maxDistance = kMaxDistance;
    request.releaseFrames = 0;
    request.restart = true;
    request.reflect = false;
    const CEntity* player = static_cast<const CEntity*>(GetCurrentPlayerPed());
    const bool playerInvolved = player != nullptr && (collision.entityA == player || collision.entityB == player);
    // An impact that involves a ped surface is queued only if the player's ped is one of the two
    // bodies.
    if (playerInvolved || (collision.surfaceA != Surface::kPed && collision.surfaceB != Surface::kPed)) {
        manager.AddRequest();
    }
}

bool Involves(const CollisionSound& collision, uint8_t surface) {
    return collision.surfaceA == surface || collision.surfaceB == surface;
}

// Queues one frame of a scraping loop. Speeds from 0.0001 to 0.09 map to e from 0 to 1, which
// drives both pitch and volume. At speed 0.045, e is 0.499: an ordinary surface gets 11498 Hz and
// volume 14, a metal sheet 41492 Hz and volume 27, before distance.
void QueueScrape(CAudioManager& manager, const CollisionSound& collision, int32_t counter) {
    const float e = collision.speed > 0.0001f ? (std::min(collision.speed, 0.09f) - 0.0001f) * 11.12347f : 0.0f;
    int32_t sample = 273;
    float hz = 10000.0f + 3000.0f * e;
    float factor = 30.0f;
    // The first match decides, whichever side it is on: a ped sliding over gravel or sheet metal
    // is heard, and the silent ped case covers only the surfaces left over.
    if (Involves(collision, Surface::kMetalSheet) || Involves(collision, Surface::kMetalGrate)) {
        sample = 258, hz = 35000.0f + 13000.0f * e, factor = 55.0f;
    } else if (Involves(collision, Surface::kGravel)) {
        sample = 18, hz = 16000.0f + 6050.0f * e, factor = 30.0f;
    } else if (Involves(collision, Surface::kDirt) || Involves(collision, Surface::kSand) ||
               Involves(collision, Surface::kMetalSheetThick) || Involves(collision, Surface::kMetalSheetThin)) {
        sample = 196, hz = 4000.0f + 2000.0f * e, factor = 55.0f;
    } else if (Involves(collision, Surface::kPed)) {
        return;
    }
    int32_t volume = static_cast<int32_t>(e * factor);
    // A new contact comes with 0 frames, so its scrape starts from volume 0 while the impact
    // sounds; at the next service the count is 2 and the volume is full.
    if (collision.frames < 2) {
        volume = volume * static_cast<int32_t>(collision.frames) / 2;
    }
    CSoundRequest& request = manager.request;
    request.distance = std::sqrt(collision.distanceSquared);
    request.volume =
        CAudioManager::ComputeVolume(static_cast<uint8_t>(std::clamp(volume, 0, 127)), kMaxDistance, request.distance);
    if (request.volume == 0) {
        return;
    }
    request.sampleId = sample;
    request.frequency = static_cast<uint32_t>(hz);
    // The contact slot is the counter and `restart` stays false, so the requests of successive
    // frames carry the same number for as long as the contact lasts.
    request.counter = counter;
    request.position = collision.position;
    request.bank = 0;
    request.is2D = false;
    request.priority = kScrapePriority;
    request.loopCount = 0;
    request.dopplerFactor = kCollisionDoppler;
    request.maxDistance = kMaxDistance;
    request.releaseFrames = kScrapeReleaseFrames;
    request.reflect = false;
    request.restart = false;
    manager.AddRequest();
}

} // namespace

void CAudioManager::ReportCollision(CEntity* entityA, CEntity* entityB, uint8_t surfaceA, uint8_t surfaceB,
                                    float impulse, float speed) {
    // A negative `collisionEntity` turns collecting off, just as muting does; ServiceCollisions
    // puts that index into the requests.
    if (!initialised || collisionEntity < 0 || muted || (impulse < kMinImpulse && speed < kMinSpeed)) {
        return;
    }
    CVector placeA = PositionOf(entityA);
    CVector placeB = PositionOf(entityB);
    // A building's position can lie far from the point of contact, so the other body's place
    // stands in for it, both in the bell test and in the midpoint.
    if (IsBuilding(entityA)) {
        placeA = placeB;
    } else if (IsBuilding(entityB)) {
        placeB = placeA;
    }
    CollisionSound collision;
    collision.entityA = entityA;
    collision.entityB = entityB;
    collision.surfaceA = BellOrSurface(surfaceA, placeA);
    collision.surfaceB = BellOrSurface(surfaceB, placeB);
    collision.impulse = impulse;
    collision.speed = speed;
    collision.position = (placeA + placeB) * 0.5f;
    collision.distanceSquared = GetDistanceSquared(collision.position);
    if (collision.distanceSquared >= kMaxDistanceSquared) {
        return;
    }
    InsertByDistance(collisions, collision);
}

// Works in three passes: continue the contacts that are still reported, release those that are
// not, then give new ones a slot. The release has to come before the last pass, or contacts that
// have just ended would hold slots that new ones need. Collisions are taken nearest first.
void CAudioManager::ServiceCollisions() {
    CollisionState& state = collisions;
    std::array<bool, CollisionState::kMaxCollisions> matched = {};
    state.contactMatched.fill(false);
    request.entityIndex = collisionEntity;
    for (uint8_t i = 0; i < state.count; ++i) {
        CollisionSound& collision = state.frame[state.order[i]];
        for (int32_t c = 0; c < CollisionState::kMaxCollisions; ++c) {
            CollisionSound& contact = state.contacts[static_cast<size_t>(c)];
            // A pair reported twice in one frame meets its contact twice: one loop, counted on twice.
            if (!state.contactUsed[static_cast<size_t>(c)] || !SameContact(contact, collision)) {
                continue;
            }
            matched[i] = true;
            state.contactMatched[static_cast<size_t>(c)] = true;
            ++contact.frames;
            collision.frames = contact.frames;
            if (collision.speed > kMinSpeed) {
                QueueScrape(*this, collision, c);
            }
            break;
        }
    }
    for (int32_t c = 0; c < CollisionState::kMaxCollisions; ++c) {
        // A contact that is missing for a single service loses its slot, so it sounds an impact
        // again when it returns.
        if (!state.contactMatched[static_cast<size_t>(c)]) {
            state.contactUsed[static_cast<size_t>(c)] = false;
        }
    }
    for (uint8_t i = 0; i < state.count; ++i) {
        if (matched[i]) {
            continue;
        }
        CollisionSound& collision = state.frame[state.order[i]];
        int32_t counter = kNoContactSlot;
        for (int32_t c = 0; c < CollisionState::kMaxCollisions; ++c) {
            if (!state.contactUsed[static_cast<size_t>(c)]) {
                state.contactUsed[static_cast<size_t>(c)] = true;
                state.contactMatched[static_cast<size_t>(c)] = true;
                // This first report stays as the identity to compare with; later speeds and
                // positions come from each frame's own report.
                state.contacts[static_cast<size_t>(c)] = collision;
                state.contacts[static_cast<size_t>(c)].frames = 1;
                counter = c;
                break;
            }
        }
        collision.frames = 0;
        QueueImpact(*this, collision, 0);
        QueueImpact(*this, collision, 1);
        if (collision.speed > kMinSpeed) {
            QueueScrape(*this, collision, counter);
        }
    }
    // Resetting the count is what empties the list; old `frame` entries remain until later reports
    // overwrite them.
    state.count = 0;
    state.order.fill(0);
}
