/*
 * Chooses which voice sample a pedestrian says for a comment type and queues it with a volume for
 * the listener. RequestPedComment is the way in for both pedestrians and speakerless voices; for a
 * pedestrian it calls GetPedCommentSample, which applies the speaker's silence and then branches
 * to the player's voice sets or, by model, to a member table, inline rules or a generic pool.
 * Nearly all of these paths end in Choose, which remembers the sample in the pedestrian so that it
 * is not repeated at once. kNone means that nothing is said. The counters in gGates are shared by
 * all speakers of a kind and advance as comments are requested, so asking for a sample is not free
 * of side effects.
 */
#include <algorithm>

#include "audio/entities/EntitySounds.h"
#include "audio/entities/PedCommentTable.h"
#include "audio/manager/AudioManager.h"
#include "base/FrameTimer.h"
#include "base/Hash.h"
#include "control/camera/Camera.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/modelinfo/BaseModelInfo.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "world/WorldGrid.h"

using namespace PedComments;

namespace {

constexpr int32_t kNone = AudioSample::kNone;
// A next comment time with this value never runs out; only pain still gets through.
constexpr uint32_t kBlockedForGood = 0xFFFFFFFFu;

// Comment types that matter to the selectors.
enum CommentType : int32_t {
    Generic103 = 103,
    Pain104 = 104,
    Pain105 = 105,
    Pain106 = 106,
    Generic107 = 107,
    Generic108 = 108,
    Cheer109 = 109,
    Type110 = 110,
    Type111 = 111,
    Type112 = 112,
    Loudspeaker114 = 114,
    Loudspeaker115 = 115,
    Generic120 = 120,
    Gated122 = 122,
    Type123 = 123,
    Silent127 = 127,
    Type128 = 128,
    Type129 = 129,
    Type130 = 130,
    Type131 = 131,
    Type133 = 133,
    Gated134 = 134,
    Type135 = 135,
    Generic139 = 139,
    Type140 = 140,
    Type141 = 141,
    Type142 = 142,
    Type144 = 144,
    Type145 = 145,
    Type155 = 155,
    Type156 = 156,
    Disembodied200 = 200,
    Disembodied201 = 201,
};

// Pedestrian models with voices of their own.
constexpr int32_t kPlayerModel = 0;
constexpr int32_t kSixVoiceModel = 1;
// This range only says that a model may be a special character. Which one it is comes from the
// model's name, in SpecialCharacterOf.
constexpr int32_t kFirstSpecialModel = 109;
constexpr int32_t kLastSpecialModel = 129;
constexpr int32_t kVoicesOfModel1 = 6;
// Samples of one voice; the next voice has the same layout 22 samples further on.
constexpr int32_t kVoiceStrideModel1 = 22;

/// The fifteen special characters, in the order in which their names are matched.
constexpr std::array<std::string_view, kSpecialCharacters> kSpecialNames = {
    "harbourmaster", "twin_ada",      "twin_bea", "ole_brandt", "per_brandt", "netmaker", "dockboss",  "dockboss_coat",
    "preacher",      "preacher_robe", "keeper",   "smuggler",   "ferryman",   "mayor",    "innkeeper",
};

/// The player's gates: some types are said only on every fourth or eighth request.
struct PlayerGates {
    uint8_t type116 = 0, type117 = 0, type121 = 0, type122 = 0, type123 = 0, type136 = 0, type138 = 0;
    uint8_t type144to146 = 0, type148 = 0;
    uint8_t model1Type134 = 0; ///< The six-voice pedestrians' own.
};

// All counters start at 0, which is the open position, so the first request of a gated type
// passes.
PlayerGates gGates;

// Takes one of the manager's four random values by the low two bits of the handle. Pedestrians
// whose handles differ by a multiple of 4 share a value, and a negative handle still gives an
// index of 0 to 3.
uint32_t RandomFor(const CPed& ped) {
    return gAudioManager.random[static_cast<size_t>(ped.audioHandle & 3)];
}

// Callers take this modulo a number of voices, so a negative handle is raised to 0 to keep the
// result from going negative.
int32_t EntityIndexOf(const CPed& ped) {
    return std::max(ped.audioHandle, 0);
}

/// A variant from `count` samples at `first`, never the one said last.
int32_t Choose(CPed& ped, int32_t first, int32_t count, uint32_t r) {
    // Leaves the last comment as it was and avoids a remainder by zero.
    if (count <= 0) {
        return kNone;
    }
    int32_t c = first + static_cast<int32_t>(r % static_cast<uint32_t>(count));
    // A repeat moves on to the next sample and wraps at the end: with 15 samples at 4813, drawing
    // 4827 again gives 4813. A single sample has no alternative and may repeat.
    if (count > 1 && c == ped.speech.lastCommentSample) {
        c = c == first + count - 1 ? first : c + 1;
    }
    ped.speech.lastCommentSample = c;
    return c;
}

int32_t Choose(CPed& ped, int32_t first, int32_t count) {
    return Choose(ped, first, count, RandomFor(ped));
}

// Says nothing and also clears the memory, so the next comment may be the same sample as the one
// before the silence.
int32_t Silent(CPed& ped) {
    ped.speech.lastCommentSample = kNone;
    return kNone;
}

// Open on the first request of every period, and counted whether open or not: with a period of 4,
// requests 1, 5 and 9 pass. The period must not be 0.
bool Gate(uint8_t& counter, uint8_t period) {
    const bool open = counter == 0;
    counter = static_cast<uint8_t>((counter + 1) % period);
    return open;
}

template <size_t N>
bool Lists(const std::array<uint8_t, N>& list, int32_t type) {
    // Unused places in the list hold 0, so type 0 is ruled out or it would match the padding.
    return std::find(list.begin(), list.end(), static_cast<uint8_t>(type)) != list.end() && type != 0;
}

// The two pools hold different samples, and the second also answers type 128, on which the first
// stays silent.
int32_t ByFallback(CAudioManager& manager, CPed& ped, Fallback fallback, int32_t type) {
    return fallback == Fallback::Generic ? manager.GetGenericPedCommentSample(&ped, type)
                                         : manager.GetGenericPedCommentSample2(&ped, type);
}

// The order decides: a run wins over the silent list, that over the kept list, and only a type in
// none of them reaches the fallback pool. Silent and kept both return kNone, but only silent makes
// the pedestrian forget its last comment.
int32_t FromMember(CAudioManager& manager, CPed& ped, const CommentMember& member, int32_t type) {
    for (const CommentRun& run : member.runs) {
        if (run.type == 0) {
            break;
        }
        if (run.type == type) {
            return Choose(ped, member.firstSample + run.offset, run.count);
        }
    }
    if (Lists(member.silent, type)) {
        return Silent(ped);
    }
    if (Lists(member.kept, type)) {
        return kNone;
    }
    return ByFallback(manager, ped, member.fallback, type);
}

// ---- The player ----

struct VoiceSetRow {
    int32_t type = 0;
    uint8_t gatePeriod = 0;                       ///< 0: not gated.
    std::array<std::array<int32_t, 2>, 4> sets{}; ///< First sample and variants for voice sets 0 to 3.
};

// Any row with a gate period needs a counter in GateOf, whose result is dereferenced without a
// test. Types 144 to 146 share both their samples and one counter, so a request for 144 also uses
// up a turn of 145.
constexpr std::array<VoiceSetRow, 11> kVoiceSetRows = {{
    {109, 0, {{{4482, 25}, {4835, 12}, {4229, 16}, {4482, 25}}}},
    {116, 8, {{{4741, 30}, {4978, 31}, {4446, 36}, {5130, 26}}}},
    {117, 8, {{{4695, 35}, {4960, 18}, {4407, 29}, {5101, 19}}}},
    {121, 4, {{{4622, 39}, {4926, 25}, {4354, 33}, {5063, 12}}}},
    {123, 4, {{{4599, 23}, {4915, 11}, {4338, 16}, {5046, 17}}}},
    {128, 0, {{{4730, 11}, {4436, 10}, {4436, 10}, {5120, 10}}}},
    {136, 4, {{{4506, 20}, {4847, 25}, {4245, 25}, {4506, 20}}}},
    {138, 4, {{{4557, 42}, {4897, 18}, {4299, 39}, {5026, 20}}}},
    {144, 4, {{{4526, 31}, {4872, 25}, {4270, 29}, {5009, 17}}}},
    {145, 4, {{{4526, 31}, {4872, 25}, {4270, 29}, {5009, 17}}}},
    {146, 4, {{{4526, 31}, {4872, 25}, {4270, 29}, {5009, 17}}}},
}};

// Null for a type without a counter; callers ask only for gated types.
uint8_t* GateOf(int32_t type) {
    switch (type) {
    case 116:
        return &gGates.type116;
    case 117:
        return &gGates.type117;
    case 121:
        return &gGates.type121;
    case 123:
        return &gGates.type123;
    case 136:
        return &gGates.type136;
    case 138:
        return &gGates.type138;
    case 144:
    case 145:
    case 146:
        return &gGates.type144to146;
    case 148:
        return &gGates.type148;
    default:
        return nullptr;
    }
}

int32_t PlayerVoiceSetComment(CAudioManager& manager, CPed& ped, int32_t type) {
    // Any voice set above 3 is treated as set 3, which keeps the index inside the four columns.
    const size_t set = std::min<size_t>(manager.playerVoiceSet, 3);
    if (type == 148) {
        // Type 148 is answered here, before the table is searched, as it has no row there.
        constexpr std::array<std::array<int32_t, 2>, 4> k148 = {{{4677, 18}, {4399, 8}, {4399, 8}, {5090, 11}}};
        if (!Gate(gGates.type148, 4)) {
            return kNone;
        }
        return Choose(ped, k148[set][0], k148[set][1]);
    }
    for (const VoiceSetRow& row : kVoiceSetRows) {
        if (row.type != type) {
            continue;
        }
        // The period is tested first, so GateOf is not called for the ungated types 109 and 128,
        // for which it returns null.
        if (row.gatePeriod != 0 && !Gate(*GateOf(type), row.gatePeriod)) {
            return kNone;
        }
        return Choose(ped, row.sets[set][0], row.sets[set][1]);
    }
    return manager.GetGenericPedCommentSample(&ped, type);
}

int32_t PlayerComment(CAudioManager& manager, CPed& ped, int32_t type) {
    // Comes before any gate, so requests made while the player is silent do not use up turns.
    if (manager.playerSilent || type == Generic103 || type == Silent127) {
        return kNone;
    }
    switch (type) {
    case Gated122:
        Gate(gGates.type122, 8);
        return kNone;
    // These groups do not depend on the voice set. Together they fill 4785 to 4834 without a gap,
    // so a larger count would run into the neighbouring group.
    case Pain104:
    case Generic107:
        return Choose(ped, 4797, 16);
    case Pain105:
    case Generic139:
        return Choose(ped, 4813, 15);
    case Pain106:
        return Choose(ped, 4785, 12);
    case Generic108:
        return Choose(ped, 4828, 7);
    default:
        return PlayerVoiceSetComment(manager, ped, type);
    }
}

// ---- Pedestrians with rules of their own ----

bool PlayerInState(std::initializer_list<ePedState> states) {
    // Without a player no state matches and the answer is false.
    const CPlayerPed* player = GetCurrentPlayerPed();
    return player != nullptr && std::find(states.begin(), states.end(), player->state) != states.end();
}

int32_t SixVoiceComment(CAudioManager& manager, CPed& ped, int32_t type) {
    // Dereferenced at once, so the member table must keep an entry for this model.
    const CommentMember& member = *MemberOfModel(kSixVoiceModel);
    if (type == Gated134) {
        Gate(gGates.model1Type134, 4);
        return kNone;
    }
    if (type == Type135 && PlayerInState({ePedState::Dying, ePedState::Dead, ePedState::Arrested})) {
        return kNone;
    }
    // Said only while at least one cop is in pursuit of the player.
    if (type == Type156) {
        const CPlayerPed* player = GetCurrentPlayerPed();
        if (player == nullptr || player->wanted.copsInPursuit < 1) {
            return kNone;
        }
    }
    const int32_t sample = FromMember(manager, ped, member, type);
    // Only samples from the member's own first block are moved to another voice. A sample from the
    // fallback pool has no such copies and must stay as it is.
    const bool own =
        sample != kNone && sample >= member.firstSample && sample < member.firstSample + kVoiceStrideModel1;
    // A pedestrian keeps one voice because it follows from its handle: handle 8 gives voice 2 and
    // adds 44. Choose has stored the sample before this shift, so the test against repeats still
    // compares like with like.
    return own ? sample + kVoiceStrideModel1 * (EntityIndexOf(ped) % kVoicesOfModel1) : sample;
}

// The voices lie `stride` samples apart. With first 4191, stride 7 and 2 voices, handle 3 takes
// voice 1 and speaks from 4198 to 4202. The count must be above 0, or kNone itself would be
// shifted.
int32_t WithVoice(CPed& ped, int32_t first, int32_t count, int32_t stride, int32_t voices) {
    const int32_t sample = Choose(ped, first, count);
    return sample + stride * (EntityIndexOf(ped) % voices);
}

// A case that breaks out of the switch without an answer falls to the first generic pool.
int32_t InlineComment(CAudioManager& manager, CPed& ped, int32_t model, int32_t type) {
    switch (model) {
    case 2:
        if (type == Type142) {
            return Silent(ped);
        }
        if (type == Type129) {
            return WithVoice(ped, 4191, 5, 7, 2);
        }
        if (type == Type112) {
            return WithVoice(ped, 4189, 2, 7, 2);
        }
        break;
    case 3:
        if (type == Type130 || type == Type131 || type == Type133 || type == Type144 || type == Type145) {
            return Silent(ped);
        }
        if (type == Type129) {
            return WithVoice(ped, 1390, 5, 5, 2);
        }
        break;
    case 5:
        if (type == Type140) {
            return WithVoice(ped, 318, 4, 8, 2);
        }
        if (type == Type141) {
            return WithVoice(ped, 314, 4, 8, 2);
        }
        break;
    // A single voice, so no shift by handle. Its samples 4017 to 4020 follow directly on the five
    // voices of the default case, which end at 4016.
    case 102:
        if (type == Type111) {
            return Choose(ped, 4020, 1);
        }
        if (type == Type110) {
            return Choose(ped, 4017, 3);
        }
        break;
    default: // 97 to 101, 103 and 104.
        if (type == Type110) {
            return WithVoice(ped, 3997, 3, 4, 5);
        }
        if (type == Type111) {
            return WithVoice(ped, 4000, 1, 4, 5);
        }
        break;
    }
    return manager.GetGenericPedCommentSample(&ped, type);
}

/// 1 to 15, or 0 when the model carries none of the special names.
int32_t SpecialCharacterOf(int32_t model) {
    const CBaseModelInfo* info = CModelInfoStore::Get(model);
    if (info == nullptr) {
        return 0;
    }
    for (size_t i = 0; i < kSpecialNames.size(); ++i) {
        // Compares hashes of the names, not the names. The position plus one is the character's
        // number, so reordering the list would give characters each other's voices.
        if (info->nameKey == NameKeyUpperCrc(kSpecialNames[i])) {
            return static_cast<int32_t>(i) + 1;
        }
    }
    return 0;
}

int32_t SpecialComment(CAudioManager& manager, CPed& ped, int32_t type) {
    const int32_t special = SpecialCharacterOf(ped.modelIndex);
    // A model in the special range whose name is not listed stays silent and does not use the
    // generic pool.
    if (special == 0) {
        return kNone;
    }
    // Must come before the last line: MemberOfSpecial returns null for 4 and 5, and its result is
    // dereferenced there.
    if (special == 4 || special == 5) {
        if (type == Type123) {
            return Choose(ped, 2281, 3);
        }
        if (type == Type155) {
            return Choose(ped, 2284, 2);
        }
        if (type == Type144) {
            return Choose(ped, 2278, 3);
        }
        return manager.GetGenericPedCommentSample(&ped, type);
    }
    return FromMember(manager, ped, *MemberOfSpecial(special), type);
}

bool IsPain(int32_t type) {
    return type >= Pain104 && type <= Pain106;
}

int32_t ByModel(CAudioManager& manager, CPed& ped, int32_t type) {
    const int32_t model = ped.modelIndex;
    if (model == kPlayerModel) {
        return PlayerComment(manager, ped, type);
    }
    if (model == kSixVoiceModel) {
        return SixVoiceComment(manager, ped, type);
    }
    // Also takes in 97 to 104, which InlineComment serves mostly through its default case.
    if (model == 2 || model == 3 || model == 5 || model == 102 || (model >= 97 && model <= 104)) {
        return InlineComment(manager, ped, model, type);
    }
    if (model == 77 || model == 78) {
        return kNone;
    }
    if (model >= kFirstSpecialModel && model <= kLastSpecialModel) {
        return SpecialComment(manager, ped, type);
    }
    if (const CommentMember* member = MemberOfModel(model)) {
        return FromMember(manager, ped, *member, type);
    }
    // Reached by models that have neither rules nor a member of their own.
    return manager.GetGenericPedCommentSample(&ped, type);
}

} // namespace

