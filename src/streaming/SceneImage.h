#pragma once

// Scene objects in relocatable images.

#include <cstdint>

class SceneElement;
class SceneElementGroup;
class SceneTexDict;
class SceneTexture;
class cRelocBlobWriter;

/// Each adds a record of names, without pointers, and returns it. The object itself is left as it is.
const uint8_t* RelocWrite_TexDictionary(const SceneTexDict& dictionary, cRelocBlobWriter& writer);
const uint8_t* RelocWrite_Texture(const SceneTexture& texture, cRelocBlobWriter& writer);

/// Each adds the object with its frames, geometry, materials and textures, unless the writer has it already.
void RelocWrite_Element(SceneElement* element, cRelocBlobWriter& writer);
void RelocWrite_ElementGroup(SceneElementGroup* group, cRelocBlobWriter& writer);

/// After loading, each finds the materials' textures again by name, in the current dictionary.
void SnapshotRestoreElementTextures(SceneElement* element);
void SnapshotRestoreTextures(SceneElementGroup* group);
