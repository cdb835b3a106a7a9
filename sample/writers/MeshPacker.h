#pragma once

#include "sample/Bytes.h"
#include "sample/writers/Mesh.h"

namespace sample {

/// The packed form of a mesh: header, records and strips, with one group for each material, or more where world
/// geometry could not hold it in one. Throws for a mesh that is empty or too large.
///
/// Positions get 16 bits across the mesh's box. Texture coordinates get 8 bits across the longest run of repeats on
/// any one strip of the material; whole numbers stay exact.
Bytes PackMesh(const Mesh& mesh);

} // namespace sample
