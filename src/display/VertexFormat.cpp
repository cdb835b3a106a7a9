/*
 * Turns a format number into the attributes of one vertex, with their byte offsets and the stride.
 * All three public functions read the same constant table through ElementsOf, so count, stride and
 * layout agree with each other. Offsets are not stored but summed from the element sizes, which
 * makes the order within a row part of the data format. A number outside the table acts like an
 * empty row.
 */
#include "display/VertexFormat.h"

#include "display/gl/Gles.h"

#include <algorithm>
#include <iterator>
#include <span>

namespace Display {
namespace {

using enum EVertexAttribute;

// One attribute as the table stores it. The default value has no components, so the unused places
// at the end of a short row mark its end by themselves.
struct Element {
    EVertexAttribute kind = Position;
    GLenum type = 0;
    int32_t components = 0; ///< 0 ends a row.
    int32_t bytes = 0;
};

constexpr Element Floats(EVertexAttribute kind, int32_t count) {
    // Four bytes to a float: Floats(Position, 3) takes 12 bytes.
    return {kind, GL_FLOAT, count, count * 4};
}

constexpr Element Shorts(EVertexAttribute kind, int32_t count) {
    // Two bytes to a component, so three shorts take 6 bytes and the next attribute starts there,
    // with no rounding up to 8.
    return {kind, GL_SHORT, count, count * 2};
}

constexpr Element UShorts(EVertexAttribute kind, int32_t count) {
    return {kind, GL_UNSIGNED_SHORT, count, count * 2};
}

constexpr Element Bytes(EVertexAttribute kind, int32_t count) {
    // One byte to a component, so the count is also the size.
    return {kind, GL_UNSIGNED_BYTE, count, count};
}

// The longest rows, such as 2 and 37, fill all five places and have no end mark. A longer format
// needs a larger value here.
constexpr size_t kMaxElements = 5;

/// Attributes follow each other without padding. A format's second colour takes the kind after Colour0.
constexpr Element kFormats[][kMaxElements] = {
    /*  0 */ {Floats(Position, 4)},
    /*  1 */ {Floats(Position, 3), Floats(Normal0, 3), Floats(TexCoord0, 2), Floats(Colour0, 4)},
    /*  2 */ {Floats(Position, 3), Floats(Normal0, 3), Floats(TexCoord0, 2), Floats(TexCoord1, 2), Floats(Colour0, 4)},
    /*  3 */ {Floats(Position, 3), Floats(TexCoord0, 2), Floats(Colour0, 4)},
    /*  4 */ {Floats(Position, 3), Floats(TexCoord0, 2), Floats(TexCoord1, 4)},
    /*  5 */ {Floats(Position, 3), Floats(TexCoord0, 4), Floats(Colour0, 4)},
    /*  6 */ {Floats(Position, 3), Floats(TexCoord0, 4), Floats(Colour0, 3), Floats(TexCoord0, 3)},
    /*  7 */ {Floats(Position, 3), Floats(TexCoord0, 4), Floats(Colour0, 3)},
    /*  8 */ {Floats(Position, 4), Floats(Normal0, 4), Floats(Colour0, 4), Floats(TexCoord0, 4)},
    /*  9 */ {Floats(Position, 4), Floats(Colour0, 4), Floats(TexCoord0, 2)},
    /* 10 */ {Floats(Position, 4), Floats(Colour0, 4), Floats(TexCoord0, 2), Floats(TexCoord1, 2)},
    /* 11 */ {Floats(Position, 3), Floats(TexCoord0, 2), Floats(Colour0, 3), Floats(TexCoord0, 3)},
    /* 12 */ {Floats(Position, 4), Floats(TexCoord0, 4), Floats(Colour0, 4)},
    /* 13 */ {Floats(Position, 4), Floats(TexCoord0, 4), Floats(Colour0, 4), Floats(TexCoord1, 4)},
    /* 14 */ {Floats(Position, 4), Floats(TexCoord0, 3), Floats(Colour0, 4)},
    /* 15 */ {Floats(Position, 4), Floats(Colour0, 4)},
    /* 16 */ {Floats(Position, 3), Floats(Normal0, 3), Floats(TexCoord0, 4), Floats(Colour0, 4)},
    /* 17 */ {Floats(Position, 4), Floats(TexCoord0, 3), Floats(Normal0, 3), Floats(Colour0, 4)},
    /* 18 */ {Floats(Position, 2), Floats(TexCoord0, 2)},
    /* 19 */ {Floats(Position, 4), Floats(Colour0, 4)},
    /* 20 */ {Floats(Position, 3), Floats(Normal0, 3)},
    /* 21 */ {Floats(Position, 3), Floats(TexCoord0, 3)},
    /* 22 */ {Floats(Position, 4), Floats(TexCoord0, 4), Floats(TexCoord1, 4)},
    /* 23 */ {},
    /* 24 */ {Floats(Position, 3), Floats(TexCoord0, 2), Floats(TexCoord1, 4), Floats(TexCoord2, 4)},
    /* 25 */ {Floats(Position, 4), Floats(Normal0, 4), Floats(Colour0, 3)},
    /* 26 */ {Floats(Position, 3), Floats(TexCoord0, 4), Floats(Colour0, 4)},
    /* 27 */ {Floats(Position, 3), Floats(TexCoord0, 2), Floats(Normal0, 3)},
    /* 28 */
    {Floats(Position, 3), Floats(TexCoord0, 2), Floats(Normal0, 3), Floats(TexCoord1, 4), Floats(TexCoord2, 4)},
    /* 29 */ {Floats(Position, 3), Floats(TexCoord0, 2)},
    /* 30 */ {Shorts(Position, 3), Bytes(TexCoord0, 2), Bytes(Colour0, 4)},
    /* 31 */ {Shorts(Position, 4), Bytes(TexCoord0, 4), Bytes(Colour0, 4)},
    /* 32 */ {Shorts(Position, 4), UShorts(TexCoord0, 2), Bytes(Colour0, 4)},
    /* 33 */ {Floats(Position, 3), Floats(TexCoord0, 2), Bytes(Colour0, 4)},
    /* 34 */ {Shorts(Position, 3), Bytes(TexCoord0, 2), Shorts(Normal0, 4)},
    /* 35 */ {Shorts(Position, 4), Bytes(TexCoord0, 4), Shorts(Normal0, 4)},
    /* 36 */ {Shorts(Position, 4), Bytes(TexCoord0, 2), Shorts(Normal0, 3), Bytes(TexCoord1, 4), UShorts(TexCoord2, 4)},
    /* 37 */ {Shorts(Position, 4), Bytes(TexCoord0, 4), Shorts(Normal0, 4), Bytes(TexCoord1, 4), UShorts(TexCoord2, 4)},
    /* 38 */ {Shorts(Position, 3), Bytes(TexCoord0, 2), Bytes(Colour0, 4), Floats(TexCoord1, 2)},
    /* 39 */ {Shorts(Position, 4), Bytes(TexCoord0, 4), Bytes(Colour0, 4), Floats(TexCoord1, 2)},
    /* 40 */ {Floats(Position, 3)},
    /* 41 */ {Floats(Position, 2), Floats(Colour0, 4), Floats(TexCoord0, 2)},
    /* 42 */ {Floats(Position, 2), Floats(Colour0, 4)},
    /* 43 */ {Floats(Position, 2), Floats(TexCoord0, 2)},
    /* 44 */ {Floats(Position, 3), Floats(Colour0, 4), Floats(TexCoord0, 2)},
    /* 45 */ {Floats(Position, 3), Floats(Colour0, 4)},
    /* 46 */ {Floats(Position, 3), Floats(TexCoord0, 2)},
};
// None doubles as the row count. A row added at the end requires None to move up with it, and a
// row inserted earlier would renumber the formats after it.
static_assert(std::size(kFormats) == static_cast<size_t>(EVertexFormat::None));

// Returns the used part of a row. The span points into the constant table, so it stays valid for
// the whole run.
std::span<const Element> ElementsOf(EVertexFormat format) {
    const auto index = static_cast<size_t>(format);
    // None is 47 and stops here. A negative value does too, since the cast makes it a very large
    // index.
    if (index >= std::size(kFormats)) {
        return {};
    }
    const Element* row = kFormats[index];
    // The search is bounded by the row length, so a full row yields all five elements. Row 23 has
    // its end mark in the first place and yields none.
    return {row, std::find_if(row, row + kMaxElements, [](const Element& element) { return element.components == 0; })};
}

} // namespace

std::vector<VertexAttribute> BuildVertexLayout(EVertexFormat format) {
    // The stride covers the whole vertex, so it has to be known before the first attribute is
    // written; each attribute carries the same value.
    const int32_t stride = GetVertexStride(format);
    std::vector<VertexAttribute> layout;
    int32_t offset = 0;
    for (const Element& element : ElementsOf(format)) {
        // Location keeps its default of 0 until a shader is built. Rows 6 and 11 contain TexCoord0
        // twice, so kinds are not unique within a layout; in row 6 the two differ by offset, 12
        // and 40.
        layout.push_back({.kind = element.kind,
                          .components = element.components,
                          .type = element.type,
                          .stride = stride,
                          .offset = offset});
        // For Sprite the offsets are 0, 8 and 12: four shorts, two unsigned shorts, then four
        // bytes.
        offset += element.bytes;
    }
    return layout;
}

int32_t GetVertexAttributeCount(EVertexFormat format) {
    return static_cast<int32_t>(ElementsOf(format).size());
}

// Sums the element sizes. Sprite gives 8 + 4 + 4 = 16 bytes, and ModelSkinned 8 + 4 + 8 + 4 + 8 =
// 32.
int32_t GetVertexStride(EVertexFormat format) {
    int32_t stride = 0;
    for (const Element& element : ElementsOf(format)) {
        stride += element.bytes;
    }
    return stride;
}

} // namespace Display
