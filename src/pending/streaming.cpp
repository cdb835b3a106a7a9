/*
 * Accepts scene elements and groups for writing or texture restoring, but writes nothing and
 * changes neither.
 */
#include "streaming/SceneImage.h"

void RelocWrite_Element(SceneElement*, cRelocBlobWriter&) {}

void RelocWrite_ElementGroup(SceneElementGroup*, cRelocBlobWriter&) {}

void SnapshotRestoreElementTextures(SceneElement*) {}

void SnapshotRestoreTextures(SceneElementGroup*) {}
