/*
 * Keeps a fixed pool of effect emitters and decides when each one may emit. Every record sits on
 * one of three linked lists, free, active or dormant, and its own list field must name the one
 * that holds it. Init has to run before Create, which takes a record from the free list and fills
 * it from a table by type. ProcessAll then runs the active ones, puts those far from the camera to
 * sleep or releases them, and looks at the sleepers in turns. Whatever ends an emitter goes
 * through Release, which also gives up its sound slot.
 */
#include "effects/particles/EffectEmitters.h"

#include "audio/SoundEvent.h"
#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "effects/particles/EffectEmitterEmission.h"
#include "streaming/modelinfo/BaseModelInfo.h"
#include "world/Entity.h"

#include <algorithm>
#include <array>

namespace {

constexpr float kWakeDistanceSquared = 10000.0f; ///< 100 units from the camera, on the ground plane.
constexpr uint32_t kDormantLookFrames = 32;      ///< A sleeping emitter is looked at once in this many frames.
constexpr uint32_t kHydrantLifeMs = 5000;
// Marks an empty slot. Only ids of 0 or more are stored, so a negative mark can't be mistaken for
// a live one.
constexpr int32_t kFreeAudio = -5;

/// What a type sets up beyond the defaults of Create.
struct TypeSetup {
    int32_t system = 0;
    uint8_t perEmission = 1;
    // Active frames from one chance to emit to the next.
    uint8_t interval = 1;
    // One chance in this many is skipped at random; 0 skips none.
    int8_t skipDivisor = 0;
    // When false, the direction passed to Create stays in force.
    bool setsDirection = false;
    CVector direction{0.0f, 0.0f, 0.0f, 1.0f};
    float spread = 0.0f;
};

constexpr CVector kStill{0.0f, 0.0f, 0.0f, 1.0f};

// Indexed by the numeric value of EmitterType, so the rows must keep the order of the enum. A
// field that a row leaves out takes its default from TypeSetup.
const std::array<TypeSetup, kNumEmitterTypes> kTypeSetups = {{
    {.system = 30, .interval = 3, .skipDivisor = 8},                                             // 0 smoke
    {.system = 31, .skipDivisor = 8},                                                            // 1 steam
    {.system = 30, .interval = 3, .skipDivisor = 8},                                             // 2 smoke
    {.system = 31, .skipDivisor = 8},                                                            // 3 steam
    {.system = 30, .interval = 3, .skipDivisor = 8},                                             // 4 dark smoke
    {.system = 47, .setsDirection = true, .direction = {0.0f, 0.0f, 0.3f, 1.0f}},                // 5 hydrant spout
    {.system = 81, .perEmission = 2, .interval = 2, .skipDivisor = 8},                           // 6 hydrant spray
    {.system = 44, .perEmission = 0},                                                            // 7 car splash
    {.system = 44, .perEmission = 0},                                                            // 8 ped splash
    {.system = 26, .perEmission = 15, .interval = 2},                                            // 9 ripple
    {.system = 13, .interval = 2, .skipDivisor = 2, .setsDirection = true, .direction = kStill}, // 10 puff
    {.system = 13, .interval = 2, .skipDivisor = 4, .setsDirection = true, .direction = kStill}, // 11 big puff
    {.system = 20, .setsDirection = true, .direction = kStill},                                  // 12 dust
    {.system = 21, .setsDirection = true, .direction = kStill},                                  // 13 smoke
    {.system = 47, .setsDirection = true, .direction = {0.0f, 0.0f, 0.1f, 1.0f}},                // 14 fountain
    {.system = 47},                                                                              // 15 fine drops
    {.system = 40, .interval = 3, .skipDivisor = 2, .spread = 0.01f},                            // 16 flames
    {.system = 58, .skipDivisor = 2, .spread = 0.02f},                                           // 17 smoke stream
    {.system = 13, .spread = 0.1f},                                                              // 18 attached stream
    {.system = 13, .interval = 2, .skipDivisor = 8, .spread = 0.1f},                             // 19 attached trail
    {.system = 41},                                                                              // 20 spark once
}};

struct EmitterAudioSlot {
    int32_t id = kFreeAudio;
    const CEffectEmitter* emitter = nullptr;
};

struct EmitterState {
    std::array<CEffectEmitter, CEffectEmitters::kNumEmitters> records{};
    CEffectEmitter* active = nullptr;
    CEffectEmitter* dormant = nullptr;
    CEffectEmitter* free = nullptr;
    std::array<EmitterAudioSlot, CEffectEmitters::kNumAudioSlots> audio{};
};

EmitterState gEmitters;

// Returns a reference, so that Unlink and PushOnto can change the head itself.
CEffectEmitter*& HeadOf(EmitterList list) {
    switch (list) {
    case EmitterList::Active:
        return gEmitters.active;
    case EmitterList::Dormant:
        return gEmitters.dormant;
    default:
        return gEmitters.free;
    }
}

// With no predecessor the record is the head of the list that its list field names, so that field
// must still be right here. It isn't changed, and PushOnto has to follow.
void Unlink(CEffectEmitter& emitter) {
    (emitter.previous ? emitter.previous->next : HeadOf(emitter.list)) = emitter.next;
    if (emitter.next) {
        emitter.next->previous = emitter.previous;
    }
    emitter.next = emitter.previous = nullptr;
}

// Overwrites both links, so the record must not be on a list any more. New records go to the
// front.
void PushOnto(CEffectEmitter& emitter, EmitterList list) {
    CEffectEmitter*& head = HeadOf(list);
    emitter.previous = nullptr;
    emitter.next = head;
    if (head) {
        head->previous = &emitter;
    }
    head = &emitter;
    emitter.list = list;
}

void MoveTo(CEffectEmitter& emitter, EmitterList list) {
    Unlink(emitter);
    PushOnto(emitter, list);
}

/// To the free list, and its sound with it.
void Release(CEffectEmitter& emitter) {
    // Sound slots are found by the record's address, so they must be cleared before the record can
    // be handed out again.
    CEffectEmitters::RemoveAudioOf(&emitter);
    // Only the link is dropped; the particle itself is left to the pool.
    emitter.attached = nullptr;
    MoveTo(emitter, EmitterList::Free);
}

// Height is ignored, and squares are compared to save a square root. At exactly 100 units neither
// this test nor NearCamera holds, so an emitter stays on the list it is on.
bool FarFromCamera(const CEffectEmitter& emitter) {
    return (emitter.position.XY() - gCamera.GetPosition().XY()).LengthSquared() > kWakeDistanceSquared;
}

bool NearCamera(const CEffectEmitter& emitter) {
    return (emitter.position.XY() - gCamera.GetPosition().XY()).LengthSquared() < kWakeDistanceSquared;
}

bool Expired(const CEffectEmitter& emitter) {
    // An end time of 0 means no time limit. The comparison is strict, so an emitter whose end time
    // equals the present game time is still alive.
    return emitter.endTime != 0 && emitter.endTime < CFrameTimer::gameTime;
}

void GiveSound(CEffectEmitter& emitter) {
    for (EmitterAudioSlot& slot : gEmitters.audio) {
        if (slot.id != kFreeAudio) {
            continue;
        }
        // Only the first free slot is tried. If the sound can't be created the slot stays free,
        // and if no slot is free the emitter runs silently.
        const int32_t id = CSoundFrontEnd::CreateEntity(eAudioEntityType::Emitter, &emitter);
        if (id >= 0) {
            CSoundFrontEnd::SetEntityActive(id, true);
            slot = {id, &emitter};
        }
        return;
    }
}

void ApplyTypeSetup(CEffectEmitter& emitter) {
    // The type is used as an index without a check; Create has already refused values outside the
    // table.
    const TypeSetup& setup = kTypeSetups[static_cast<size_t>(emitter.type)];
    emitter.particleSystem = setup.system;
    emitter.perEmission = setup.perEmission;
    emitter.interval = setup.interval;
    emitter.skipDivisor = setup.skipDivisor;
    emitter.spread = setup.spread;
    if (setup.setsDirection) {
        emitter.direction = setup.direction;
    }
    const uint32_t now = CFrameTimer::gameTime;
    if (emitter.type == EmitterType::HydrantSpout || emitter.type == EmitterType::HydrantSpray) {
        // Replaces whatever lifetime the caller asked for: at a game time of 12000 both hydrant
        // types end at 17000.
        emitter.endTime = now + kHydrantLifeMs;
    } else if (emitter.type == EmitterType::DarkSmoke) {
        emitter.colour = {16, 16, 16, 255};
    } else if (emitter.type == EmitterType::SparkOnce) {
        // The end time is the moment of creation, so the emitter is due for release once the game
        // time moves on.
        emitter.endTime = now;
    }
}

void ProcessEmitter(CEffectEmitter& emitter) {
    if (FarFromCamera(emitter)) {
        // A record either goes back to the pool for good or sleeps with its settings and frame
        // counter intact.
        if (emitter.removeWhenFar) {
            Release(emitter);
        } else {
            MoveTo(emitter, EmitterList::Dormant);
        }
        return;
    }
    // With an interval of 3 the counter goes 1, 2, 3 and emits on the third frame, then starts
    // from 0.
    if (++emitter.frameCounter >= emitter.interval) {
        emitter.frameCounter = 0;
        // The test for a divisor above 0 also guards the remainder against division by zero. With
        // 8, 8192 of the 65536 possible values give 0, so one chance in eight is lost.
        const bool skipped = emitter.skipDivisor > 0 && (Random_Next() & 0xFFFF) % emitter.skipDivisor == 0;
        if (!skipped) {
            EmitParticles(emitter);
        }
    }
    // Checked after emitting, so an emitter near the camera whose time has run out can still emit
    // once if its interval is due.
    if (Expired(emitter)) {
        Release(emitter);
    }
}

void UpdateDormancy(CEffectEmitter& emitter) {
    // Expiry comes first, so a sleeper whose time ran out is released rather than woken.
    if (Expired(emitter)) {
        Release(emitter);
    } else if (NearCamera(emitter)) {
        MoveTo(emitter, EmitterList::Active);
    }
}

// Translates the effect kind stored in a model into an emitter type: kind 2 gives Dust, and
// anything outside 0 to 6 gives -1.
int EmitterTypeOfKind(int32_t kind) {
    constexpr std::array<EmitterType, 7> kByKind = {
        EmitterType::Smoke,     EmitterType::SmokeB,   EmitterType::Dust,     EmitterType::Puff,
        EmitterType::DarkSmoke, EmitterType::Fountain, EmitterType::FineDrops};
    return kind >= 0 && kind < static_cast<int32_t>(kByKind.size()) ? static_cast<int>(kByKind[kind]) : -1;
}

} // namespace