int32_t CAudioManager::GetPedCommentSample(CPed* ped, int32_t type) {
    if (ped == nullptr) {
        return kNone;
    }
    const uint32_t next = ped->speech.nextCommentTime;
    // A pedestrian is held back while knocked down or until its next comment time; at exactly that
    // time it may speak. Pain ignores all of this, so even a knocked-down pedestrian can cry out.
    const bool blocked =
        ped->state == ePedState::KnockedDown || next == kBlockedForGood || next > CFrameTimer::gameTime;
    if (blocked && !IsPain(type)) {
        return kNone;
    }
    // Tested before the model, so the player keeps the player's voice whatever model is in use.
    if (ped->IsPlayer()) {
        return PlayerComment(*this, *ped, type);
    }
    return ByModel(*this, *ped, type);
}

// The first shared pool. The pedestrian must not be null, and its last comment is updated here as
// well.
int32_t CAudioManager::GetGenericPedCommentSample(CPed* ped, int32_t type) {
    switch (type) {
    case Generic103:
        return Choose(*ped, 2587, 28);
    case Generic107:
    case Generic139:
        return Choose(*ped, 2615, 51);
    case Generic108:
        return Choose(*ped, 2666, 21);
    case Generic120:
        return Choose(*ped, 2687, 23);
    default:
        return kNone;
    }
}

