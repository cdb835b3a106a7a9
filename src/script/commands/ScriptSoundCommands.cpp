// Sounds that the script plays at a point, once or until it removes them.

#include "audio/PositionalSound.h"
#include "audio/SoundFrontEnd.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "world/Pools.h"

#include <algorithm>
#include <iterator>

namespace {

/// Script sounds that are heard as front-end sounds, without a place.
struct FrontEndSound {
    // The number that the script passes, matched against the sound operand of PlaySoundAt.
    int32_t scriptSound = 0;
    eSoundEvent event = eSoundEvent::None;
};

// Only PlaySoundAt looks here; AddSoundAt gives every sound a place.
constexpr FrontEndSound kFrontEndSounds[] = {
    {1, eSoundEvent::MissionStageDone}, {7, eSoundEvent::CountdownThree}, {8, eSoundEvent::CountdownTwo},
    {9, eSoundEvent::CountdownOne},     {10, eSoundEvent::CountdownGo},   {13, eSoundEvent::PickupBought},
    {14, eSoundEvent::GarageNoMoney},   {16, eSoundEvent::ScriptBeep},    {70, eSoundEvent::MenuSelect},
    {71, eSoundEvent::ScriptChime},
};

// A listed sound drops the point: 70 plays MenuSelect wherever the point is. Any other number
// becomes a positional sound there.
void PlaySoundAt(CVector point, int32_t sound) {
    const auto* frontEnd = std::find_if(std::begin(kFrontEndSounds), std::end(kFrontEndSounds),
                                        [&](const FrontEndSound& entry) { return entry.scriptSound == sound; });
    if (frontEnd != std::end(kFrontEndSounds)) {
        CSoundFrontEnd::PlayFrontEndSound(frontEnd->event, 0.0f);
        return;
    }
    CPositionalSound::Create(static_cast<ePositionalSoundId>(static_cast<int16_t>(sound)), point);
}

/// The handle is -1 when no record is free.
void AddSoundAt(CVector point, int32_t sound, int32_t& result) {
    // Stands as the answer if the allocation below gives null.
    result = -1;
    auto* record = new CPositionalSound;
    if (record == nullptr) {
        return;
    }
    record->soundId = static_cast<ePositionalSoundId>(sound);
    record->position = point;
    // Comes after the id and the position, so the record is already filled in when the audio side
    // receives it.
    record->audioEntity = CSoundFrontEnd::CreateOneShotEntity(record);
    result = CPools::AudioScriptObjectPool->GetHandle(record);
}

// A handle that finds no record changes nothing, so removing a sound twice does no harm.
void RemoveSound(int32_t handle) {
    CPositionalSound* record = CPools::AudioScriptObjectPool->GetFromHandle(handle);
    if (record == nullptr) {
        return;
    }
    // Must come before Reset and delete, as the record holds the only copy of the audio entity's
    // number used here.
    CSoundFrontEnd::DestroyOneShotEntity(record->audioEntity);
    record->Reset();
    delete record;
}

} // namespace

void AddScriptSoundCommands(ScriptCommandTable& table) {
    table.Add(401, "PlaySoundAt", PlaySoundAt);
    table.Add(402, "AddSoundAt", AddSoundAt);
    table.Add(403, "RemoveSound", RemoveSound);
}
