#include "sample/Content.h"

#include "sample/Bundle.h"

namespace sample {
namespace {

/// The display library looks for its sources at the root of the file system.
void AddShaders(Bundle& bundle) {
    bundle.AddSourceFolder("shaders", ".glsl", "");
}

} // namespace

// One call for each topic.
void AddContent(Bundle& bundle) {
    AddShaders(bundle);
}

} // namespace sample
