/*
 * Manages the drawable elements of a simple model, one for each level of detail: it stores and
 * frees them, clones the first for new instances and picks one by distance. Each level has a draw
 * distance, which the camera's multiplier scales whenever it is read. Levels from
 * firstDamagedElement on show the damaged object. After a definition file has been read,
 * SetupBigModel links a model seen from afar to its near partner by name. Elements are also
 * written to images and restored from them, and in that case the image owns their memory.
 */
#include "streaming/modelinfo/SimpleModelInfo.h"

#include "base/Hash.h"
#include "base/Log.h"
#include "base/RelocBlobWriter.h"
#include "control/camera/Camera.h"
#include "render/scene/SceneElement.h"
#include "render/scene/SceneFrame.h"
#include "streaming/DataMode.h"
#include "streaming/ImageChecks.h"
#include "streaming/SceneImage.h"
#include "streaming/SceneImageCheck.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/ObjectNameTable.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Time and weapon models inherit nearly everything from the simple model, but each class needs a
// prototype of its own to be written as what it is.
const cClassPrototype& kSimplePrototype = cClassPrototypeRegistry::Register<CSimpleModelInfo>("CSimpleModelInfo");
const cClassPrototype& kTimePrototype = cClassPrototypeRegistry::Register<CTimeModelInfo>("CTimeModelInfo");
const cClassPrototype& kWeaponPrototype = cClassPrototypeRegistry::Register<CWeaponModelInfo>("CWeaponModelInfo");

/// A model drawn from farther than this is a big model.
constexpr float kBigModelDistance = 300.0f;
constexpr float kNearDistanceWithoutPartner = 100.0f;
/// Where a big model keeps its near distance.
constexpr int kNearDistanceSlot = 2;

// The frame is read first, because the element can no longer be asked for it once destroyed.
void DestroyWithFrame(SceneElement* element) {
    SceneFrame* frame = element->GetFrame();
    SceneElement::Destroy(element);
    SceneFrame::Destroy(frame);
}

/// A big model and its partner differ only in the first three characters of their names.
std::string_view PartnerKey(std::string_view name) {
    // The limit keeps substr from throwing on a name shorter than three characters. "LODtower" and
    // "abctower" both give "tower".
    constexpr size_t kPrefixLength = 3;
    return name.substr(std::min(name.size(), kPrefixLength));
}

// Iterates by reference so that the writer gets the address of each slot in the array.
void WriteElements(CSimpleModelInfo::Elements& elements, cRelocBlobWriter& writer) {
    for (SceneElement*& element : elements) {
        if (element != nullptr) {
            RelocWrite_Element(element, writer);
            writer.AddPointer(&element);
        }
    }
}

/// The name of the day or night twin; empty when the name says neither.
std::string TwinName(std::string_view name) {
    // Whatever follows the suffix is dropped: "shop_nt01" gives "shop_dy". The night suffix is
    // looked for first, anywhere in the name.
    constexpr std::pair<std::string_view, std::string_view> kSuffixes[] = {{"_nt", "_dy"}, {"_dy", "_nt"}};
    for (const auto& [own, other] : kSuffixes) {
        const size_t found = name.find(own);
        if (found != std::string_view::npos) {
            return std::string(name.substr(0, found)).append(other);
        }
    }
    return {};
}

} // namespace

bool CSimpleModelInfo::SetLodElement(int level, SceneElement* element) {
    if (level < 0 || level >= kMaxElements || element == nullptr) {
        LogError("Model %s: no level of detail %d", GetName(), level);
        return false;
    }
    SceneElement* replaced = std::exchange(elements[level], element);
    // Each filled slot holds one set of references, so only a slot that was empty adds one. A
    // replaced element is destroyed unless it is the same one again or its memory belongs to an
    // image.
    if (replaced == nullptr) {
        AddRenderObjectRefs();
    } else if (replaced != element && !gDataMode.imageData) {
        DestroyWithFrame(replaced);
    }
    // Applied as each element arrives, so the Unlit flag must be set before the elements are.
    if (flags.Test(SimpleModelFlag::Unlit)) {
        element->flags &= ~SceneElement::kFlagLit;
    }
    return true;
}