void CEffectEmitters::Init() {
    gEmitters.active = gEmitters.dormant = gEmitters.free = nullptr;
    // Counts down because each push goes to the front; record 0 ends up as the head and is the
    // first that Create hands out.
    for (int i = kNumEmitters; i-- > 0;) {
        CEffectEmitter& emitter = gEmitters.records[i];
        emitter.attached = nullptr;
        PushOnto(emitter, EmitterList::Free);
    }
}

CEffectEmitter* CEffectEmitters::Create(EmitterType type, const CVector& position, const CVector& direction,
                                        uint32_t lifetimeMs, RgbaColour colour, bool removeWhenFar, float size) {
    // The unsigned cast turns negative types into large numbers, so one comparison refuses both
    // ends. The caller gets null for a bad type and also when the pool is used up.
    if (static_cast<uint32_t>(type) >= static_cast<uint32_t>(kNumEmitterTypes) || gEmitters.free == nullptr) {
        return nullptr;
    }
    CEffectEmitter& emitter = *gEmitters.free;
    MoveTo(emitter, EmitterList::Active);
    emitter.type = type;
    emitter.position = {position.x, position.y, position.z, 1.0f};
    emitter.direction = direction;
    emitter.perEmission = 1;
    emitter.interval = 1;
    emitter.skipDivisor = 0;
    emitter.frameCounter = 0;
    emitter.removeWhenFar = removeWhenFar;
    emitter.attached = nullptr;
    emitter.endTime = lifetimeMs != 0 ? CFrameTimer::gameTime + lifetimeMs : 0;
    // An alpha of 0 means that no colour was given. Only alpha is cleared then; red, green and
    // blue keep what the record held before.
    if (colour.alpha != 0) {
        emitter.colour = colour;
    } else {
        emitter.colour.alpha = 0;
    }
    emitter.size = size;
    emitter.spread = 0.0f;
    // Must follow the defaults above, since it overrides the end time, colour and direction for
    // some types.
    ApplyTypeSetup(emitter);
    if (type == EmitterType::HydrantSpout) {
        GiveSound(emitter);
    }
    return &emitter;
}

