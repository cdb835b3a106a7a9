/*
 * Stores small values in the desktop keyring through libsecret, or in memory when that cannot be
 * done without a prompt. OpenCredentialStore checks for a session bus, then a secret service, then
 * an unlocked default collection, and falls back to MemoryCredentialStore at the first that is
 * lacking. The keyring store asks before each operation whether the collection is still unlocked,
 * and turns to a memory store of its own once it is not. The libsecret calls are synchronous, so
 * each holds up its caller until the service answers.
 */
#include "desktop/Keychain.h"

#include <libsecret/secret.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "base/Log.h"

namespace Desktop {
namespace {

constexpr const char* kSchemaName = "org.halden.Credential";
constexpr const char* kServiceAttribute = "service";
constexpr const char* kAccountAttribute = "account";
constexpr const char* kContentType = "application/octet-stream";
constexpr const char* kMemoryOnly = "values are kept in memory for this run only";

// Built on the first call and kept for the run, so the pointer stays valid. The attributes left at
// zero end the list, which libsecret reads up to the first one without a name.
const SecretSchema* Schema() {
    static const SecretSchema schema = [] {
        SecretSchema made{};
        made.name = kSchemaName;
        // Items are told apart by service and account alone, whoever wrote them.
        made.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
        made.attributes[0] = {kServiceAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[1] = {kAccountAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return &schema;
}

/// Without one, GLib would try to start a bus, which can wait on a display.
bool HasSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') {
        return true;
    }
    // The bus socket may be here with the address variable unset, and GLib looks in this place
    // too.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr && *runtime != '\0' && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
}

/// Owns a GLib error and frees it.
struct ErrorHolder {
    GError* error = nullptr;
    ~ErrorHolder() { g_clear_error(&error); }
    const char* Message() const { return error != nullptr ? error->message : "no reason given"; }
};

// The search terms for one item. The table copies nothing and frees nothing: it borrows the
// characters of both strings, so service and account must outlive it.
class Attributes {
public:
    Attributes(const std::string& service, const std::string& account)
        : table(g_hash_table_new(g_str_hash, g_str_equal)) {
        g_hash_table_insert(table, const_cast<char*>(kServiceAttribute), const_cast<char*>(service.c_str()));
        g_hash_table_insert(table, const_cast<char*>(kAccountAttribute), const_cast<char*>(account.c_str()));
    }
    ~Attributes() { g_hash_table_unref(table); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;

    GHashTable* Get() const { return table; }

private:
    GHashTable* table = nullptr;
};

// Takes over one reference to the service and one to the collection, and gives them back in the
// destructor. Not copyable, as a copy would release them twice.
class KeyringCredentialStore final : public ICredentialStore {
public:
    KeyringCredentialStore(SecretService* secrets, SecretCollection* defaultCollection, std::string serviceName)
        : service(secrets), collection(defaultCollection), name(std::move(serviceName)) {}
    ~KeyringCredentialStore() override {
        g_object_unref(collection);
        g_object_unref(service);
    }
    KeyringCredentialStore(const KeyringCredentialStore&) = delete;
    KeyringCredentialStore& operator=(const KeyringCredentialStore&) = delete;

    // Once the keyring is found locked, this sees just the values written since then; older ones
    // stay in the keyring and read as missing.
    bool Read(const std::string& key, std::vector<uint8_t>& value) override {
        return IsUsable() ? ReadItem(key, value) : memory.Read(key, value);
    }

    void Write(const std::string& key, std::span<const uint8_t> value) override {
        if (IsUsable()) {
            WriteItem(key, value);
        } else {
            memory.Write(key, value);
        }
    }

    bool Remove(const std::string& key) override {
        if (!IsUsable()) {
            return memory.Remove(key);
        }
        Attributes attributes(name, key);
        ErrorHolder holder;
        const bool removed = secret_service_clear_sync(service, Schema(), attributes.Get(), nullptr, &holder.error);
        if (holder.error != nullptr) {
            LogError("Desktop keyring: an item could not be removed: %s", holder.Message());
        }
        return removed;
    }

private:
    /// Unlocking would prompt, so a keyring locked during the run is left alone from then on.
    bool IsUsable() {
        // Set once and never cleared, so the message is logged once, and reads and writes stay
        // with the same store even if the keyring is unlocked later.
        if (!locked && secret_collection_get_locked(collection)) {
            locked = true;
            LogError("Desktop keyring: it was locked; %s", kMemoryOnly);
        }
        return !locked;
    }

    bool ReadItem(const std::string& key, std::vector<uint8_t>& value) {
        Attributes attributes(name, key);
        ErrorHolder holder;
        // Without the unlock flag a search never prompts; locked items come back without their secrets.
        GList* items = secret_service_search_sync(service, Schema(), attributes.Get(), SECRET_SEARCH_LOAD_SECRETS,
                                                  nullptr, &holder.error);
        bool found = false;
        // The first match is taken. An item that came back without its secret counts as not found
        // and leaves the caller's value alone.
        if (items != nullptr) {
            SecretValue* secret = secret_item_get_secret(static_cast<SecretItem*>(items->data));
            if (secret != nullptr) {
                gsize length = 0;
                const auto* bytes = reinterpret_cast<const uint8_t*>(secret_value_get(secret, &length));
                // Copied while the secret is still held, since its bytes may go away with the
                // unref.
                value.assign(bytes, bytes + length);
                secret_value_unref(secret);
                found = true;
            }
        } else if (holder.error != nullptr) {
            LogError("Desktop keyring: an item could not be read: %s", holder.Message());
        }
        // Frees the list and the reference held on each item; a null list is fine.
        g_list_free_full(items, g_object_unref);
        return found;
    }

    void WriteItem(const std::string& key, std::span<const uint8_t> value) {
        Attributes attributes(name, key);
        // An empty span may have a null data pointer, so a real address goes with the length of 0.
        static const char kNoBytes[] = "";
        const char* bytes = value.empty() ? kNoBytes : reinterpret_cast<const char*>(value.data());
        SecretValue* secret = secret_value_new(bytes, static_cast<gssize>(value.size()), kContentType);
        const std::string label = name + " " + key;
        ErrorHolder holder;
        // An item with the same attributes is replaced, so writing a key again does not pile up
        // items.
        if (!secret_service_store_sync(service, Schema(), attributes.Get(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                       secret, nullptr, &holder.error)) {
            LogError("Desktop keyring: an item could not be stored: %s", holder.Message());
        }
        secret_value_unref(secret);
    }

    SecretService* service = nullptr;
    SecretCollection* collection = nullptr;
    std::string name;
    bool locked = false;
    MemoryCredentialStore memory;
};

std::unique_ptr<ICredentialStore> MemoryStoreBecause(const char* reason) {
    LogError("Desktop keyring: %s; %s", reason, kMemoryOnly);
    return std::make_unique<MemoryCredentialStore>();
}

} // namespace

bool MemoryCredentialStore::Read(const std::string& key, std::vector<uint8_t>& value) {
    const auto found = values.find(key);
    if (found == values.end()) {
        return false;
    }
    value = found->second;
    return true;
}

void MemoryCredentialStore::Write(const std::string& key, std::span<const uint8_t> value) {
    // An empty value still makes an entry, so Read then returns true with no bytes.
    values[key].assign(value.begin(), value.end());
}

bool MemoryCredentialStore::Remove(const std::string& key) {
    return values.erase(key) > 0;
}

std::unique_ptr<ICredentialStore> OpenCredentialStore(const std::string& service) {
    if (!HasSessionBus()) {
        return MemoryStoreBecause("there is no session bus");
    }
    ErrorHolder holder;
    SecretService* secrets = secret_service_get_sync(
        static_cast<SecretServiceFlags>(SECRET_SERVICE_OPEN_SESSION | SECRET_SERVICE_LOAD_COLLECTIONS), nullptr,
        &holder.error);
    if (secrets == nullptr) {
        LogError("Desktop keyring: no secret service (%s); %s", holder.Message(), kMemoryOnly);
        return std::make_unique<MemoryCredentialStore>();
    }
    // Making a default collection, or unlocking one, would ask the user for a password.
    SecretCollection* collection = secret_collection_for_alias_sync(secrets, SECRET_COLLECTION_DEFAULT,
                                                                    SECRET_COLLECTION_NONE, nullptr, &holder.error);
    if (collection == nullptr || secret_collection_get_locked(collection)) {
        if (collection != nullptr) {
            g_object_unref(collection);
        }
        g_object_unref(secrets);
        return MemoryStoreBecause("there is no unlocked keyring");
    }
    // Both references pass to the store, which is why the path above releases them and this one
    // does not.
    return std::make_unique<KeyringCredentialStore>(secrets, collection, service);
}

} // namespace Desktop
