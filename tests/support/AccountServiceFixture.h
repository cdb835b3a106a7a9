// The loopback account service (account_service.py) in a process of its own, with the back end pointed at it: the
// environment names its hosts and a fresh title secret, and its certificate is trusted. Everything is undone when the
// object goes, so a later test sees a back end with no hosts.
#pragma once

#include "support/TempDir.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class iosViewFactory;

namespace test {

class AccountServiceFixture {
public:
    AccountServiceFixture();
    ~AccountServiceFixture();
    AccountServiceFixture(const AccountServiceFixture&) = delete;
    AccountServiceFixture& operator=(const AccountServiceFixture&) = delete;

    /// False when Python or openssl could not start the server.
    bool Ready() const { return securePort != 0; }

    /// Bends the answers from the next request on; a JSON object of the server's fault names, "{}" for none.
    void SetFaults(const std::string& json) const;
    /// One JSON line per request that the server has seen.
    std::string RequestLog() const;
    /// A public file under its path, such as "global/tv/countries/en.xml".
    void WritePublicFile(const std::string& path, const std::string& text) const;
    /// A file that the server keeps, relative to its folder (such as "members/<id>/savedata.json").
    std::string ServerFile(const std::string& path) const;
    /// Whether any file the server has written (its log included) holds the text.
    bool ServerFilesHold(const std::string& text) const;

    /// Pumps the HTTP client, calling `tick` between pumps, until `done` answers true or about 20 s have passed.
    static bool PumpUntil(const std::function<bool()>& done, const std::function<void()>& tick = {});

    uint16_t securePort = 0;
    uint16_t plainPort = 0;
    std::string certificate;
    std::string secret; ///< The title secret both sides use.

private:
    TempDir folder;
    int child = 0;
    int input = -1; ///< The server's standard input; closing it stops the server.
    std::shared_ptr<iosViewFactory> factory;
};

/// Makes the back end's request objects; installed by the fixture, and usable alone for tests without a server.
std::shared_ptr<iosViewFactory> MakeRequestFactory();

} // namespace test