CEffectEmitter* CEffectEmitters::CreateSimple(EmitterType type, const CVector& position, bool removeWhenFar) {
    return Create(type, position, kStill, 0, {0, 0, 0, 0}, removeWhenFar, 0.0f);
}

void CEffectEmitters::Free(CEffectEmitter* emitter) {
    // Null and records already on the free list are ignored. Records are reused, so a caller must
    // not keep the pointer after its emitter has been released.
    if (emitter != nullptr && (emitter->list == EmitterList::Active || emitter->list == EmitterList::Dormant)) {
        Release(*emitter);
    }
}

void CEffectEmitters::ReleaseTimed() {
    for (const EmitterList list : {EmitterList::Active, EmitterList::Dormant}) {
        for (CEffectEmitter* emitter = HeadOf(list); emitter != nullptr;) {
            CEffectEmitter* const next = emitter->next;
            // Any end time counts, whether or not it has passed; emitters without a limit stay.
            if (emitter->endTime != 0) {
                Release(*emitter);
            }
            emitter = next;
        }
    }
}

void CEffectEmitters::RemoveInBox(const CVector& corner1, const CVector& corner2) {
    // Sorting each axis lets the caller pass opposite corners in any order: x values of 5 and -3
    // give a range from -3 to 5. Points on the border count as inside.
    const CVector low{std::min(corner1.x, corner2.x), std::min(corner1.y, corner2.y), std::min(corner1.z, corner2.z)};
    const CVector high{std::max(corner1.x, corner2.x), std::max(corner1.y, corner2.y), std::max(corner1.z, corner2.z)};
    for (const EmitterList list : {EmitterList::Active, EmitterList::Dormant}) {
        for (CEffectEmitter* emitter = HeadOf(list); emitter != nullptr;) {
            CEffectEmitter* const next = emitter->next;
            const CVector& at = emitter->position;
            if (at.x >= low.x && at.x <= high.x && at.y >= low.y && at.y <= high.y && at.z >= low.z && at.z <= high.z) {
                Release(*emitter);
            }
            emitter = next;
        }
    }
}

