#pragma once

#include <cstdint>
#include <span>

struct pglTextureRecord;

// Main thread only. The uploads leave GL's texture bindings as they found them and store the record's name last.

/// From RGBA pixels of the record's size; a cube map's faces follow each other.
void pglUploadRgbaTexture(pglTextureRecord& record, std::span<const uint8_t> pixels);

/// From a whole PVR file. The name stays 0 when GL lacks the file's pixel type.
void pglUploadPvrTexture(pglTextureRecord& record, std::span<const uint8_t> file);

void pglDeleteTexture(pglTextureRecord& record);
