#include "peds/player/PlayerInfo.h"

CVehicle* GetCurrentPlayerVehicle() {
    return nullptr;
}
