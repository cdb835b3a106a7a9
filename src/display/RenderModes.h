#pragma once

#include <cstdint>

// The vocabulary of render states. A `NotSent` value marks a state that GL has not been told yet.
namespace Display {

enum class ECullMode : int32_t { None = 0, Back = 1, Front = 2, NotSent = 3 };

enum class EColourWriteMode : int32_t { All = 0, None = 1, NotSent = 3 };

enum class EDepthMode : int32_t { TestAndWrite = 0, Off = 1, TestOnly = 2, WriteOnly = 3, NotSent = 5 };

enum class EBlendMode : int32_t {
    None = 0,
    AdditiveAlpha = 1, ///< source x source alpha + destination
    Additive = 2,      ///< source + destination
    Alpha = 3,
    Modulate = 4, ///< destination x source; replaces the alpha
    Subtract = 5, ///< destination - source
    Minimum = 6,
    AdditiveConstant = 7, ///< source x constant colour + destination
    Multiply = 8,         ///< source x destination; adds the alphas
    Constant = 9,         ///< the constant colour weighs source against destination
    Premultiplied = 10,
    Screen = 11,
    NotSent = 14,
};

/// Wrapping and filtering. The `Border` modes clamp to the edge, as GL ES has no border colour.
enum class ESamplerMode : int32_t {
    None = 0,
    RepeatNearest = 1,
    RepeatNearestMip = 2,
    RepeatLinear = 3,
    RepeatLinearMip = 4,
    RepeatTrilinear = 5,
    RepeatKeepFilter = 6,
    BorderNearest = 7,
    BorderNearestMip = 8,
    BorderLinear = 9,
    BorderLinearMip = 10,
    BorderTrilinear = 11,
    BorderKeepFilter = 12,
    ClampNearest = 13,
    ClampNearestMip = 14,
    ClampLinear = 15,
    ClampLinearMip = 16,
    ClampTrilinear = 17,
    ClampKeepFilter = 18,
    ClampSRepeatTLinear = 19,
    ClampSRepeatTLinearMip = 20,
    RepeatSClampTLinear = 21,
    RepeatSClampTLinearMip = 22,
};

enum class EStencilFunc : int32_t {
    Always = 0,
    Never = 1,
    Less = 2,
    LessOrEqual = 3,
    Greater = 4,
    GreaterOrEqual = 5,
    NotEqual = 6,
};

enum class EStencilOp : int32_t {
    Keep = 0,
    Zero = 1,
    Replace = 2,
    Increment = 3,
    IncrementWrap = 4,
    Decrement = 5,
    DecrementWrap = 6,
    Invert = 7,
};

enum class EStencilPreset : int32_t {
    Off = 0,
    OutsideMark = 1, ///< Draws only where nothing was marked.
    Mark = 2,        ///< Marks wherever something is drawn.
    NotSent = 3,
};

struct StencilDesc {
    bool enable = false;
    EStencilFunc function = EStencilFunc::Always;
    uint8_t reference = 0;
    uint8_t mask = 255;
    EStencilOp fail = EStencilOp::Keep;
    EStencilOp depthFail = EStencilOp::Keep;
    EStencilOp pass = EStencilOp::Keep;

    bool operator==(const StencilDesc&) const = default;
};

inline constexpr int32_t kNumTextureStages = 3;

} // namespace Display