void CEffectEmitters::RemoveAudioOf(const CEffectEmitter* emitter) {
    for (EmitterAudioSlot& slot : gEmitters.audio) {
        // The id test keeps empty slots, whose emitter is null, from matching a null argument.
        if (slot.emitter == emitter && slot.id != kFreeAudio) {
            CSoundFrontEnd::DestroyEntity(slot.id);
            slot = {};
        }
    }
}

void CEffectEmitters::ProcessAll() {
    for (CEffectEmitter* emitter = gEmitters.active; emitter != nullptr;) {
        // Read before processing, because a move to another list rewrites the record's next
        // pointer.
        CEffectEmitter* const next = emitter->next;
        ProcessEmitter(*emitter);
        emitter = next;
    }
    // Spreads the distance tests over 32 frames by place in the list: frame 70 looks at places 6,
    // 38, 70 and so on. Places shift as records come and go, so the wait for a given sleeper can
    // vary.
    const uint32_t look = CFrameTimer::frameCounter % kDormantLookFrames;
    uint32_t position = 0;
    for (CEffectEmitter* emitter = gEmitters.dormant; emitter != nullptr; ++position) {
        CEffectEmitter* const next = emitter->next;
        if (position % kDormantLookFrames == look) {
            UpdateDormancy(*emitter);
        }
        emitter = next;
    }
}

void CEffectEmitters::CreateFromModelEffects(CEntity& entity) {
    const CBaseModelInfo* model = entity.GetModelInfo();
    if (model == nullptr) {
        return;
    }
    for (const CModelEffect& effect : model->GetEffects()) {
        const int type = effect.type == ModelEffectType::Particle ? EmitterTypeOfKind(effect.particle.kind) : -1;
        if (type < 0) {
            continue;
        }
        // Only the position goes through the entity's matrix; the direction is used as the model
        // stores it, without the entity's rotation.
        const CVector world = entity.matrix.TransformPoint(effect.position);
        CVector direction = effect.particle.direction;
        direction.w = 1.0f;
        // A lifetime of 0 and no removal at a distance mean that these emitters sleep when far
        // away and last until something releases them. Nothing looks for earlier ones, so a second
        // call for the same entity adds another set.
        Create(static_cast<EmitterType>(type), world, direction, 0, {0, 0, 0, 0}, false, effect.particle.scale);
    }
}

// Walks the whole list, so the cost grows with its length.
int CEffectEmitters::CountIn(EmitterList list) {
    int count = 0;
    for (const CEffectEmitter* emitter = HeadOf(list); emitter != nullptr; emitter = emitter->next) {
        ++count;
    }
    return count;
}
