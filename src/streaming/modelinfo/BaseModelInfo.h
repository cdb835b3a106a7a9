#pragma once

#include "streaming/modelinfo/ModelEffect.h"

#include <cstdint>
#include <span>
#include <string_view>

class CCollisionModel;
class CElementGroupModelInfo;
class CPedModelInfo;
class CSimpleModelInfo;
class CTimeModelInfo;
class CVehicleModelInfo;
class CWeaponModelInfo;
class SceneObject;
class SceneImageCheck;
class cRelocBlobWriter;
struct SceneMatrix;
struct cClassPrototype;

enum class ModelInfoType : uint8_t {
    Simple = 1,
    Mlo = 2,
    Time = 3,
    Weapon = 4,
    ElementGroup = 5,
    Vehicle = 6,
    Ped = 7,
    ExtraComponents = 8,
};

/// What a model is: its name, textures, collision shape and effects. The kinds add how it is drawn.
class CBaseModelInfo {
public:
    static constexpr size_t kNameCapacity = 24; ///< With the terminator.
    static constexpr int16_t kNone = -1;        ///< No dictionary, effect, object data or animation file.

    explicit CBaseModelInfo(ModelInfoType modelType) : type(modelType) {}
    CBaseModelInfo(const CBaseModelInfo&) = delete;
    CBaseModelInfo& operator=(const CBaseModelInfo&) = delete;
    virtual ~CBaseModelInfo() = default;

    /// Releases all that the model holds. The name key and the reference count stay.
    virtual void Shutdown();
    /// Releases the model's own scene objects, as when it streams out.
    virtual void DeleteRenderObject() = 0;
    /// A new scene object for an entity; null while the model is not loaded.
    virtual SceneObject* CreateInstance() = 0;
    virtual SceneObject* CreateInstanceAt(const SceneMatrix& matrix) = 0;
    /// The model's own scene object; null while it is not loaded.
    virtual SceneObject* GetRenderObject() const = 0;

    // Only some kinds have an animation file.
    virtual void SetAnimFileName(std::string_view /*fileName*/) {}
    /// Turns the animation file's name into its index, once the animation store knows its files.
    virtual void ResolveAnimFile() {}
    virtual int32_t GetAnimFileIndex() const { return kNone; }

    /// Takes the scene objects from the loaded image of a record made by `WriteRenderObjectToBlob`.
    virtual void RestoreAfterLoad(void* record, std::string_view modelName) = 0;
    /// Before RestoreAfterLoad: hands the scene objects of such a record, in a loaded image, to the check. Null when
    /// the record itself lies inside the image, else the fault.
    virtual const char* AddImageRecordToCheck(const void* record, SceneImageCheck& check) const = 0;
    /// Adds the model and all that it holds to a relocatable image.
    virtual void WriteToBlob(cRelocBlobWriter& writer);
    /// Adds a record of the scene objects alone and returns it; null when the model is not loaded.
    virtual void* WriteRenderObjectToBlob(cRelocBlobWriter& writer) = 0;
    /// Adds this object's own bytes, with the key of its class.
    virtual void AddToBlob(cRelocBlobWriter& writer) = 0;

    /// Simple, time and weapon models: those drawn as single elements.
    bool IsSimple() const { return IsSimpleOrTime() || type == ModelInfoType::Weapon; }
    bool IsSimpleOrTime() const { return type == ModelInfoType::Simple || type == ModelInfoType::Time; }

    // The model as one of its kinds; null when it is of another.
    CSimpleModelInfo* AsSimple();
    CTimeModelInfo* AsTime();
    CWeaponModelInfo* AsWeapon();
    CElementGroupModelInfo* AsElementGroup();
    CVehicleModelInfo* AsVehicle();
    CPedModelInfo* AsPed();

    /// The text is cut to fit; the key is that of the whole name.
    void SetName(std::string_view text);
    const char* GetName() const { return name; }
    /// Forgets the text; look-ups go by the key and still work.
    void FreeName();

    CCollisionModel* GetColModel() const { return colModel; }
    /// Replaces the collision model, freeing the old one if it is owned. An owned one must come from `new`.
    void SetColModel(CCollisionModel* model, bool owned);

    /// Uses the dictionary slot of this name, adding one if there is none.
    void SetTexDictionary(std::string_view dictionaryName);
    void ClearTexDictionary() { texDictionary = kNone; }
    void AddTexDictionaryRef();
    void RemoveTexDictionaryRef();
    int GetTexDictionaryRefCount() const;

    /// Each user of the model also holds its texture dictionary.
    void AddRef();
    void RemoveRef();

    void ClearEffects();
    /// Gives the model a record of the store's effect array, which must directly follow the model's last one.
    bool AddEffect(const CModelEffect* effect);
    std::span<CModelEffect> GetEffects() const;

    uint32_t nameKey = 0; ///< `NameKeyUpperCrc` of the name: what look-ups compare.
    const ModelInfoType type;
    uint8_t numEffects = 0;
    bool ownsColModel = false;           ///< Otherwise it is a built-in one or another model's.
    CCollisionModel* colModel = nullptr; ///< Null when the model has none.
    int16_t firstEffect = kNone;         ///< Index into the store's effect array.
    int16_t objectDataIndex = kNone;     ///< Entry of the object data table; models that have one can be knocked about.
    int16_t refCount = 0;                ///< Entities and other users that hold the model.
    int16_t texDictionary = kNone;       ///< Slot in `CTexDictionaryPool`.

protected:
    // Each loaded scene object holds the model's texture dictionary and animation file.
    void AddRenderObjectRefs();
    void RemoveRenderObjectRefs();
    /// The body of every `AddToBlob`.
    void AddAsClass(cRelocBlobWriter& writer, const cClassPrototype& prototype);

private:
    char name[kNameCapacity] = {};
};

/// The animation file of a model: named by its definition line, and looked up once all definitions are read.
class ModelAnimFile {
public:
    /// The word "null", in any case, stands for no file.
    void SetName(std::string_view fileName);
    void Resolve();
    /// -1 for none, and until it is resolved.
    int32_t GetIndex() const { return index; }

private:
    char pendingName[CBaseModelInfo::kNameCapacity] = {};
    int32_t index = CBaseModelInfo::kNone;
};
