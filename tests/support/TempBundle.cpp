/*
 * Mounts two temporary folders as the game's file system, which is shut down before either is
 * deleted, because members and base outlive the destructor's body.
 */
#include "support/TempBundle.h"

#include "platform/FileAccess.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

namespace test {

TempBundle::TempBundle() {
    Remount();
}

TempBundle::~TempBundle() {
    FileSystem_Shutdown();
}

void TempBundle::Remount() {
    FileSystem_Shutdown();
    Platform::SetRootFolders(Path().string(), userFolder.Path().string());
    Platform::Initialise();
    CFileAccess::SelectDir("");
}

} // namespace test
