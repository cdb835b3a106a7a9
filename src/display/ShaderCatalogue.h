#pragma once

#include "display/VertexFormat.h"

#include <string_view>

namespace Display {

/// Knows which vertex format each vertex source reads.
class ShaderCatalogue {
public:
    /// None, a format without attributes, for a source that is not registered.
    static EVertexFormat Find(std::string_view vertexSource);
};

void RegisterShaderCatalogue();

} // namespace Display
