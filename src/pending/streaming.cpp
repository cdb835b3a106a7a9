#include "streaming/ResourceStreamer.h"
#include "streaming/SceneImage.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "streaming/anim/ElementGroupAnimation.h"

int CAnimStore::GetFileIndex(std::string_view) {
    return -1;
}

void CAnimStore::AddRef(int) {}

void CAnimStore::Release(int) {}

void RelocWrite_Element(SceneElement*, cRelocBlobWriter&) {}

void RelocWrite_ElementGroup(SceneElementGroup*, cRelocBlobWriter&) {}

void SnapshotRestoreElementTextures(SceneElement*) {}

void SnapshotRestoreTextures(SceneElementGroup*) {}

void CResourceStreamer::RemoveResource(int) {}

void CElementGroupAnimData::Destroy(CElementGroupAnimData*) {}

void RemoveAllAssocs(SceneElementGroup*) {}

CAnimAssoc* GetFirstAssoc(SceneElementGroup*) {
    return nullptr;
}

void UpdateElementGroupAnimation(SceneElementGroup*, bool, float) {}