// The second shared pool, used by members whose fallback is Generic2.
int32_t CAudioManager::GetGenericPedCommentSample2(CPed* ped, int32_t type) {
    switch (type) {
    case Generic103:
        return Choose(*ped, 1464, 16);
    case Generic107:
    case Generic139:
        return Choose(*ped, 1480, 34);
    case Generic108:
        return Choose(*ped, 1514, 11);
    case Generic120:
        return Choose(*ped, 1525, 13);
    case Type128:
        return Choose(*ped, 1538, 11);
    default:
        return kNone;
    }
}

namespace {

constexpr float kPedCommentRange = 40.0f;
constexpr float kLoudspeakerRange = 400.0f;
constexpr uint8_t kClearVolume = 127;
constexpr uint8_t kBlockedVolume = 31;
constexpr uint8_t kCommentLife = 10; ///< Frames a comment waits for its sample.

// A count of 0 means that the type has no speakerless comment.
struct Speakerless {
    int32_t first = 0;
    int32_t count = 0;
    float range = 0.0f;
};

/// Comments without a pedestrian: loudspeakers and voices from nowhere.
Speakerless SpeakerlessComment(int32_t type) {
    switch (type) {
    case Loudspeaker114:
        return {3098, 29, kLoudspeakerRange};
    case Loudspeaker115:
        return {3069, 29, kLoudspeakerRange};
    // Types 200 and 201 borrow the samples that the two generic pools use for type 107.
    case Disembodied200:
        return {2615, 51, kPedCommentRange};
    case Disembodied201:
        return {1480, 34, kPedCommentRange};
    default:
        return {};
    }
}

// Only the building flag is set in the filter. The line runs from the camera, which stands for the
// listener.
bool ListenerSees(const CVector& position) {
    CWorldFilter buildingsOnly;
    buildingsOnly.buildings = true;
    return CWorldGrid::TestLineOfSight(gCamera.m_matrix.position, position, buildingsOnly);
}

} // namespace

