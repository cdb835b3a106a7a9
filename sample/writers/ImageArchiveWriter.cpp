/*
 * Appends each file to the archive and a matching entry to the directory, which holds start and
 * length in sectors. Both name checks precede the first write, so a rejected file leaves the two
 * streams unchanged.
 */
#include "sample/writers/ImageArchiveWriter.h"

#include "base/StringUtil.h"
#include "streaming/ImageDirectory.h"

#include <stdexcept>

namespace sample {

void ImageArchiveWriter::Add(std::string_view name, const Bytes& data) {
    if (name.size() >= kImageEntryNameSize) {
        throw std::invalid_argument(std::string(name) + ": the name is too long for an image archive");
    }
    if (!names.insert(ToLower(name)).second) {
        throw std::invalid_argument(std::string(name) + ": added twice");
    }
    // Each Add ends aligned, so this start is a whole number of sectors.
    const size_t start = archive.Size();
    archive.WriteBytes(data);
    archive.Align(kImageSectorSize);

    directory.WriteU32(static_cast<uint32_t>(start / kImageSectorSize));
    directory.WriteU32(static_cast<uint32_t>((archive.Size() - start) / kImageSectorSize));
    directory.WriteFixedString(name, kImageEntryNameSize);
}

} // namespace sample
