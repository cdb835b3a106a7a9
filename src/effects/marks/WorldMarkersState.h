// What the world markers' own files share.
#pragma once

#include "effects/marks/WorldMarkers.h"

namespace markers {

struct MarkerState {
    std::array<CWorldMarker, CWorldMarkers::kNumMarkers> records{};
    CWorldMarkers::ModelTable ownTable{};        ///< Loaded from the files.
    CWorldMarkers::ModelTable* models = nullptr; ///< Ours or a snapshot's; null before the first load.
};

extern MarkerState gMarkers;

/// Gives the record's model clone back and makes it free.
void FreeMarker(CWorldMarker& marker);

} // namespace markers
