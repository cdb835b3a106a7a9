/*
 * Builds and caches shaders, one for each requested combination of a base kind and feature flags.
 * A description is packed into an integer key that looks up the shader in a map; on a miss, the GL
 * thread compiles one from the kind's sources, with a define for each flag that is set. Start-up
 * fills the map from a fixed table and then closes creation, after which a miss is logged once per
 * key and answered with null. One mutex guards the map and the set of reported keys.
 */
#include "display/ShaderVariants.h"

#include "base/Convert.h"
#include "base/Log.h"
#include "display/Shader.h"
#include "display/pgl/Thread.h"

#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

bool gShaderCreationClosed = false;

namespace Display {
namespace {

/// By EShader.
constexpr const char* kBaseNames[] = {
    "ModelXYZ_UV_XYZ_IIII_BBBB_", "ModelXYZ_UV_XYZ_", "ModelXYZ_UV_RGBA_", "World", "BlobShadow", "WaveyWater",
    "WaveyWaterSimple",
};

struct Feature {
    bool ShaderVariantDesc::*flag = nullptr;
    const char* name = nullptr;
};

// The order fixes both the key's bits and the order of suffixes in a shader's name: the first
// entry becomes bit 11, the last bit 0. A thirteenth entry would move the kind up by one bit and
// change every key that has a non-zero kind or flag.
constexpr Feature kFeatures[] = {
    {&ShaderVariantDesc::textured, "TEX"},
    {&ShaderVariantDesc::environmentMap, "ENVMAP"},
    {&ShaderVariantDesc::shadowPass, "SDWPASS"},
    {&ShaderVariantDesc::alphaTest, "ALPHATEST"},
    {&ShaderVariantDesc::shadowMap, "SDWMAP"},
    {&ShaderVariantDesc::showAmbient, "SHOW_AMBIENT"},
    {&ShaderVariantDesc::showEmissive, "SHOW_EMISSIVE"},
    {&ShaderVariantDesc::showVertex, "SHOW_VERTEX"},
    {&ShaderVariantDesc::showShadow, "SHOW_SHADOW"},
    {&ShaderVariantDesc::lightingTest, "LIGHTING_TEST"},
    {&ShaderVariantDesc::colourByBlend, "COLOUR_BY_BLEND"},
    {&ShaderVariantDesc::highlight, "HIGHLIGHT"},
};

// Flags left out are false. A combination that is missing here cannot be built once creation has
// closed, so a new use of a feature needs its own row.
constexpr ShaderVariantDesc kStartupVariants[] = {
    {.kind = EShader::SkinnedModel},
    {.kind = EShader::SkinnedModel, .textured = true},
    {.kind = EShader::SkinnedModel, .textured = true, .shadowPass = true},
    {.kind = EShader::SkinnedModel, .textured = true, .alphaTest = true},
    {.kind = EShader::SkinnedModel, .textured = true, .shadowPass = true, .alphaTest = true},
    {.kind = EShader::SkinnedModel, .textured = true, .alphaTest = true, .highlight = true},
    {.kind = EShader::SkinnedModel, .environmentMap = true},
    {.kind = EShader::SkinnedModel, .environmentMap = true, .shadowPass = true},
    {.kind = EShader::SkinnedModel, .textured = true, .environmentMap = true},
    {.kind = EShader::SkinnedModel, .textured = true, .environmentMap = true, .shadowPass = true},
    {.kind = EShader::World, .textured = true, .shadowMap = true},
    {.kind = EShader::World, .textured = true, .alphaTest = true, .shadowMap = true},
    {.kind = EShader::World, .textured = true},
    {.kind = EShader::World, .textured = true, .alphaTest = true},
    {.kind = EShader::World, .textured = true, .shadowPass = true},
    {.kind = EShader::LitModel, .environmentMap = true},
    {.kind = EShader::LitModel, .environmentMap = true, .shadowPass = true},
    {.kind = EShader::LitModel, .textured = true},
    {.kind = EShader::LitModel, .textured = true, .shadowPass = true},
    {.kind = EShader::LitModel, .textured = true, .environmentMap = true},
    {.kind = EShader::LitModel, .textured = true, .environmentMap = true, .shadowPass = true},
    {.kind = EShader::LitModel, .textured = true, .alphaTest = true},
    {.kind = EShader::LitModel, .textured = true, .shadowPass = true, .alphaTest = true},
    {.kind = EShader::BlobShadow},
    {.kind = EShader::PrelitModel, .textured = true},
    {.kind = EShader::PrelitModel, .textured = true, .shadowPass = true},
    {.kind = EShader::PrelitModel, .textured = true, .alphaTest = true},
    {.kind = EShader::PrelitModel, .textured = true, .shadowPass = true, .alphaTest = true},
    {.kind = EShader::PrelitModel, .textured = true, .environmentMap = true},
    {.kind = EShader::PrelitModel, .textured = true, .environmentMap = true, .shadowPass = true},
    {.kind = EShader::PrelitModel, .environmentMap = true},
    {.kind = EShader::PrelitModel, .environmentMap = true, .shadowPass = true},
    {.kind = EShader::WaveyWater, .textured = true, .environmentMap = true},
    {.kind = EShader::WaveyWaterSimple, .textured = true},
};

/// The streamer thread asks for variants while it builds meshes.
std::mutex variantsMutex;
// Owns the shaders. The raw pointers that GetShaderVariant hands out stay valid until
// DestroyShaderVariants clears the map.
std::map<uint32_t, std::unique_ptr<Shader>> variants;
std::set<uint32_t> reportedKeys;

// The name table covers kinds 0 to 6, so None, which is 7, fails the test.
bool HasSources(EShader kind) {
    return ToUnderlying(kind) < std::size(kBaseNames);
}

std::string GetBaseName(EShader kind) {
    return HasSources(kind) ? kBaseNames[ToUnderlying(kind)] : "None";
}

/// The diagnostic, one line of it per entry: what was asked for, and the row that the start-up table would need.
std::vector<std::string> DescribeMissingVariant(const ShaderVariantDesc& desc) {
    const std::string baseName = GetBaseName(desc.kind);
    std::vector<std::string> lines = {
        "Attempting to create shader outside of initialise when it is not allowed. Forcing crash.", baseName};
    std::string row = "{ EShader_" + baseName + ",{";
    for (size_t i = 0; i < std::size(kFeatures); ++i) {
        const char* value = desc.*kFeatures[i].flag ? "true" : "false";
        lines.push_back(std::to_string(i) + ": " + kFeatures[i].name + ":" + value);
        // The conversion to std::string makes the plus join text; two plain character pointers
        // could not be added.
        row += (i > 0 ? "," : "") + std::string(value);
    }
    lines.push_back(row + "}},");
    return lines;
}

void ReportMissingVariant(const ShaderVariantDesc& desc) {
    for (const std::string& line : DescribeMissingVariant(desc)) {
        LogError("%s", line.c_str());
    }
}

// A LitModel with textured and alphaTest set gets the name "ModelXYZ_UV_XYZ__TEX_ALPHATEST", the
// defines _TEX and _ALPHATEST, and the sources "ModelXYZ_UV_XYZ_Vs" and "ModelXYZ_UV_XYZ_Ps".
std::unique_ptr<Shader> BuildVariant(const ShaderVariantDesc& desc) {
    const std::string baseName = GetBaseName(desc.kind);
    std::string name = baseName;
    auto shader = std::make_unique<Shader>();
    for (const Feature& feature : kFeatures) {
        if (desc.*feature.flag) {
            name += std::string("_") + feature.name;
            shader->AddDefines(std::string("#define _") + feature.name + "\n");
        }
    }
    // These two defines go into every variant, so they are left out of the name. All defines have
    // to be added before Build, which puts the preambles in front of the sources.
    shader->AddDefines("#define _USEPOISSON\n");
    shader->AddDefines("#define _WELDED\n");
    // The result is not passed on: a variant that fails to compile is cached as well, and its
    // callers get a non-null shader that draws nothing.
    shader->Build(name, baseName + "Vs", baseName + "Ps");
    return shader;
}

} // namespace

// Shifts the flags in below the kind, first feature highest. World (3) with only textured set
// gives 3 * 4096 + 2048 = 14336.
uint32_t GetShaderVariantKey(const ShaderVariantDesc& desc) {
    uint32_t key = ToUnderlying(desc.kind);
    for (const Feature& feature : kFeatures) {
        key = key * 2 + (desc.*feature.flag ? 1 : 0);
    }
    return key;
}

Shader* GetShaderVariant(ShaderVariantDesc desc) {
    const uint32_t key = GetShaderVariantKey(desc);
    // Held through the build too, so a request from another thread waits for a compile in progress
    // and then finds its result.
    const std::lock_guard lock(variantsMutex);
    if (const auto found = variants.find(key); found != variants.end()) {
        return found->second.get();
    }

    if (gShaderCreationClosed || !HasSources(desc.kind) || !pglIsGLThread()) {
        // The insertion succeeds only for a key not seen before. A request from another thread
        // that comes too early also uses up the key's one report, but does not stop the GL thread
        // from building the variant later.
        if (reportedKeys.insert(key).second) {
            ReportMissingVariant(desc);
        }
        return nullptr;
    }
    // The right side is evaluated first, so the map gains its entry only once the shader exists.
    return (variants[key] = BuildVariant(desc)).get();
}

void CreateStartupShaderVariants() {
    if (gShaderCreationClosed) {
        return;
    }
    // This has to run on the GL thread: elsewhere the missing variants would all come back null,
    // and creation would close without them.
    for (const ShaderVariantDesc& desc : kStartupVariants) {
        GetShaderVariant(desc);
    }
    // Locked only after the loop, because GetShaderVariant takes the same mutex, which is not
    // recursive.
    const std::lock_guard lock(variantsMutex);
    gShaderCreationClosed = true;
}

void DestroyShaderVariants() {
    const std::lock_guard lock(variantsMutex);
    variants.clear();
    // Lets a missing variant be logged again after the display has been restarted.
    reportedKeys.clear();
    gShaderCreationClosed = false;
}

} // namespace Display
