// The operations of the image writer that need files, which the base library does not know.

#include "base/Log.h"
#include "base/RelocBlobWriter.h"
#include "platform/FileAccess.h"
#include "platform/Paths.h"

// Adapts an open file to the overload that does the work, which takes a callable that appends
// bytes. A short write and the file's -1 both differ from the size asked for and so count as
// failure.
bool cRelocBlobWriter::Write(IFile& file, uint32_t tag, uint32_t version, bool keepInMemory,
                             RelocBlobHeader* headerOut) const {
    const auto append = [&file](std::span<const uint8_t> bytes) {
        const auto size = static_cast<int64_t>(bytes.size());
        return file.Write(bytes.data(), size) == size;
    };
    return Write(append, tag, version, keepInMemory, headerOut);
}

bool cRelocBlobWriter::WriteFile(std::string_view path, uint32_t tag, uint32_t version, bool keepInMemory) const {
    // Matching the case first makes the image overwrite an existing file of another spelling
    // instead of adding a second one beside it.
    const std::string fullPath = Platform::MatchPathCase(Platform::GetBundlePath(), Platform::NormalisePath(path));
    const std::unique_ptr<Platform::File> file = Platform::File::Open(fullPath, Platform::FileMode::Write);
    if (!file) {
        LogOpenFailure(fullPath, "wb");
        return false;
    }
    // Buffered bytes may fail only when they are pushed out, so success is reported after the
    // flush and not before.
    if (!Write(*file, tag, version, keepInMemory) || !file->Flush()) {
        LogError("%s: the image could not be written", fullPath.c_str());
        return false;
    }
    return true;
}
