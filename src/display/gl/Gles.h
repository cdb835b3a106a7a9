#pragma once

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

/// The extension entry points, which an OpenGL ES 2.0 library hands out by address only.
struct GlesExtensionFunctions {
    PFNGLGENVERTEXARRAYSOESPROC genVertexArrays = nullptr;
    PFNGLBINDVERTEXARRAYOESPROC bindVertexArray = nullptr;
    PFNGLDELETEVERTEXARRAYSOESPROC deleteVertexArrays = nullptr;
    PFNGLMAPBUFFEROESPROC mapBuffer = nullptr;
    PFNGLUNMAPBUFFEROESPROC unmapBuffer = nullptr;
    PFNGLMAPBUFFERRANGEEXTPROC mapBufferRange = nullptr;
    PFNGLFLUSHMAPPEDBUFFERRANGEEXTPROC flushMappedBufferRange = nullptr;
};

/// Filled by DisplayGL_ScanExtensions. An entry may be called only when its extension is present.
extern GlesExtensionFunctions gGlesExtensions;
