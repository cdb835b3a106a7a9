/*
 * Maps the name of a vertex source to the vertex format it reads. The table starts empty and is
 * filled by RegisterShaderCatalogue, so a lookup made before that call yields None for every name.
 */
#include "display/ShaderCatalogue.h"

#include <map>

namespace Display {
namespace {

// The keys are views of string literals, which live as long as the program, so nothing is copied.
std::map<std::string_view, EVertexFormat> formats;

} // namespace

EVertexFormat ShaderCatalogue::Find(std::string_view vertexSource) {
    const auto found = formats.find(vertexSource);
    return found == formats.end() ? EVertexFormat::None : found->second;
}

void RegisterShaderCatalogue() {
    formats = {
        {"ModelXYZ_UV_XYZ_IIII_BBBB_Vs", EVertexFormat::ModelSkinned},
        {"ModelXYZ_UV_XYZ_Vs", EVertexFormat::ModelLit},
        {"ModelXYZ_UV_RGBA_Vs", EVertexFormat::ModelColoured},
        {"WorldVs", EVertexFormat::World},
        {"BlobShadowVs", EVertexFormat::Immediate3D},
        {"WaveyWaterVs", EVertexFormat::WaterLit},
        {"WaveyWaterSimpleVs", EVertexFormat::Water},
        {"PostProcessVs", EVertexFormat::PostProcess},
        {"Line3DVs", EVertexFormat::Immediate3D},
        {"WaterVs", EVertexFormat::Immediate3D},
        {"Effect3DVs", EVertexFormat::Immediate3D},
        {"SpriteVs", EVertexFormat::Sprite},
        {"ProjectedSpriteVs", EVertexFormat::Immediate3D},
        {"Sprite2DVs", EVertexFormat::Sprite},
    };
}

} // namespace Display
