#pragma once

/// Police cars parked across the roads ahead of a wanted player.
class CPoliceRoadblocks {
public:
    static void Init();
    static void Update();
    /// Forgets the road blocks that the script has placed.
    static void ClearScriptBlocks();
};
