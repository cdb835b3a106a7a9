#pragma once

#include <memory>
#include <string>

namespace Desktop {

class NativeImage;

/// A JPEG file as a picture; null, with one line on stderr, when it is missing or does not decode.
std::shared_ptr<NativeImage> LoadJpeg(const std::string& path);

} // namespace Desktop
