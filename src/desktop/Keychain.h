#pragma once

// Small secret values of the user, kept by the desktop's credential store.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Desktop {

/// Values are bytes, found by key within one service. Main thread only.
class ICredentialStore {
public:
    virtual ~ICredentialStore() = default;
    /// False, leaving `value` alone, when nothing is stored under the key.
    virtual bool Read(const std::string& key, std::vector<uint8_t>& value) = 0;
    /// Replaces what the key held. A failure is logged; the next read finds the old state.
    virtual void Write(const std::string& key, std::span<const uint8_t> value) = 0;
    /// False when nothing was stored under the key, or it could not be removed.
    virtual bool Remove(const std::string& key) = 0;
};

/// Keeps the values for the run only, and never on disk.
class MemoryCredentialStore final : public ICredentialStore {
public:
    bool Read(const std::string& key, std::vector<uint8_t>& value) override;
    void Write(const std::string& key, std::span<const uint8_t> value) override;
    bool Remove(const std::string& key) override;

private:
    std::map<std::string, std::vector<uint8_t>> values;
};

/// The desktop's keyring, with items marked by `service` and the key as their account. Without a session bus, a
/// secret service or an unlocked keyring it never prompts or waits: it logs one line and hands out a memory store.
std::unique_ptr<ICredentialStore> OpenCredentialStore(const std::string& service);

} // namespace Desktop
