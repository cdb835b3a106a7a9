#pragma once

#include <cstdint>

/// What a pedestrian can be asked to say. A lower value takes precedence. The values double as sound
/// events of the speaker's audio entity.
enum class SpeechPhrase : uint16_t {
    Death = 103, ///< Replaces any pending phrase, and is said at once.
    SeverePain = 104,
    MildPain = 105,
    HardLanding = 106,
    HitByBullet = 107,
    Burning = 108,
    BeingArrested = 109,
    Arresting = 110,
    UndercoverChallenge = 111, ///< An undercover officer gets out of his car.
    RopeDescent = 112,
    CopDrawsBaton = 113,
    HelicopterLoudspeaker = 114,
    PatrolLoudspeaker = 115,
    PlayerShoots = 116,
    PlayerLocksOn = 117,
    HandsUp = 118,
    Cower = 119,
    Scream = 120, ///< While fleeing, or trapped in a vehicle.
    Jacking = 121,
    Harass = 122,
    Jacked = 123,
    Harassed = 124,
    Revived = 125,
    AnswerCop = 126,
    ServiceOver = 127,
    ServiceInProgress = 128,
    CopAims = 129,
    CopsSurround = 130,
    CopClosesIn = 131,
    LoneCopPursues = 132,
    CopCallsOthers = 133,
    CopQuestions = 134,
    CopPursues = 135,
    PlayerTauntsCop = 136,
    HailTaxi = 137,
    Threaten = 138, ///< Aims at somebody or throws a blow.
    Hit = 139,
    MedicTreats = 140,
    MedicArrives = 141,
    Evade = 142,
    FleeAttacker = 143,
    CrashOtherVehicle = 144, ///< A driver hit by anything but a car.
    CrashCar = 145,
    AnnoyedDriver = 146,
    ScriptRemark = 147, ///< Asked for only by the script.
    Solicit = 148,
    Musing = 149,  ///< Never asked for.
    Protest = 150, ///< Never asked for.
    FiremanAtFire = 151,
    Lost = 152,
    Greeting = 153, ///< Never asked for.
    Admire = 154,
    Shocked = 155, ///< Looks on at a body or an explosion.
    Bumped = 156,
    Chat = 157,
    WaitForMe = 158,
    None = 209,
};

inline constexpr SpeechPhrase kFirstSpeechPhrase = SpeechPhrase::Death;
inline constexpr SpeechPhrase kLastSpeechPhrase = SpeechPhrase::WaitForMe;
inline constexpr int kNumSpeechPhrases = 56;
