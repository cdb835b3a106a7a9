// The platform's store of the account service's small secret values.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Desktop {
class ICredentialStore;
}

/// Booleans, integers and texts by key, in one key space: a key names one item whatever type was written last. Each
/// body here reports that it should have been overridden and answers false, an empty text or -1.
class iosSecureData {
public:
    virtual ~iosSecureData() = default;

    virtual void save();
    virtual bool deleteBool(const char* key);
    /// False when the key was never written.
    virtual bool getBool(const char* key);
    virtual void setBool(const char* key, bool value);
    virtual bool deleteString(const char* key);
    /// Empty when the key was never written.
    virtual std::string getString(const char* key);
    virtual void setString(const char* key, const char* value);
    /// -1 when the key was never written.
    virtual int32_t getInt(const char* key);
    virtual void setInt(const char* key, int32_t value);
};

/// Each value is one item of a credential store: a boolean as 1 byte (0 or 1), an integer as its 4 bytes in
/// little-endian order, a text as its UTF-8 bytes. Nothing is cached: every read asks the store.
class iosSecureDataImpl final : public iosSecureData {
public:
    explicit iosSecureDataImpl(std::shared_ptr<Desktop::ICredentialStore> credentials);

    /// Every write reaches the store at once.
    void save() override {}
    bool deleteBool(const char* key) override { return clearKeychainValue(key); }
    bool getBool(const char* key) override;
    void setBool(const char* key, bool value) override;
    bool deleteString(const char* key) override { return clearKeychainValue(key); }
    std::string getString(const char* key) override;
    void setString(const char* key, const char* value) override;
    int32_t getInt(const char* key) override;
    void setInt(const char* key, int32_t value) override;

    /// The item's bytes, or none.
    std::optional<std::vector<uint8_t>> searchKeychainCopyMatchingIdentifier(const char* key);
    bool updateKeychainValue(const std::vector<uint8_t>& value, const char* key);
    /// Updates the item when there is one, else adds it. A missing value is reported.
    void createKeychainValue(const std::vector<uint8_t>* valueData, const char* key);
    /// True when an item was there and has gone.
    bool clearKeychainValue(const char* key);

private:
    std::shared_ptr<Desktop::ICredentialStore> store;
};

/// The registered store; null until the host sets one.
class SecureDataHolder {
public:
    static void Set(std::shared_ptr<iosSecureData> data) { held() = std::move(data); }
    static const std::shared_ptr<iosSecureData>& Get() { return held(); }

private:
    static std::shared_ptr<iosSecureData>& held() {
        static std::shared_ptr<iosSecureData> data;
        return data;
    }
};
