/*
 * Translates render modes into GL calls, largely through rows of constant tables. The Send
 * functions remember nothing, so a repeated mode is sent again. The sampler table is read in both
 * directions: SendSamplerMode goes from a mode to GL values, and GetCreationSamplerMode from a
 * texture's values back to a mode. FitSamplerModeToLevels only swaps one mode for another and
 * sends nothing.
 */
#include "display/gl/StateTables.h"

#include "base/Convert.h"
#include "display/gl/DisplayGL.h"
#include "display/pgl/TextureRecord.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace Display {
namespace {

template <class Row, size_t kRows, class Mode>
const Row* FindRow(const Row (&rows)[kRows], Mode mode) {
    const Row* row = std::find_if(rows, rows + kRows, [mode](const Row& candidate) { return candidate.mode == mode; });
    return row == rows + kRows ? nullptr : row;
}

struct DepthRow {
    EDepthMode mode = EDepthMode::Off;
    bool test = false;
    GLenum function = GL_LESS;
    bool write = false;
};

constexpr DepthRow kDepthRows[] = {
    {EDepthMode::TestAndWrite, true, GL_LESS, true},
    {EDepthMode::Off, false, GL_LESS, false},
    {EDepthMode::TestOnly, true, GL_LESS, false},
    {EDepthMode::WriteOnly, true, GL_ALWAYS, true}, // Disabling the test would stop the writes too.
};

// Colour and alpha have their own factors and equations. Columns left out of a row take these
// defaults, so a row that names no equation adds.
struct BlendRow {
    EBlendMode mode = EBlendMode::None;
    GLenum sourceColour = GL_ONE;
    GLenum destinationColour = GL_ZERO;
    GLenum sourceAlpha = GL_ONE;
    GLenum destinationAlpha = GL_ZERO;
    GLenum colourEquation = GL_FUNC_ADD;
    GLenum alphaEquation = GL_FUNC_ADD;
};

// GL scales source and destination by their factors and then joins them. With Alpha, a source of
// 0.8 at alpha 0.25 over 0.4 gives 0.8 * 0.25 + 0.4 * 0.75 = 0.5. Subtract takes the source from
// the destination and keeps the destination's alpha. Modulate and Multiply give the same colour
// product, but the first stores the source's alpha and the second the sum of both. GL_MIN ignores
// the factors beside it.
constexpr BlendRow kBlendRows[] = {
    {EBlendMode::AdditiveAlpha, GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE},
    {EBlendMode::Additive, GL_ONE, GL_ONE, GL_ONE, GL_ONE},
    {EBlendMode::Alpha, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE},
    {EBlendMode::Modulate, GL_ZERO, GL_SRC_COLOR, GL_ONE, GL_ZERO},
    {EBlendMode::Subtract, GL_ONE, GL_ONE, GL_ZERO, GL_ONE, GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT},
    {EBlendMode::Minimum, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE, GL_MIN_EXT},
    {EBlendMode::AdditiveConstant, GL_CONSTANT_COLOR, GL_ONE, GL_CONSTANT_COLOR, GL_ONE},
    {EBlendMode::Multiply, GL_DST_COLOR, GL_ZERO, GL_ONE, GL_ONE},
    {EBlendMode::Constant, GL_CONSTANT_COLOR, GL_ONE_MINUS_CONSTANT_COLOR, GL_CONSTANT_ALPHA,
     GL_ONE_MINUS_CONSTANT_ALPHA},
    {EBlendMode::Premultiplied, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE},
    {EBlendMode::Screen, GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ONE, GL_ONE},
};

// Marks a sampler column that is not sent, so the texture keeps what it had. No GL value in the
// rows below is 0.
constexpr GLint kKept = 0;
constexpr GLint kClamp = GL_CLAMP_TO_EDGE;

// The two wraps are either both given or both kept, and so are the two filters, because
// SendSamplerMode tests just the first of each pair.
struct SamplerRow {
    ESamplerMode mode = ESamplerMode::None;
    GLint wrapS = kKept;
    GLint wrapT = kKept;
    GLint minFilter = kKept;
    GLint magFilter = kKept;
};

// The Border modes clamp to the edge, with the same values as the Clamp modes. The three
// NearestMip rows leave the wrap alone, so it depends on what the texture was given before.
constexpr SamplerRow kSamplerRows[] = {
    {ESamplerMode::RepeatNearest, GL_REPEAT, GL_REPEAT, GL_NEAREST, GL_NEAREST},
    {ESamplerMode::RepeatNearestMip, kKept, kKept, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
    {ESamplerMode::RepeatLinear, GL_REPEAT, GL_REPEAT, GL_LINEAR, GL_LINEAR},
    {ESamplerMode::RepeatLinearMip, GL_REPEAT, GL_REPEAT, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
    {ESamplerMode::RepeatTrilinear, GL_REPEAT, GL_REPEAT, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
    {ESamplerMode::RepeatKeepFilter, GL_REPEAT, GL_REPEAT},
    {ESamplerMode::BorderNearest, kClamp, kClamp, GL_NEAREST, GL_NEAREST},
    {ESamplerMode::BorderNearestMip, kKept, kKept, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
    {ESamplerMode::BorderLinear, kClamp, kClamp, GL_LINEAR, GL_LINEAR},
    {ESamplerMode::BorderLinearMip, kClamp, kClamp, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
    {ESamplerMode::BorderTrilinear, kClamp, kClamp, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
    {ESamplerMode::BorderKeepFilter, kClamp, kClamp},
    {ESamplerMode::ClampNearest, kClamp, kClamp, GL_NEAREST, GL_NEAREST},
    {ESamplerMode::ClampNearestMip, kKept, kKept, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
    {ESamplerMode::ClampLinear, kClamp, kClamp, GL_LINEAR, GL_LINEAR},
    {ESamplerMode::ClampLinearMip, kClamp, kClamp, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
    {ESamplerMode::ClampTrilinear, kClamp, kClamp, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
    {ESamplerMode::ClampKeepFilter, kClamp, kClamp},
    {ESamplerMode::ClampSRepeatTLinear, kClamp, GL_REPEAT, GL_LINEAR, GL_LINEAR},
    {ESamplerMode::ClampSRepeatTLinearMip, kClamp, GL_REPEAT, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
    {ESamplerMode::RepeatSClampTLinear, GL_REPEAT, kClamp, GL_LINEAR, GL_LINEAR},
    {ESamplerMode::RepeatSClampTLinearMip, GL_REPEAT, kClamp, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
};

/// The modes that a file texture can be found in.
constexpr ESamplerMode kCreationModes[] = {
    ESamplerMode::RepeatNearest,       ESamplerMode::RepeatLinear,
    ESamplerMode::RepeatLinearMip,     ESamplerMode::ClampNearest,
    ESamplerMode::ClampLinear,         ESamplerMode::ClampLinearMip,
    ESamplerMode::ClampSRepeatTLinear, ESamplerMode::ClampSRepeatTLinearMip,
    ESamplerMode::RepeatSClampTLinear, ESamplerMode::RepeatSClampTLinearMip,
};

struct MipPair {
    ESamplerMode plain = ESamplerMode::None;
    ESamplerMode mipmapped = ESamplerMode::None;
};

// No mode stands in two pairs, so the first match settles the result. The trilinear, keep-filter
// and mixed-wrap modes are in no pair and pass through FitSamplerModeToLevels unchanged.
constexpr MipPair kMipPairs[] = {
    {ESamplerMode::RepeatNearest, ESamplerMode::RepeatNearestMip},
    {ESamplerMode::RepeatLinear, ESamplerMode::RepeatLinearMip},
    {ESamplerMode::BorderNearest, ESamplerMode::BorderNearestMip},
    {ESamplerMode::BorderLinear, ESamplerMode::BorderLinearMip},
    {ESamplerMode::ClampNearest, ESamplerMode::ClampNearestMip},
    {ESamplerMode::ClampLinear, ESamplerMode::ClampLinearMip},
};

// The enum's value is the index, so the order of the table has to follow the enum. A negative code
// would become a huge size_t and fail the same range test.
GLenum ToGL(EStencilFunc function) {
    constexpr GLenum kFunctions[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_LEQUAL, GL_GREATER, GL_GEQUAL, GL_NOTEQUAL};
    const auto code = static_cast<size_t>(ToUnderlying(function));
    if (code >= std::size(kFunctions)) {
        assert(0); // Callers pass only the codes of the table.
        return GL_ALWAYS;
    }
    return kFunctions[code];
}

GLenum ToGL(EStencilOp operation) {
    constexpr GLenum kOperations[] = {GL_KEEP,      GL_ZERO, GL_REPLACE,   GL_INCR,
                                      GL_INCR_WRAP, GL_DECR, GL_DECR_WRAP, GL_INVERT};
    const auto code = static_cast<size_t>(ToUnderlying(operation));
    return code < std::size(kOperations) ? kOperations[code] : GL_ZERO;
}

} // namespace

void SendCullMode(ECullMode mode) {
    if (mode == ECullMode::None) {
        DisplayGL_DisableCullFace();
    } else if (mode == ECullMode::Back || mode == ECullMode::Front) {
        DisplayGL_EnableCullFace(mode == ECullMode::Back ? GL_BACK : GL_FRONT);
    }
}

void SendColourWriteMode(EColourWriteMode mode) {
    if (mode == EColourWriteMode::All || mode == EColourWriteMode::None) {
        const GLboolean write = mode == EColourWriteMode::All ? GL_TRUE : GL_FALSE;
        DisplayGL_ColorMask(write, write, write, write);
    }
}

void SendDepthMode(EDepthMode mode) {
    if (const DepthRow* row = FindRow(kDepthRows, mode)) {
        row->test ? DisplayGL_EnableDepthTest() : DisplayGL_DisableDepthTest();
        // The function is sent even when the test is off, so the depth state in GL depends on the
        // latest mode alone.
        DisplayGL_DepthFunc(row->function);
        row->write ? DisplayGL_EnableDepthWrite() : DisplayGL_DisableDepthWrite();
    }
}

void SendBlendMode(EBlendMode mode, const Float4& colour) {
    // Factors and equations stay as they were, since the next blending mode sends all of its own.
    if (mode == EBlendMode::None) {
        DisplayGL_DisableBlend();
        return;
    }
    const BlendRow* row = FindRow(kBlendRows, mode);
    if (!row) {
        return;
    }

    DisplayGL_EnableBlend();
    // The rows that blend with the constant all name it as their source colour, so this one column
    // decides whether it is sent. A new row that used it only elsewhere would blend with the
    // constant left from before.
    if (row->sourceColour == GL_CONSTANT_COLOR) {
        // Negative zero is sent as zero too; NaN passes as it is.
        const auto unit = [&colour](size_t channel) {
            const float value = colour[channel];
            return value >= 1.0f ? 1.0f : (value <= -0.0f ? 0.0f : value);
        };
        // A colour of (1.5, -0.2, 0.5, 1) is sent as (1, 0, 0.5, 1).
        DisplayGL_BlendColor(unit(0), unit(1), unit(2), unit(3));
    }
    DisplayGL_BlendEquationSeparate(row->colourEquation, row->alphaEquation);
    DisplayGL_BlendFuncSeparate(row->sourceColour, row->destinationColour, row->sourceAlpha, row->destinationAlpha);
}

void SendSamplerMode(int32_t stage, ESamplerMode mode) {
    const SamplerRow* row = FindRow(kSamplerRows, mode);
    if (row && row->wrapS != kKept) {
        DisplayGL_SetSamplerWrap(stage, GL_TEXTURE_2D, row->wrapS, row->wrapT);
    }
    if (row && row->minFilter != kKept) {
        DisplayGL_SetSamplerFilter(stage, GL_TEXTURE_2D, row->minFilter, row->magFilter);
    }
}

void ToGLStencilFunc(const StencilDesc& stencil) {
    if (!stencil.enable) {
        DisplayGL_Disable(GL_STENCIL_TEST);
        return;
    }
    DisplayGL_Enable(GL_STENCIL_TEST);
    // GL compares the masked reference with the masked stored value, in that order: GL_LESS with a
    // reference of 1 passes where 3 is stored.
    DisplayGL_StencilFunc(ToGL(stencil.function), stencil.reference, stencil.mask);
    DisplayGL_StencilOp(ToGL(stencil.fail), ToGL(stencil.depthFail), ToGL(stencil.pass));
}

// Compares both wraps and the minification filter, but not the magnification filter. A record with
// GL_REPEAT, GL_CLAMP_TO_EDGE and GL_LINEAR gives RepeatSClampTLinear; a trilinear one gives None,
// because kCreationModes has no trilinear mode.
ESamplerMode GetCreationSamplerMode(const pglTextureRecord& record) {
    for (const ESamplerMode mode : kCreationModes) {
        // The row is used without a null test, so each mode in kCreationModes needs a row in
        // kSamplerRows.
        const SamplerRow& row = *FindRow(kSamplerRows, mode);
        if (row.wrapS == record.wrapS && row.wrapT == record.wrapT && row.minFilter == record.minFilter) {
            return mode;
        }
    }
    return ESamplerMode::None;
}

// RepeatLinear becomes RepeatLinearMip for a texture of 5 levels, and RepeatLinearMip becomes
// RepeatLinear for one of 1. A count of 0 or less changes nothing.
ESamplerMode FitSamplerModeToLevels(ESamplerMode mode, int32_t levels) {
    for (const MipPair& pair : kMipPairs) {
        if (mode == pair.plain && levels >= 2) {
            return pair.mipmapped;
        }
        if (mode == pair.mipmapped && levels == 1) {
            return pair.plain;
        }
    }
    return mode;
}

} // namespace Display
