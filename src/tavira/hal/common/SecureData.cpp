/*
 * Passes each call to the store registered at that moment, looked up anew every time, so that a
 * change of store takes effect with the next call. Without a store, writes and saves are dropped
 * silently.
 */
#include "tavira/hal/common/SecureData.h"

#include "tavira/hal/ios/iosSecureData.h"

namespace hal {

bool SecureData::getBool(const char* key) {
    const auto& store = SecureDataHolder::Get();
    // False may therefore also mean that there is no store.
    return store && store->getBool(key);
}

void SecureData::setBool(const char* key, bool value) {
    if (const auto& store = SecureDataHolder::Get()) {
        store->setBool(key, value);
    }
}

std::string SecureData::getString(const char* key) {
    const auto& store = SecureDataHolder::Get();
    return store ? store->getString(key) : std::string();
}

void SecureData::setString(const char* key, const char* value) {
    if (const auto& store = SecureDataHolder::Get()) {
        store->setString(key, value);
    }
}

void SecureData::save() {
    if (const auto& store = SecureDataHolder::Get()) {
        store->save();
    }
}

} // namespace hal
