#pragma once

// Scene objects in relocatable images.

class SceneElement;
class SceneElementGroup;
class cRelocBlobWriter;

/// Each adds the object with its frames, geometry, materials and textures, unless the writer has it already.
void RelocWrite_Element(SceneElement* element, cRelocBlobWriter& writer);
void RelocWrite_ElementGroup(SceneElementGroup* group, cRelocBlobWriter& writer);

/// After loading, each finds the materials' textures again by name, in the current dictionary.
void SnapshotRestoreElementTextures(SceneElement* element);
void SnapshotRestoreTextures(SceneElementGroup* group);