void CSimpleModelInfo::DeleteRenderObject() {
    if (gDataMode.imageData) {
        FreeName();
        // One removal for the whole array, matching the single addition in RestoreAfterLoad. The
        // elements themselves are not destroyed, as they are part of the image.
        if (std::exchange(elements, {}) != Elements{}) {
            RemoveRenderObjectRefs();
        }
        return;
    }
    // The array is emptied before the loop starts, so the model no longer points at elements that
    // are being destroyed. References are removed once for each element, as SetLodElement added
    // them.
    for (SceneElement* element : std::exchange(elements, {})) {
        if (element != nullptr) {
            DestroyWithFrame(element);
            RemoveRenderObjectRefs();
        }
    }
}

SceneObject* CSimpleModelInfo::CreateInstance() {
    return CreateInstanceAt(SceneMatrix::Identity());
}

// The instance is always a clone of level 0 with a frame of its own, so moving it does not affect
// the model. A model that is not loaded gives null.
SceneObject* CSimpleModelInfo::CreateInstanceAt(const SceneMatrix& matrix) {
    if (elements[0] == nullptr) {
        return nullptr;
    }
    SceneFrame* frame = SceneFrame::Create();
    frame->Transform(matrix, SceneCombine::Replace);
    SceneElement* instance = elements[0]->Clone();
    instance->SetFrame(frame);
    return instance;
}

SceneObject* CSimpleModelInfo::GetRenderObject() const {
    return elements[0];
}

SceneElement* CSimpleModelInfo::GetLodElement(int level) const {
    // A level must lie within the declared number as well as within the array.
    return level >= 0 && level < std::min<int>(numElements, kMaxElements) ? elements[level] : nullptr;
}

// Draw distances must rise with the level for this to find the most detailed match. With 50, 150
// and 300 and a multiplier of 1, a distance of 100 gives level 1, while 300 gives null because the
// comparison is strict.
SceneElement* CSimpleModelInfo::GetElementForDistance(float distance) const {
    const int first = flags.Test(SimpleModelFlag::UseDamagedElements) ? firstDamagedElement : 0;
    for (int level = first; level < numElements; ++level) {
        if (GetLodDistance(level) > distance) {
            return GetLodElement(level);
        }
    }
    return nullptr;
}

SceneElement* CSimpleModelInfo::GetLargestElementWithin(float distance) const {
    return distance < GetLargestLodDistance() ? elements[LargestElementIndex()] : nullptr;
}

// A level outside the array uses the nearest valid slot. A stored 100 becomes 120 with a
// multiplier of 1.2.
float CSimpleModelInfo::GetLodDistance(int level) const {
    return lodDistances[std::clamp(level, 0, kMaxElements - 1)] * gCamera.m_lodMultiplier;
}

float CSimpleModelInfo::GetLargestLodDistance() const {
    return GetLodDistance(LargestElementIndex());
}

float CSimpleModelInfo::GetNearDistance() const {
    return GetLodDistance(kNearDistanceSlot);
}

// With three elements, the damaged ones starting at 2, the answer is 1 while intact and 2 once
// damaged. If firstDamagedElement is 0 there are no damaged levels and the last of all counts. A
// model with no elements gives 0.
int CSimpleModelInfo::LargestElementIndex() const {
    const bool lastOfAll = firstDamagedElement == 0 || flags.Test(SimpleModelFlag::UseDamagedElements);
    return std::clamp((lastOfAll ? numElements : firstDamagedElement) - 1, 0, kMaxElements - 1);
}

void CSimpleModelInfo::SetupBigModel(const ObjectNameTable& names) {
    // A negative distance marks a model that must not be treated as big: -500 becomes 500 and the
    // flag stays off. The mark is lost in the process, so a second call would see an ordinary 500.
    if (lodDistances[0] < 0.0f) {
        lodDistances[0] = -lodDistances[0];
        return;
    }
    if (lodDistances[0] <= kBigModelDistance || partner != nullptr) {
        return;
    }
    flags.Set(SimpleModelFlag::BigModel);
    FindBigModelPartner(names);
    if (partner == nullptr) {
        lodDistances[kNearDistanceSlot] = kNearDistanceWithoutPartner;
    } else {
        // Copies the stored distance without the camera's multiplier, because GetNearDistance
        // applies that on reading. The slot is otherwise the third level's draw distance, which a
        // big model therefore gives up.
        lodDistances[kNearDistanceSlot] = partner->lodDistances[partner->LargestElementIndex()];
        flags.Clear(SimpleModelFlag::DrawSorted);
    }
}

