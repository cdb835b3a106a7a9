#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

/// The GL extensions that the display library knows, by their bit in the scanned set.
enum class GLExtension : uint8_t {
    Pvrtc = 0,
    S3tc = 1,
    Etc1 = 2,
    Bgra8888 = 3,
    HalfFloatTexture = 4,
    FloatTexture = 5,
    DepthTexture = 6,
    VertexArrayObject = 7,
    OcclusionQuery = 8, ///< Always reported as absent.
    AnisotropicFilter = 9,
    DebugLabel = 10,
    MapBuffer = 11,
    MapBufferRange = 12,
};

/// Whether the context's extension string holds `name` as a whole word.
bool DisplayGL_HasExtension(std::string_view name);

/// Fills the extension set and fetches the extension entry points. Needs a current context.
void DisplayGL_ScanExtensions();

bool DisplayGL_HasExtensionBit(GLExtension extension);

/// Makes later scans overlook these extensions, so that the fallback paths can run on any driver.
void DisplayGL_HideExtensions(std::initializer_list<GLExtension> extensions);
