/*
 * Answers yes-or-no questions about a model from its index, by range, by short list or by its
 * model info.
 */
#include "world/ModelTraits.h"

#include "streaming/ModelIndices.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"

bool IsTreeModel(int modelIndex) {
    return CModelIndices::IsInRange(modelIndex, ModelEntry::Tree3, ModelEntry::TreeNew6);
}

bool IsWindowGlassModel(int modelIndex) {
    const CSimpleModelInfo* info = CModelInfoStore::GetSimple(modelIndex);
    // The tests run left to right, so a null `info` ends them before the pointer is used.
    return info != nullptr && info->IsSimpleOrTime() && info->IsWindowGlass();
}

bool IsExplosiveObjectModel(int modelIndex) {
    return CModelIndices::IsAnyOf(modelIndex, {ModelEntry::Barrel4, ModelEntry::PetrolPump, ModelEntry::CarWashPump});
}
