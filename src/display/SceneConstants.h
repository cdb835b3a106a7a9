#pragma once

#include "display/FloatTypes.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

/// While this is off, as it is while a draw list is being filled, scene constants cannot be set.
extern bool gImmediateConstants;

// Named shader constants. Any code sets them by index; a program receives those it uses before its next draw.
namespace Display {

enum class EConstantTable : int32_t { Vertex = 0, Fragment = 1 };

enum class EVertexConstant : uint32_t {
    View = 0,
    Projection = 1,
    ViewProjection = 2,
    ShadowViewProjection = 3,
    ViewPosition = 4,
    ViewDirection = 5,
    ScreenDimensions = 6, ///< Pixels wide and high, then the virtual screen's 640 and 448.
    FogColour = 7,
    FogParameters = 8, ///< Start, length, near clip, end.
    AmbientColour = 9,
    EmissiveColour = 10,
    Light0Direction = 11,
    Light1Direction = 12,
    Light2Direction = 13,
    Light3Direction = 14,
    Light0Colour = 15,
    Light1Colour = 16,
    Light2Colour = 17,
    Light3Colour = 18,
    Transform = 19,
    Custom0 = 20,
    Custom1 = 21,
    Custom2 = 22,
    Custom3 = 23,
    Custom4 = 24,
    TextureParams = 25,
    BoneTransforms = 26,
};

enum class EFragmentConstant : uint32_t {
    AmbientColour = 0,
    EmissiveColour = 1,
    Custom0 = 2,
    Custom1 = 3,
    Custom2 = 4,
    Custom3 = 5,
    Custom4 = 6,
    Custom5 = 7,
    Custom6 = 8,
    Custom7 = 9,
    Custom8 = 10,
    CustomMatrix1 = 11,
    CustomMatrix2 = 12,
};

inline constexpr uint32_t kNumVertexConstants = 27;
inline constexpr uint32_t kNumFragmentConstants = 13;

/// A skin's palette: each bone is three vectors, the x, y and z columns of its matrix.
inline constexpr int32_t kMaxBones = 64;
inline constexpr int32_t kVectorsPerBone = 3;
inline constexpr int32_t kFloatsPerBone = 4 * kVectorsPerBone;

struct SceneConstant {
    std::string name;
    uint32_t nameHash = 0;
    std::vector<float> data; ///< Its size is the constant's capacity.
    int32_t count = 0;       ///< Floats of `data` that are valid.
    bool isArray = false;    ///< Sent as an array of vectors.
    uint32_t version = 0;    ///< Rises with every change of value; 0 while never set.
};

using SceneConstantTable = std::map<uint32_t, SceneConstant>;

/// The key of shader, uniform and attribute names and of texture paths.
constexpr uint32_t HashName(std::string_view name) {
    uint32_t hash = 0;
    for (const char c : name) {
        hash = hash * 31u + static_cast<uint32_t>(static_cast<int8_t>(c));
    }
    return hash;
}

constexpr uint32_t HashName(const char* name) {
    return name ? HashName(std::string_view(name)) : 0;
}

/// Registers the constants of EVertexConstant and EFragmentConstant.
void InitSceneUniformNames();

/// Returns every constant to its never-set state; part of the display's shut-down.
void ResetSceneConstants();

/// An index that is registered already stays as it is.
void RegisterSceneConstant(EConstantTable table, uint32_t index, std::string_view name, int32_t floats);

/// `count` is in floats; more than the constant holds is ignored.
void SetSceneConstant(EConstantTable table, uint32_t index, const float* data, int32_t count);
void SetSceneConstantArray(EVertexConstant index, const float* data, int32_t count);

inline void SetSceneConstant(EVertexConstant index, const float* data, int32_t count) {
    SetSceneConstant(EConstantTable::Vertex, static_cast<uint32_t>(index), data, count);
}

inline void SetSceneConstant(EFragmentConstant index, const float* data, int32_t count) {
    SetSceneConstant(EConstantTable::Fragment, static_cast<uint32_t>(index), data, count);
}

inline void SetSceneConstant(EVertexConstant index, const Float4& value) {
    SetSceneConstant(index, value.data(), 4);
}
inline void SetSceneConstant(EFragmentConstant index, const Float4& value) {
    SetSceneConstant(index, value.data(), 4);
}

/// The hash of a constant's name; 0 when it is not registered.
uint32_t GetSceneConstantHash(EConstantTable table, uint32_t index);

/// Records are never removed, so pointers to them stay valid.
const SceneConstantTable& GetSceneConstants(EConstantTable table);

/// Set when the current program may be missing a constant's latest value.
extern bool gSceneConstantsDirty;

} // namespace Display
