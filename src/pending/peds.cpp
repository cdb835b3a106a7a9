// Stand-ins for pedestrian and player behaviour that is not written yet.

#include "peds/player/PlayerInfo.h"

CVector GetPlayerFocusPoint(int playerIndex) {
    return gPlayers[playerIndex].GetPosition();
}
float GetCurrentPlayerHeading() {
    return 0.0f;
}