void CAudioManager::RequestPedComment(EntitySounds::AudioDistance& speaker, int32_t type) {
    int32_t sample = kNone;
    float range = kPedCommentRange;
    if (speaker.ped != nullptr) {
        // Tested before a sample is chosen, so a pedestrian that may not comment uses up no gate
        // and keeps its last comment.
        if (!speaker.ped->speech.commentsAllowed) {
            return;
        }
        sample = GetPedCommentSample(speaker.ped, type);
    } else {
        const Speakerless choice = SpeakerlessComment(type);
        if (choice.count == 0) {
            return;
        }
        // There is no pedestrian to remember the last sample, so the same one may come twice in a
        // row.
        const uint32_t r = random[static_cast<size_t>(request.entityIndex & 3)];
        sample = choice.first + static_cast<int32_t>(r % static_cast<uint32_t>(choice.count));
        range = choice.range;
    }
    // Compares squares, 1600 for 40 units and 160000 for 400, so no root is taken for a speaker
    // out of range. The sample has been chosen by then, so a distant pedestrian still advances its
    // gates and its last comment.
    if (sample == kNone || speaker.distanceSquared >= range * range) {
        return;
    }
    // Stores the root in the speaker, where the other services of the same frame can use it again.
    const float distance =
        EntitySounds::TakeDistance(speaker.distanceComputed, speaker.distanceSquared, speaker.distance);
    // A building in between lowers the emitting volume to about a quarter, 31 of 127, before
    // distance is applied.
    const uint8_t emitting = ListenerSees(request.position) ? kClearVolume : kBlockedVolume;
    const uint8_t volume = ComputeVolume(emitting, range, distance);
    if (volume == 0) {
        return;
    }
    PedCommentEntry entry;
    entry.sample = static_cast<uint32_t>(sample);
    entry.entityIndex = request.entityIndex;
    entry.position = request.position;
    entry.distance = distance;
    entry.volume = volume;
    entry.framesToLive = kCommentLife;
    // Marks pain comments in the entry, using the same test that lets them past a pedestrian's
    // silence.
    entry.noHistory = IsPain(type);
    AddPedCommentToQueue(comments, comments.current, entry);
}

void CAudioManager::SetPedCommentsAllowed(CPed* ped, bool allowed) {
    if (ped != nullptr) {
        ped->speech.commentsAllowed = allowed;
    }
}

void CAudioManager::SetPlayerVoiceSet(int32_t voiceSet, uint32_t holdMs) {
    constexpr int32_t kLastVoiceSet = 3;
    // A rejected call changes neither the voice set nor its hold time.
    if (voiceSet < 0 || voiceSet > kLastVoiceSet || !initialised) {
        return;
    }
    playerVoiceSet = static_cast<uint8_t>(voiceSet);
    // An absolute game time, so each accepted call replaces the earlier hold instead of adding to
    // it.
    voiceSetHoldUntil = CFrameTimer::gameTime + holdMs;
}
