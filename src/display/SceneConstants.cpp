/*
 * Stores the values of named shader constants in two tables, one for vertex and one for fragment
 * shaders. InitSceneUniformNames fills the tables with names and capacities, and the setters then
 * copy floats into a record and raise its version when the value changes. Shaders keep pointers to
 * these records and compare versions to decide what to send, so a record must never move or go
 * away. The dirty flag tells them that a comparison is worth making.
 */
#include "display/SceneConstants.h"

#include "base/Convert.h"

#include <algorithm>
#include <array>
#include <cstring>

bool gImmediateConstants = true;

namespace Display {

bool gSceneConstantsDirty = false;

namespace {

constexpr int32_t kVector = 4;
constexpr int32_t kMatrix = 16;

// One line of the registration tables below. A row left at its defaults has 0 floats, which
// RegisterSceneConstant refuses.
template <class Index>
struct ConstantRow {
    Index index{};
    std::string_view name;
    int32_t floats = 0;
};

// Each name must match the uniform in the shader source exactly, since programs are searched by
// its hash. The last row holds 12 x 64 = 768 floats, or 192 vectors.
constexpr ConstantRow<EVertexConstant> kVertexRows[kNumVertexConstants] = {
    {EVertexConstant::View, "vc_scn_mat4_view", kMatrix},
    {EVertexConstant::Projection, "vc_scn_mat4_projection", kMatrix},
    {EVertexConstant::ViewProjection, "vc_scn_mat4_view_projection", kMatrix},
    {EVertexConstant::ShadowViewProjection, "vc_scn_mat4_sdw_view_projection", kMatrix},
    {EVertexConstant::ViewPosition, "vc_scn_vec4_view_position", kVector},
    {EVertexConstant::ViewDirection, "vc_scn_vec4_view_direction", kVector},
    {EVertexConstant::ScreenDimensions, "vc_scn_vec4_screen_dimensions", kVector},
    {EVertexConstant::FogColour, "vc_scn_vec4_fog_colour", kVector},
    {EVertexConstant::FogParameters, "vc_scn_vec4_fog_parameters", kVector},
    {EVertexConstant::AmbientColour, "vc_scn_vec4_ambient_colour", kVector},
    {EVertexConstant::EmissiveColour, "vc_scn_vec4_emissive_colour", kVector},
    {EVertexConstant::Light0Direction, "vc_scn_vec4_light0_dir", kVector},
    {EVertexConstant::Light1Direction, "vc_scn_vec4_light1_dir", kVector},
    {EVertexConstant::Light2Direction, "vc_scn_vec4_light2_dir", kVector},
    {EVertexConstant::Light3Direction, "vc_scn_vec4_light3_dir", kVector},
    {EVertexConstant::Light0Colour, "vc_scn_vec4_light0_col", kVector},
    {EVertexConstant::Light1Colour, "vc_scn_vec4_light1_col", kVector},
    {EVertexConstant::Light2Colour, "vc_scn_vec4_light2_col", kVector},
    {EVertexConstant::Light3Colour, "vc_scn_vec4_light3_col", kVector},
    {EVertexConstant::Transform, "vc_ins_mat4_transform", kMatrix},
    {EVertexConstant::Custom0, "vc_ins_vec4_custom0", kVector},
    {EVertexConstant::Custom1, "vc_ins_vec4_custom1", kVector},
    {EVertexConstant::Custom2, "vc_ins_vec4_custom2", kVector},
    {EVertexConstant::Custom3, "vc_ins_vec4_custom3", kVector},
    {EVertexConstant::Custom4, "vc_ins_vec4_custom4", kVector},
    {EVertexConstant::TextureParams, "vc_ins_vec4_texture_params", kVector},
    // GL reports an array under the name of its first element.
    {EVertexConstant::BoneTransforms, "vc_ins_mat4_transforms[0]", kFloatsPerBone* kMaxBones},
};

constexpr ConstantRow<EFragmentConstant> kFragmentRows[kNumFragmentConstants] = {
    {EFragmentConstant::AmbientColour, "fc_scn_vec4_ambient_colour", kVector},
    {EFragmentConstant::EmissiveColour, "fc_scn_vec4_emissive_colour", kVector},
    {EFragmentConstant::Custom0, "fc_ins_vec4_custom0", kVector},
    {EFragmentConstant::Custom1, "fc_ins_vec4_custom1", kVector},
    {EFragmentConstant::Custom2, "fc_ins_vec4_custom2", kVector},
    {EFragmentConstant::Custom3, "fc_ins_vec4_custom3", kVector},
    {EFragmentConstant::Custom4, "fc_ins_vec4_custom4", kVector},
    {EFragmentConstant::Custom5, "fc_ins_vec4_custom5", kVector},
    {EFragmentConstant::Custom6, "fc_ins_vec4_custom6", kVector},
    {EFragmentConstant::Custom7, "fc_ins_vec4_custom7", kVector},
    {EFragmentConstant::Custom8, "fc_ins_vec4_custom8", kVector},
    {EFragmentConstant::CustomMatrix1, "fc_ins_mat4_custom1", kMatrix},
    {EFragmentConstant::CustomMatrix2, "fc_ins_mat4_custom2", kMatrix},
};

SceneConstantTable vertexTable;
SceneConstantTable fragmentTable;

// Any value other than Vertex yields the fragment table, so callers that may hold a bad value
// check IsTable first.
SceneConstantTable& TableOf(EConstantTable table) {
    return table == EConstantTable::Vertex ? vertexTable : fragmentTable;
}

bool IsTable(EConstantTable table) {
    return table == EConstantTable::Vertex || table == EConstantTable::Fragment;
}

// Null for an unknown table or an unregistered index. The pointer stays good while other constants
// are added, because std::map does not move its elements.
SceneConstant* Find(EConstantTable table, uint32_t index) {
    if (!IsTable(table)) {
        return nullptr;
    }
    const auto found = TableOf(table).find(index);
    return found == TableOf(table).end() ? nullptr : &found->second;
}

// Ignores the call as a whole when setting is switched off, the constant is unknown, or the count
// is not between 1 and the capacity; nothing is cut short. The caller's data must hold `count`
// floats.
void Set(SceneConstant* constant, const float* data, int32_t count, bool isArray) {
    if (!gImmediateConstants || !constant || !data || count <= 0 || count > std::ssize(constant->data)) {
        return;
    }

    // An array that grows has changed even when its new floats equal the ones stored behind its end.
    const bool grows = constant->version != 0 && count > constant->count;
    const size_t bytes = static_cast<size_t>(count) * sizeof(float);
    // Suppose 24 floats are stored, then 12 new ones, then 24 whose first 12 match the new ones
    // and whose rest match the old tail. The bytes are equal, yet the count must go from 12 back
    // to 24. A first value of all zero bytes equals the initial fill, so the version stays 0;
    // uniforms of a newly linked program are zero as well.
    if (grows || std::memcmp(constant->data.data(), data, bytes) != 0) {
        std::memcpy(constant->data.data(), data, bytes);
        constant->count = count;
        ++constant->version;
    }
    constant->isArray = isArray;
    // Raised even for an unchanged value; the version check at upload keeps it from being sent
    // again.
    gSceneConstantsDirty = true;
}

} // namespace

// Must run before shaders are built, since a shader looks up the registered constants only while
// building. Running it twice changes nothing.
void InitSceneUniformNames() {
    for (const auto& row : kVertexRows) {
        RegisterSceneConstant(EConstantTable::Vertex, ToUnderlying(row.index), row.name, row.floats);
    }
    for (const auto& row : kFragmentRows) {
        RegisterSceneConstant(EConstantTable::Fragment, ToUnderlying(row.index), row.name, row.floats);
    }
}

void ResetSceneConstants() {
    for (SceneConstantTable* table : {&vertexTable, &fragmentTable}) {
        // The records are cleared in place and not erased, because shaders hold pointers to them.
        for (auto& [index, constant] : *table) {
            std::fill(constant.data.begin(), constant.data.end(), 0.0f);
            constant.count = 0;
            constant.version = 0;
        }
    }
    gImmediateConstants = true;
}

void RegisterSceneConstant(EConstantTable table, uint32_t index, std::string_view name, int32_t floats) {
    if (IsTable(table) && floats > 0) {
        // The vector starts with all its floats at zero and is not resized later, so its size
        // serves as the limit in Set.
        TableOf(table).try_emplace(
            index, SceneConstant{std::string(name), HashName(name), std::vector<float>(static_cast<size_t>(floats))});
    }
}

void SetSceneConstant(EConstantTable table, uint32_t index, const float* data, int32_t count) {
    Set(Find(table, index), data, count, false);
}

// Differs from SetSceneConstant only in marking the record as an array, which changes how the
// upload sends it.
void SetSceneConstantArray(EVertexConstant index, const float* data, int32_t count) {
    Set(Find(EConstantTable::Vertex, ToUnderlying(index)), data, count, true);
}

uint32_t GetSceneConstantHash(EConstantTable table, uint32_t index) {
    const SceneConstant* constant = Find(table, index);
    return constant ? constant->nameHash : 0;
}

const SceneConstantTable& GetSceneConstants(EConstantTable table) {
    return TableOf(table);
}

} // namespace Display
