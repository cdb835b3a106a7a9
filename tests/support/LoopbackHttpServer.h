#pragma once

#include "desktop/Http.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

/// A plain HTTP/1.1 server on 127.0.0.1 that answers from a table and remembers what it was asked. One connection
/// at a time, each closed after its answer.
class LoopbackHttpServer {
public:
    struct Answer {
        int32_t status = 200;
        std::string reason = "OK";
        std::vector<std::pair<std::string, std::string>> headers; ///< Sent as written.
        std::string body;
        /// Sends the body over and over, `pause` apart, without a length, until the client hangs up.
        bool endless = false;
        std::chrono::milliseconds pause{0};
    };
    struct Received {
        std::string method;
        std::string path;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
    };

    /// Paths that the table lacks get a 404 with the body "missing".
    explicit LoopbackHttpServer(std::map<std::string, Answer> answers);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    /// "http://127.0.0.1:port" followed by the path.
    std::string Url(const std::string& path) const;
    uint16_t Port() const { return port; }
    std::vector<Received> Requests() const;

private:
    void Serve();
    void Reply(int connection);

    std::map<std::string, Answer> table;
    int listener = -1;
    uint16_t port = 0;
    mutable std::mutex mutex;
    std::vector<Received> received;
    std::atomic<bool> stopping = false;
    std::thread thread;
};

class TempDir;

/// An HTTPS server on 127.0.0.1 with a self-signed certificate for localhost, run by the openssl tool. It answers
/// every GET with a page, or, given answers, each path with its whole answer as written (status line, header lines
/// ended by "\r\n", and the body).
class SelfSignedHttpsServer {
public:
    explicit SelfSignedHttpsServer(const std::map<std::string, std::string>& rawAnswers = {});
    ~SelfSignedHttpsServer();
    SelfSignedHttpsServer(const SelfSignedHttpsServer&) = delete;
    SelfSignedHttpsServer& operator=(const SelfSignedHttpsServer&) = delete;

    /// False when the tool is missing or could not start.
    bool ready = false;
    uint16_t port = 0;
    std::string certificate; ///< The PEM file, which a client may choose to trust.

private:
    std::unique_ptr<TempDir> folder;
    int server = 0; ///< Process id.
};

/// A port of 127.0.0.1 on which nothing listens.
uint16_t FindClosedPort();

/// Sets both deadlines of the HTTP client during its life, as a test of a slow server wants them short.
class ScopedHttpDeadline {
public:
    explicit ScopedHttpDeadline(long seconds) { Desktop::HttpClient::SetDeadlines(seconds, seconds); }
    ~ScopedHttpDeadline() {
        Desktop::HttpClient::SetDeadlines(Desktop::HttpClient::kDefaultDeadlineSeconds,
                                          Desktop::HttpClient::kLongDeadlineSeconds);
    }
    ScopedHttpDeadline(const ScopedHttpDeadline&) = delete;
    ScopedHttpDeadline& operator=(const ScopedHttpDeadline&) = delete;
};

} // namespace test
