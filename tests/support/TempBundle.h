#pragma once

#include "support/TempDir.h"

namespace test {

/// A temporary folder mounted as the game's bundle, with a second one as the player's folder.
/// Loose files can be opened by the game as soon as they are written.
class TempBundle : public TempDir {
public:
    TempBundle();
    ~TempBundle();

    /// Starts the file system afresh; needed only after writing a "game.wad".
    void Remount();

    const TempDir& UserFolder() const { return userFolder; }

private:
    TempDir userFolder;
};

} // namespace test
