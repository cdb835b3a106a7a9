#pragma once

#include "base/FlagSet.h"
#include "streaming/modelinfo/BaseModelInfo.h"

#include <array>

class SceneElement;
struct ObjectNameTable;
enum class WeaponType : int32_t;

/// Bit numbers. The comments give the object flag of the definition file that sets each one.
enum class SimpleModelFlag : uint8_t {
    Road = 2,                ///< 0x001, and any model whose collision is mostly road. Drawn first.
    UseDamagedElements = 3,  ///< Set by the renderer while it looks up the element of a damaged object.
    BigModel = 4,            ///< Stands in for a detailed model from afar.
    NoFade = 5,              ///< 0x002: appears at once at its draw distance.
    DrawSorted = 6,          ///< 0x004 or 0x008: drawn last, back to front.
    Additive = 7,            ///< 0x008.
    Underground = 8,         ///< 0x010: belongs to the tunnels.
    Unlit = 9,               ///< 0x020.
    NoDepthWrite = 10,       ///< 0x040.
    ReceivesNoShadows = 11,  ///< 0x080.
    InEveryLevel = 12,       ///< 0x100: as a big building it belongs to no one level.
    WindowGlass = 13,        ///< 0x200: a pane that the glass effect draws. Bit 5 of the high byte.
    ModelledWindowGlass = 14 ///< 0x400: a pane drawn with its own mesh. Bit 6 of the high byte.
};

using SimpleModelFlags = FlagSet<SimpleModelFlag, 16>;

/// A building or prop: up to three scene elements, each with a draw distance. The intact levels of detail come first,
/// then any damaged ones. Distances are stored unscaled; the getters apply the camera's draw-distance multiplier.
class CSimpleModelInfo : public CBaseModelInfo {
public:
    static constexpr int kMaxElements = 3;
    using Elements = std::array<SceneElement*, kMaxElements>;

    CSimpleModelInfo() : CBaseModelInfo(ModelInfoType::Simple) {}

    void DeleteRenderObject() override;
    SceneObject* CreateInstance() override;
    SceneObject* CreateInstanceAt(const SceneMatrix& matrix) override;
    SceneObject* GetRenderObject() const override;
    void RestoreAfterLoad(void* record, std::string_view modelName) override;
    const char* AddImageRecordToCheck(const void* record, SceneImageCheck& check) const override;
    void WriteToBlob(cRelocBlobWriter& writer) override;
    void* WriteRenderObjectToBlob(cRelocBlobWriter& writer) override;
    void AddToBlob(cRelocBlobWriter& writer) override;

    /// Takes over the element, with the frame that it has or is about to get. When `level` is not 0 to 2 the answer is
    /// false and the element stays the caller's.
    bool SetLodElement(int level, SceneElement* element);
    SceneElement* GetLodElement(int level) const;
    /// The first element that is drawn at this distance, or null.
    SceneElement* GetElementForDistance(float distance) const;
    /// The farthest intact element, if it is drawn at this distance.
    SceneElement* GetLargestElementWithin(float distance) const;

    void SetLodDistances(float first, float second, float third) { lodDistances = {first, second, third}; }
    float GetLodDistance(int level) const;
    float GetLargestLodDistance() const;
    /// For a big model: the distance within which its partner is drawn instead.
    float GetNearDistance() const;

    /// Makes this a big model if it is drawn from far enough. Runs after every object definition file.
    void SetupBigModel(const ObjectNameTable& names);
    void FindBigModelPartner(const ObjectNameTable& names);

    bool IsBigModel() const { return flags.Test(SimpleModelFlag::BigModel); }
    bool IsWindowGlass() const {
        return flags.TestAny({SimpleModelFlag::WindowGlass, SimpleModelFlag::ModelledWindowGlass});
    }

    Elements elements{};                            ///< Null while not loaded.
    std::array<float, kMaxElements> lodDistances{}; ///< World units. A big model's third is its near distance.
    uint8_t numElements = 0;                        ///< 1 to 3.
    uint8_t firstDamagedElement = 0;                ///< 1 or 2; 0 when all are intact.
    uint8_t alpha = 0;                              ///< Fade-in after streaming, 0 to 255.
    SimpleModelFlags flags;
    CSimpleModelInfo* partner = nullptr; ///< The detailed model that a big model stands in for.

protected:
    explicit CSimpleModelInfo(ModelInfoType modelType) : CBaseModelInfo(modelType) {}

private:
    int LargestElementIndex() const;
    void CompactElements();
};

/// A simple model that shows only between two hours of the day.
class CTimeModelInfo final : public CSimpleModelInfo {
public:
    CTimeModelInfo() : CSimpleModelInfo(ModelInfoType::Time) {}

    void AddToBlob(cRelocBlobWriter& writer) override;

    /// Finds and records the twin whose name has "_dy" for "_nt" or the reverse. The caller links the twin back.
    CTimeModelInfo* FindDayNightPartner(std::string_view modelName);

    int32_t hourOn = 0;
    int32_t hourOff = 0;
    int32_t otherTimeModel = kNone; ///< Model number of the day or night twin.
};

/// A simple model that is held in the hand.
class CWeaponModelInfo final : public CSimpleModelInfo {
public:
    CWeaponModelInfo() : CSimpleModelInfo(ModelInfoType::Weapon) {}

    void SetAnimFileName(std::string_view fileName) override { animFile.SetName(fileName); }
    void ResolveAnimFile() override { animFile.Resolve(); }
    int32_t GetAnimFileIndex() const override { return animFile.GetIndex(); }
    void AddToBlob(cRelocBlobWriter& writer) override;

    void SetWeaponType(WeaponType newType) { weaponType = newType; }
    WeaponType GetWeaponType() const { return weaponType; }

private:
    ModelAnimFile animFile;
    WeaponType weaponType{};
};
