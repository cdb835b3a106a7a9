// A game text file: its main table, then each of the first mission blocks that its block table names, and a few
// look-ups in both.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "frontend/menus/Options.h"
#include "frontend/text/Text.h"
#include "fuzz/Support.h"

namespace {

constexpr std::string_view kFileName = "TEXT/ENGLISH.KXT";
/// The block table's records, when the file starts with it: a tag and a size, then a name of 8 bytes and an offset.
constexpr size_t kFirstRecord = 8;
constexpr size_t kRecordSize = 12;
constexpr size_t kNameSize = 8;
constexpr size_t kBlocksTried = 4;
constexpr std::string_view kKeys[] = {"", "A", "ITBEG", "ZZZZZZZ", "FEM_OK"};

std::string BlockName(const uint8_t* data, size_t size, size_t block) {
    const size_t start = kFirstRecord + block * kRecordSize;
    if (size < start + kNameSize) {
        return {};
    }
    const char* name = reinterpret_cast<const char*>(data + start);
    return {name, static_cast<size_t>(std::find(name, name + kNameSize, '\0') - name)};
}

void LookUp(const CText& text) {
    for (const std::string_view key : kKeys) {
        const TextChar* found = text.Get(key);
        while (*found != 0) {
            ++found;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gOptions.language = GameLanguage::English;
    fuzz::PutBundleFile(kFileName, {data, size});
    CText& text = CText::Global();
    text.Load();
    LookUp(text);
    for (size_t block = 0; block < kBlocksTried; ++block) {
        text.LoadMissionText(BlockName(data, size, block));
        LookUp(text);
    }
    text.Unload();
    return 0;
}
