#pragma once

#include <string_view>

namespace Display {
struct Texture;
}

/// A new reference to the texture in the file folder + "/" + name + extension. With `async` the loader thread reads
/// it; without, it is read now and a missing file gives null. Null too while the display library is not running.
Display::Texture* Texture_Load(std::string_view folder, std::string_view name, std::string_view extension, bool async,
                               bool cube = false);
