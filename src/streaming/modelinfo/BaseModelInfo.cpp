/*
 * Holds what the model kinds have in common: name key, collision model, texture dictionary,
 * effects and the counts that keep shared resources loaded. Users of a model take references
 * through AddRef, while loaded scene objects take theirs through AddRenderObjectRefs; both count
 * on the same dictionary slot. The data mode flag changes ownership: with image data, names are
 * not stored and collision models are not deleted here.
 */
#include "streaming/modelinfo/BaseModelInfo.h"

#include "base/Hash.h"
#include "base/RelocBlobWriter.h"
#include "base/StringUtil.h"
#include "streaming/DataMode.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/PedModelInfo.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "world/collision/BuiltinModels.h"
#include "world/collision/CollisionModel.h"

#include <limits>

void CBaseModelInfo::Shutdown() {
    SetColModel(nullptr, false);
    // Must come before ClearTexDictionary: element groups release their dictionary reference in
    // here and need texDictionary to still hold the slot.
    DeleteRenderObject();
    FreeName();
    ClearEffects();
    ClearTexDictionary();
}

void CBaseModelInfo::WriteToBlob(cRelocBlobWriter& writer) {
    // This empties the live model's name as well, so GetName gives an empty string after writing;
    // nameKey stays.
    FreeName();
    AddToBlob(writer);
    // The built-in shapes live outside every image, which refers to them by their registration.
    if (IsBuiltinCollisionModel(colModel)) {
        writer.AddRegisteredObjectRef(&colModel);
        return;
    }
    if (colModel != nullptr) {
        colModel->WriteImage(writer, true);
    }
    writer.AddPointer(&colModel);
}

void CBaseModelInfo::AddAsClass(cRelocBlobWriter& writer, const cClassPrototype& prototype) {
    writer.AddObject(this, prototype.objectSize, alignof(CBaseModelInfo));
    writer.AddVtableFixup(this, prototype);
}

CSimpleModelInfo* CBaseModelInfo::AsSimple() {
    return IsSimple() ? static_cast<CSimpleModelInfo*>(this) : nullptr;
}

CTimeModelInfo* CBaseModelInfo::AsTime() {
    return type == ModelInfoType::Time ? static_cast<CTimeModelInfo*>(this) : nullptr;
}

CWeaponModelInfo* CBaseModelInfo::AsWeapon() {
    return type == ModelInfoType::Weapon ? static_cast<CWeaponModelInfo*>(this) : nullptr;
}

CElementGroupModelInfo* CBaseModelInfo::AsElementGroup() {
    // Covers whatever is not simple, so vehicles, peds, interiors and extra components are
    // returned too, not just the type ElementGroup.
    return IsSimple() ? nullptr : static_cast<CElementGroupModelInfo*>(this);
}

CVehicleModelInfo* CBaseModelInfo::AsVehicle() {
    return type == ModelInfoType::Vehicle ? static_cast<CVehicleModelInfo*>(this) : nullptr;
}

CPedModelInfo* CBaseModelInfo::AsPed() {
    return type == ModelInfoType::Ped ? static_cast<CPedModelInfo*>(this) : nullptr;
}

void CBaseModelInfo::SetName(std::string_view text) {
    // The key is taken from the uncut text: a name of 30 letters is stored as 23 plus the
    // terminator, but is still found by all 30.
    nameKey = NameKeyUpperCrc(text);
    if (!gDataMode.imageData) {
        CopyString(name, text);
    }
}

void CBaseModelInfo::FreeName() {
    CopyString(name, "");
}

void CBaseModelInfo::SetColModel(CCollisionModel* model, bool owned) {
    // Passing the current model again does not delete it and only updates the ownership flag,
    // which is how ownership can be given up or taken on.
    if (ownsColModel && colModel != model && !gDataMode.imageData) {
        delete colModel;
    }
    colModel = model;
    ownsColModel = owned && model != nullptr;
}

// Takes no reference. References are released on whichever slot texDictionary holds at that
// moment, so it must not change while some are held.
void CBaseModelInfo::SetTexDictionary(std::string_view dictionaryName) {
    int slot = CTexDictionaryPool::FindSlot(dictionaryName);
    if (slot == CTexDictionaryPool::kNoSlot) {
        slot = CTexDictionaryPool::AddSlot(dictionaryName);
    }
    texDictionary = static_cast<int16_t>(slot);
}

void CBaseModelInfo::AddTexDictionaryRef() {
    CTexDictionaryPool::AddRef(texDictionary);
}

void CBaseModelInfo::RemoveTexDictionaryRef() {
    CTexDictionaryPool::Release(texDictionary);
}

int CBaseModelInfo::GetTexDictionaryRefCount() const {
    return CTexDictionaryPool::GetRefCount(texDictionary);
}

void CBaseModelInfo::AddRef() {
    ++refCount;
    AddTexDictionaryRef();
}

void CBaseModelInfo::RemoveRef() {
    // A surplus call does nothing, so it cannot take away a dictionary reference that belongs to
    // another holder.
    if (refCount > 0) {
        --refCount;
        RemoveTexDictionaryRef();
    }
}

void CBaseModelInfo::AddRenderObjectRefs() {
    AddTexDictionaryRef();
    // The animation file should be resolved before this runs. If the index were found between this
    // and RemoveRenderObjectRefs, the latter would release a reference that was never taken.
    if (GetAnimFileIndex() != kNone) {
        CAnimStore::AddRef(GetAnimFileIndex());
    }
}

void CBaseModelInfo::RemoveRenderObjectRefs() {
    RemoveTexDictionaryRef();
    if (GetAnimFileIndex() != kNone) {
        CAnimStore::Release(GetAnimFileIndex());
    }
}

void CBaseModelInfo::ClearEffects() {
    firstEffect = kNone;
    numEffects = 0;
}

bool CBaseModelInfo::AddEffect(const CModelEffect* effect) {
    // The subtraction needs a pointer into the store's own array.
    const auto index = static_cast<int16_t>(effect - CModelInfoStore::GetEffectStore().data());
    if (numEffects == 0) {
        firstEffect = index;
    } else if (index != firstEffect + numEffects || numEffects == std::numeric_limits<uint8_t>::max()) {
        return false;
    }
    ++numEffects;
    return true;
}

std::span<CModelEffect> CBaseModelInfo::GetEffects() const {
    // With no effects firstEffect may be -1, which would become a huge offset below.
    if (numEffects == 0) {
        return {};
    }
    return CModelInfoStore::GetEffectStore().subspan(static_cast<size_t>(firstEffect), numEffects);
}

void ModelAnimFile::SetName(std::string_view fileName) {
    // "null" does not clear a name that was set earlier and is still pending.
    if (!EqualsIgnoreCase(fileName, "null")) {
        CopyString(pendingName, fileName);
    }
}

void ModelAnimFile::Resolve() {
    if (pendingName[0] != '\0') {
        index = CAnimStore::GetFileIndex(pendingName);
        // With the pending name gone, a further call keeps the index instead of looking it up
        // again.
        CopyString(pendingName, "");
    }
}
