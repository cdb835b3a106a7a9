// JSON as the account service reads it: the toolkit's reader, written out again both ways; the signed-in player's
// store as it arrives from the cloud; the image catalogue; and the back end's own small reader of pushed messages and
// the cloud configuration.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/Support.h"
#include "platform/Paths.h"
#include "tavira/hal/common/HalMain.h"
#include "tavira/hal/common/Image.h"
#include "tavira/hal/common/ResourceManager.h"
#include "tavira/hal/common/Variant.h"
#include "tavira/tvbackend/SaveData.h"
#include "tavira/tvbackend/Util.h"

namespace {

constexpr std::string_view kCatalogueFolder = "Tavira/json";
constexpr std::string_view kCatalogueName = "fuzz";
constexpr std::string_view kCatalogueExtension = "json";
constexpr int32_t kCatalogueIndex = 0;
constexpr const char* kConfigNames[] = {"save_data_delay", "a", "", "LogLevel"};

void ReadTree(const std::string& text) {
    hal::SmartPointer<hal::Variant> root(new hal::Variant());
    hal::Json(text).parse(root);
    std::string written;
    root->toJson(written, true);
    root->toJson(written, false);
}

void ReadStore(const uint8_t* data, size_t size) {
    TvSaveData& store = TvSaveData::instance();
    store.reset();
    store.onReceived(std::vector<uint8_t>(data, data + size));
    store.getInt("saveTime");
    store.reset();
}

void ReadCatalogue(const uint8_t* data, size_t size) {
    fuzz::PutBundleFile(std::string(kCatalogueFolder) + "/" + std::string(kCatalogueName) + "." +
                            std::string(kCatalogueExtension),
                        {data, size});
    hal::Main::setResourcePath(Platform::GetBundlePath());
    // A manager of its own for each input: the shared one keeps every list that a later load replaces.
    hal::ResourceManager manager;
    manager.addResourceFile(std::string(kCatalogueFolder), std::string(kCatalogueName),
                            std::string(kCatalogueExtension), kCatalogueIndex);
}

void ReadBackEndJson(const std::string& text) {
    std::array<char, kTvJsonTextMax + 1> name = {};
    std::array<char, kTvJsonTextMax + 1> value = {};
    tvJsonFirstPair(name.data(), value.data(), text.c_str());
    for (const char* member : kConfigNames) {
        tvJsonGetInt(text.c_str(), member);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadTree(text);
    ReadStore(data, size);
    ReadCatalogue(data, size);
    ReadBackEndJson(text);
    return 0;
}
