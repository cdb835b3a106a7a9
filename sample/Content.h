#pragma once

namespace sample {

class Bundle;

/// Adds everything that the sample bundle holds.
void AddContent(Bundle& bundle);

} // namespace sample
