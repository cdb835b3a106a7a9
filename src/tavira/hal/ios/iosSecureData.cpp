/*
 * Turns booleans, integers and texts into byte items of a credential store and back. Setters
 * encode a value and pass it through createKeychainValue and updateKeychainValue to the store's
 * Write; getters fetch the bytes through searchKeychainCopyMatchingIdentifier and decode them.
 * Items carry no type mark, so a getter decodes whatever bytes the key holds. A null store or key
 * reads as a missing item.
 */
#include "tavira/hal/ios/iosSecureData.h"

#include "desktop/Keychain.h"
#include "tavira/hal/common/Debug.h"

#include <cstring>
#include <utility>

namespace {

constexpr size_t kIntBytes = 4;

/// True for well-formed UTF-8 without overlong forms or surrogates.
bool isValidUtf8(const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const uint8_t lead = bytes[i];
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xE  ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        // Length 0 marks a byte that cannot start a character, such as the continuation byte 0x80.
        // The second test rejects a sequence cut off by the end, before its bytes are read.
        if (length == 0 || i + length > bytes.size()) {
            return false;
        }
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2 to 4. For
        // C3 A9 this gives 3, and the loop makes it 3 * 64 + 0x29 = 0xE9.
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        // Indexed by length: the lowest code that needs that many bytes. C0 80 decodes to 0, below
        // 0x80, and is refused as overlong.
        constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

void notOverridden() {
    HAL_ASSERT(false && "error : function should be overridden");
}

} // namespace

void iosSecureData::save() {
    notOverridden();
}

bool iosSecureData::deleteBool(const char*) {
    notOverridden();
    return false;
}

bool iosSecureData::getBool(const char*) {
    notOverridden();
    return false;
}

void iosSecureData::setBool(const char*, bool) {
    notOverridden();
}

bool iosSecureData::deleteString(const char*) {
    notOverridden();
    return false;
}

std::string iosSecureData::getString(const char*) {
    notOverridden();
    return {};
}

void iosSecureData::setString(const char*, const char*) {
    notOverridden();
}

int32_t iosSecureData::getInt(const char*) {
    notOverridden();
    return -1;
}

void iosSecureData::setInt(const char*, int32_t) {
    notOverridden();
}

iosSecureDataImpl::iosSecureDataImpl(std::shared_ptr<Desktop::ICredentialStore> credentials)
    : store(std::move(credentials)) {}

bool iosSecureDataImpl::getBool(const char* key) {
    const auto data = searchKeychainCopyMatchingIdentifier(key);
    // Only the first byte counts, and any nonzero value is true. A key last written as the integer
    // 256 holds 00 01 00 00 and so reads as false.
    return data && !data->empty() && data->front() != 0;
}

void iosSecureDataImpl::setBool(const char* key, bool value) {
    const std::vector<uint8_t> data = {static_cast<uint8_t>(value ? 1 : 0)};
    createKeychainValue(&data, key);
}

std::string iosSecureDataImpl::getString(const char* key) {
    const auto data = searchKeychainCopyMatchingIdentifier(key);
    // Bytes that are no UTF-8 read as an empty text rather than none.
    if (!data || !isValidUtf8(*data)) {
        return {};
    }
    return std::string(data->begin(), data->end());
}

void iosSecureDataImpl::setString(const char* key, const char* value) {
    // Null is stored as an empty text: the item exists with no bytes, although getString answers
    // the same for it as for a missing key.
    const char* text = value != nullptr ? value : "";
    const std::vector<uint8_t> data(text, text + std::strlen(text));
    createKeychainValue(&data, key);
}

int32_t iosSecureDataImpl::getInt(const char* key) {
    const auto data = searchKeychainCopyMatchingIdentifier(key);
    if (!data) {
        // A stored -1 gives the same answer, so callers cannot tell it from a missing key.
        return -1;
    }
    // Missing bytes count as 0.
    uint32_t bits = 0;
    // Bytes past the fourth are ignored. The two bytes 01 02 read as 0x0201, or 513.
    for (size_t i = 0; i < kIntBytes && i < data->size(); ++i) {
        bits |= static_cast<uint32_t>((*data)[i]) << (8 * i);
    }
    return static_cast<int32_t>(bits);
}

void iosSecureDataImpl::setInt(const char* key, int32_t value) {
    // Shifting the unsigned form gives the same bytes for negative values on every platform: 1000
    // becomes E8 03 00 00 and -1 becomes four FF bytes.
    const auto bits = static_cast<uint32_t>(value);
    std::vector<uint8_t> data(kIntBytes);
    for (size_t i = 0; i < kIntBytes; ++i) {
        data[i] = static_cast<uint8_t>(bits >> (8 * i));
    }
    createKeychainValue(&data, key);
}

std::optional<std::vector<uint8_t>> iosSecureDataImpl::searchKeychainCopyMatchingIdentifier(const char* key) {
    std::vector<uint8_t> data;
    // An item with no bytes is still found and comes back as an empty vector, which is different
    // from no item.
    if (store == nullptr || key == nullptr || !store->Read(key, data)) {
        return std::nullopt;
    }
    return data;
}

bool iosSecureDataImpl::updateKeychainValue(const std::vector<uint8_t>& value, const char* key) {
    if (store == nullptr || key == nullptr) {
        return false;
    }
    store->Write(key, value);
    return true;
}

void iosSecureDataImpl::createKeychainValue(const std::vector<uint8_t>* valueData, const char* key) {
    // HAL_ASSERT hands back the condition's result, so a null value is reported and then skipped
    // before it could be dereferenced.
    if (!HAL_ASSERT(valueData && "error : valueData invalid?!")) {
        return;
    }
    // The store replaces an existing item in place, so an update and an add are one write.
    updateKeychainValue(*valueData, key);
}

bool iosSecureDataImpl::clearKeychainValue(const char* key) {
    // The order matters: the store and key are checked first, then the lookup makes a missing item
    // answer false without calling Remove.
    return store != nullptr && key != nullptr && searchKeychainCopyMatchingIdentifier(key) && store->Remove(key);
}
