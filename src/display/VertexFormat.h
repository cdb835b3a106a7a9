#pragma once

#include <cstdint>
#include <vector>

namespace Display {

/// A row of the table of vertex layouts. Every value from 0 to 46 is a row; those in use are named.
enum class EVertexFormat : int32_t {
    PostProcess = 18,   ///< Float position x2, uv.
    WaterLit = 27,      ///< Float position, uv, normal.
    Water = 29,         ///< Float position, uv.
    ModelColoured = 31, ///< Short position x4, byte uv x4, byte colour.
    Sprite = 32,        ///< Short position x4, unsigned short uv, byte colour.
    Immediate3D = 33,   ///< Float position, uv, byte colour.
    ModelLit = 35,      ///< Short position x4, byte uv x4, short normal x4.
    ModelSkinned = 37,  ///< As ModelLit, then byte bones x4, unsigned short weights x4.
    World = 39,         ///< As ModelColoured, then a float uv scale.
    None = 47,          ///< No attributes.
};

enum class EVertexAttribute : int32_t {
    Position = 1,
    Colour0 = 2,
    TexCoord0 = 3,
    TexCoord1 = 4,
    TexCoord2 = 5,
    TexCoord3 = 6,
    Normal0 = 7,
    Normal1 = 8,
};

struct VertexAttribute {
    EVertexAttribute kind = EVertexAttribute::Position;
    int32_t location = 0; ///< Filled in when a shader is built; -1 when its program lacks the attribute.
    int32_t components = 0;
    uint32_t type = 0;       ///< GL component type.
    bool normalised = false; ///< Never set: the shaders scale integers themselves.
    int32_t stride = 0;      ///< Bytes.
    int32_t offset = 0;      ///< Bytes from the start of the vertex.
};

/// Empty for a format without attributes.
std::vector<VertexAttribute> BuildVertexLayout(EVertexFormat format);
int32_t GetVertexAttributeCount(EVertexFormat format);
/// Bytes; 0 for a format without attributes.
int32_t GetVertexStride(EVertexFormat format);

} // namespace Display
