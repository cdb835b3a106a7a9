/*
 * Finds out which known GL extensions the current context offers and keeps the answer in a bit
 * set, so that later queries need no GL call. A scan matches the names against the extension
 * string, leaving out hidden ones, and then fetches the entry points, which can clear bits but not
 * set them. Hiding extensions changes the answers from the next scan on.
 */
#include "display/gl/Extensions.h"

#include "display/gl/DisplayGL.h"

#include <EGL/egl.h>

#include <array>
#include <bitset>

GlesExtensionFunctions gGlesExtensions;

namespace {

/// In the order of GLExtension.
constexpr std::array<std::string_view, 13> kExtensionNames = {
    "GL_IMG_texture_compression_pvrtc",
    "GL_EXT_texture_compression_s3tc",
    "GL_OES_compressed_ETC1_RGB8_texture",
    "GL_APPLE_texture_format_BGRA8888",
    "GL_OES_texture_half_float",
    "GL_OES_texture_float",
    "GL_OES_depth_texture",
    "GL_OES_vertex_array_object",
    "GL_EXT_occlusion_query_boolean",
    "GL_EXT_texture_filter_anisotropic",
    "GL_EXT_debug_label",
    "GL_OES_mapbuffer",
    "GL_EXT_map_buffer_range",
};

std::bitset<kExtensionNames.size()> gPresent;
std::bitset<kExtensionNames.size()> gHidden;

/// An extension whose entry point the library does not hand out counts as absent.
template <typename Function>
void Fetch(Function& function, const char* name, GLExtension extension) {
    // The pointer is stored even for a hidden or unlisted extension, so callers must test the
    // extension bit and not the pointer.
    function = reinterpret_cast<Function>(eglGetProcAddress(name));
    if (function == nullptr) {
        // One missing function drops the whole extension: without glUnmapBufferOES, MapBuffer is
        // absent even if glMapBufferOES was found.
        gPresent.reset(static_cast<size_t>(extension));
    }
}

void FetchEntryPoints() {
    GlesExtensionFunctions& functions = gGlesExtensions;
    Fetch(functions.genVertexArrays, "glGenVertexArraysOES", GLExtension::VertexArrayObject);
    Fetch(functions.bindVertexArray, "glBindVertexArrayOES", GLExtension::VertexArrayObject);
    Fetch(functions.deleteVertexArrays, "glDeleteVertexArraysOES", GLExtension::VertexArrayObject);
    Fetch(functions.mapBuffer, "glMapBufferOES", GLExtension::MapBuffer);
    Fetch(functions.unmapBuffer, "glUnmapBufferOES", GLExtension::MapBuffer);
    Fetch(functions.mapBufferRange, "glMapBufferRangeEXT", GLExtension::MapBufferRange);
    Fetch(functions.flushMappedBufferRange, "glFlushMappedBufferRangeEXT", GLExtension::MapBufferRange);
}

} // namespace

bool DisplayGL_HasExtension(std::string_view name) {
    // An empty name would match without moving the search below forward, and a name with a space
    // could match across two words.
    if (name.empty() || name.find(' ') != std::string_view::npos) {
        return false;
    }
    const auto* text = reinterpret_cast<const char*>(DisplayGL_GetString(GL_EXTENSIONS));
    // GL returns null when no context is current; the empty text then makes the name count as
    // absent.
    const std::string_view all = text != nullptr ? text : "";
    for (size_t start = all.find(name); start != std::string_view::npos; start = all.find(name, start + name.size())) {
        const size_t end = start + name.size();
        // Looking for GL_OES_texture_float inside GL_OES_texture_float_linear finds an underscore
        // after the match, so the search goes on. The tests for start and end come first to keep
        // both indices in range.
        if ((start == 0 || all[start - 1] == ' ') && (end == all.size() || all[end] == ' ')) {
            return true;
        }
    }
    return false;
}

void DisplayGL_ScanExtensions() {
    for (size_t bit = 0; bit < kExtensionNames.size(); ++bit) {
        gPresent[bit] = !gHidden[bit] && DisplayGL_HasExtension(kExtensionNames[bit]);
    }
    // Has to follow the loop, which assigns each bit and would set again those that a failed fetch
    // cleared.
    FetchEntryPoints();
}

bool DisplayGL_HasExtensionBit(GLExtension extension) {
    return extension != GLExtension::OcclusionQuery && gPresent.test(static_cast<size_t>(extension));
}

void DisplayGL_HideExtensions(std::initializer_list<GLExtension> extensions) {
    // Each call replaces the previous list, so an empty list hides nothing.
    gHidden.reset();
    for (const GLExtension extension : extensions) {
        gHidden.set(static_cast<size_t>(extension));
    }
}
