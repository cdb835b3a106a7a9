// Textures in relocatable images. Their pixels are files of their own, so only the names are written.

#include "base/ByteWriter.h"
#include "base/RelocBlobWriter.h"
#include "render/scene/SceneTexture.h"
#include "streaming/SceneImage.h"

namespace {

constexpr size_t kRecordAlignment = 8;

} // namespace

const uint8_t* RelocWrite_TexDictionary(const SceneTexDict& dictionary, cRelocBlobWriter& writer) {
    return writer.AddArray(dictionary.ToImageRecord(), kRecordAlignment);
}

const uint8_t* RelocWrite_Texture(const SceneTexture& texture, cRelocBlobWriter& writer) {
    ByteWriter record;
    texture.WriteImageRecord(record);
    return writer.AddArray(record.Take(), kRecordAlignment);
}