void CSimpleModelInfo::FindBigModelPartner(const ObjectNameTable& names) {
    // Finds this model's entry by identity, since names in the table are cut to a fixed length. A
    // model that was not recorded gets no partner.
    const auto own = std::find_if(names.entries.begin(), names.entries.end(),
                                  [this](const auto& entry) { return CModelInfoStore::Get(entry.modelIndex) == this; });
    if (own == names.entries.end()) {
        return;
    }
    for (const ObjectNameTable::Entry& entry : names.entries) {
        CSimpleModelInfo* candidate = CModelInfoStore::GetSimple(entry.modelIndex);
        // The first match in the order of the file wins, and a model never becomes its own
        // partner.
        if (candidate != nullptr && candidate != this && PartnerKey(entry.name) == PartnerKey(own->name)) {
            partner = candidate;
            return;
        }
    }
}

// Closes gaps among the declared levels. With A, nothing, B and the damaged level at 2, the result
// is A, B with two elements and the damaged level at 1.
void CSimpleModelInfo::CompactElements() {
    const int declared = std::min<int>(numElements, kMaxElements);
    const auto end = std::remove(elements.begin(), elements.begin() + declared, nullptr);
    // std::remove leaves old values behind the new end, here a second B, which would otherwise be
    // written twice.
    std::fill(end, elements.begin() + declared, nullptr);
    const auto left = static_cast<int>(end - elements.begin());
    const int firstDamaged = firstDamagedElement - (declared - left);
    firstDamagedElement = static_cast<uint8_t>(firstDamaged > 0 && firstDamaged < left ? firstDamaged : 0);
    numElements = static_cast<uint8_t>(left);
}

void* CSimpleModelInfo::WriteRenderObjectToBlob(cRelocBlobWriter& writer) {
    if (elements == Elements{}) {
        return nullptr;
    }
    CompactElements();
    // Pointers are registered in the copy, so the live model keeps its own. WriteToBlob differs in
    // this: it registers the model's own array.
    Elements* record = writer.AddCopy(elements);
    WriteElements(*record, writer);
    return record;
}

void CSimpleModelInfo::WriteToBlob(cRelocBlobWriter& writer) {
    CBaseModelInfo::WriteToBlob(writer);
    if (elements != Elements{}) {
        CompactElements();
        WriteElements(elements, writer);
    }
    // Only the link is registered; the partner is a model in its own right and is not written
    // here.
    writer.AddPointer(&partner);
}

void CSimpleModelInfo::RestoreAfterLoad(void* record, std::string_view modelName) {
    SetName(modelName);
    // Copies the pointers, not the elements, so the image must stay in memory for as long as the
    // model uses them.
    elements = *static_cast<const Elements*>(record);
    AddRenderObjectRefs();
    for (SceneElement* element : elements) {
        if (element != nullptr) {
            SnapshotRestoreElementTextures(element);
        }
    }
}

const char* CSimpleModelInfo::AddImageRecordToCheck(const void* record, SceneImageCheck& check) const {
    const auto* stored = static_cast<const Elements*>(record);
    // Checked before the elements are read, since the record itself might reach past the end of
    // the image.
    if (!check.Bounds().Holds(stored)) {
        return "the model's record runs out of its image";
    }
    std::ranges::for_each(*stored, [&check](const SceneElement* element) { check.AddElement(element); });
    return nullptr;
}

void CSimpleModelInfo::AddToBlob(cRelocBlobWriter& writer) {
    AddAsClass(writer, kSimplePrototype);
}

void CTimeModelInfo::AddToBlob(cRelocBlobWriter& writer) {
    AddAsClass(writer, kTimePrototype);
}

void CWeaponModelInfo::AddToBlob(cRelocBlobWriter& writer) {
    AddAsClass(writer, kWeaponPrototype);
}

// Both models must be defined before this is called, since only numbers already in the table are
// searched. Success links this model to the twin but not the twin back. On failure otherTimeModel
// stays as it was.
CTimeModelInfo* CTimeModelInfo::FindDayNightPartner(std::string_view modelName) {
    const std::string twinName = TwinName(modelName);
    if (twinName.empty()) {
        return nullptr;
    }
    const uint32_t twinKey = NameKeyUpperCrc(twinName);
    for (int index = 0; index < CModelInfoStore::kNumModels; ++index) {
        CTimeModelInfo* twin = CModelInfoStore::GetTime(index);
        if (twin != nullptr && twin->nameKey == twinKey) {
            otherTimeModel = index;
            return twin;
        }
    }
    return nullptr;
}
