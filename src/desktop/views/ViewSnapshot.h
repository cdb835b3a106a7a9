#pragma once

#include <memory>

namespace Desktop {

class NativeImage;
class NativeView;

/// A square picture of `side` pixels with the view and its subviews painted in its middle, untransformed. The
/// view's transform is put back afterwards. Null when the picture cannot be made.
std::shared_ptr<NativeImage> SnapshotView(NativeView& view, int side);

} // namespace Desktop
