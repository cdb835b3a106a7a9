#pragma once

// Animations in relocatable images: the records, each with its tracks and their keys.

class cRelocBlobWriter;
struct CAnimation;
struct CAnimFileRecord;

/// Adds the tracks and keys of an animation whose record is in the writer; arrays that are empty become null.
void RelocWrite_AnimationTracks(const CAnimation& animation, cRelocBlobWriter& writer);

/// Adds the file's animations as one array, in the order of the store's slots, as CAnimStore::InstallFromImage takes
/// them back, and returns it; null when the file holds none.
const CAnimation* RelocWrite_AnimFile(const CAnimFileRecord& file, cRelocBlobWriter& writer);
