/*
 * Hands a ped its pending weapon once the weapon's models are loaded, and requests them on every
 * call until then.
 */
#include "gameplay/weapons/WeaponData.h"
#include "peds/Ped.h"
#include "streaming/ResourceStreamer.h"

void CPed::GiveStreamedWeapon() {
    if (weapons.pending == WeaponType::None) {
        return;
    }
    const CWeaponDataEntry& data = CWeaponData::Get(weapons.pending);
    bool loaded = true;
    // A negative model number means there is none to load.
    for (const int32_t model : {data.modelId, data.secondPartModelId}) {
        if (model >= 0) {
            CResourceStreamer::RequestResource(model, {ResourceFlag::Wanted});
            loaded = loaded && CResourceStreamer::IsLoaded(model);
        }
    }
    if (loaded) {
        AddWeapon(weapons.pending, weapons.pendingAmmo);
        weapons.pending = WeaponType::None;
    }
}
