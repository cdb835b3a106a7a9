#pragma once

#include <cstdint>

class IFile;

/// Copies the rest of `source` into `destination` as one zlib stream, stored rather than compressed so that it inflates
/// quickly. Returns the bytes written, or -1.
int64_t DeflateFileToFile(IFile& source, IFile& destination);
