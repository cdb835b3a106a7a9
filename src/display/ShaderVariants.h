#pragma once

#include <cstdint>

/// Set once the start-up variants exist; no variant is compiled after that.
extern bool gShaderCreationClosed;

namespace Display {

class Shader;

/// The base kinds of shader variants.
enum class EShader : uint32_t {
    SkinnedModel = 0,
    LitModel = 1,
    PrelitModel = 2,
    World = 3,
    BlobShadow = 4,
    WaveyWater = 5,
    WaveyWaterSimple = 6,
    None = 7, ///< Has no variants.
};

/// A base kind and its features, each of which becomes a define in the sources.
struct ShaderVariantDesc {
    EShader kind = EShader::None;
    bool textured = false;
    bool environmentMap = false;
    bool shadowPass = false; ///< Draws into the shadow map.
    bool alphaTest = false;
    bool shadowMap = false; ///< Receives shadows.
    bool showAmbient = false;
    bool showEmissive = false;
    bool showVertex = false;
    bool showShadow = false;
    bool lightingTest = false;
    bool colourByBlend = false;
    bool highlight = false;

    bool operator==(const ShaderVariantDesc&) const = default;
};

/// The kind times 4096, plus one bit for each feature; `textured` is bit 11.
uint32_t GetShaderVariantKey(const ShaderVariantDesc& desc);

/// The variant, built on first request. Null, and logged once, for one that is missing after creation has closed.
/// Any thread may ask, but only the GL thread can build: others get null for a variant that does not exist yet.
Shader* GetShaderVariant(ShaderVariantDesc desc);

/// Builds every variant that the game uses and closes creation. A second call does nothing.
void CreateStartupShaderVariants();

/// Frees the variants and opens creation again; part of the display's shut-down.
void DestroyShaderVariants();

} // namespace Display
