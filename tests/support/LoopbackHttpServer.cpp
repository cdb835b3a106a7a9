/*
 * Runs two loopback servers for tests: one written on plain sockets, the other a child process of
 * the openssl tool. The plain one binds in its constructor, so the port is known before its thread
 * starts; that thread then accepts, reads, answers and closes one connection after another until
 * the destructor sets `stopping`. It shares the list of received requests with the test's thread
 * under a mutex. The HTTPS one writes its certificate and pages to a temporary folder and is
 * `ready` only once a connection to its port succeeds.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "support/TempDir.h"

extern char** environ;

namespace test {
namespace {

// How long Serve waits before it looks at `stopping` again, and so about how long the destructor
// of an idle server takes.
constexpr int kPollMilliseconds = 50;
constexpr size_t kReadChunk = 4096;

int BindLoopback(uint16_t& port) {
    const int socketId = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // Port 0, left by the zeroed address, lets the system pick a free port, which getsockname then
    // reads back into the same struct.
    if (socketId < 0 || bind(socketId, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        getsockname(socketId, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot bind a loopback port");
    }
    port = ntohs(address.sin_port);
    return socketId;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\r')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

/// Reads the head, then as many body bytes as it announces.
LoopbackHttpServer::Received ReadRequest(int connection) {
    std::string data;
    size_t headEnd = std::string::npos;
    size_t bodyLength = 0;
    LoopbackHttpServer::Received request;
    char buffer[kReadChunk];
    // Until the head is complete any bytes will do; after that the total counts. A head of 80
    // bytes that announces 10 keeps the loop reading until 90 have come.
    while (headEnd == std::string::npos || data.size() < headEnd + bodyLength) {
        const ssize_t count = read(connection, buffer, sizeof(buffer));
        if (count <= 0) {
            break;
        }
        data.append(buffer, static_cast<size_t>(count));
        // The head is parsed once, in the pass that completes it. The search covers all the data
        // so far, so an end mark split between two reads is still found.
        if (headEnd != std::string::npos || (headEnd = data.find("\r\n\r\n")) == std::string::npos) {
            continue;
        }
        headEnd += 4;
        // A view into `data`, which the next append may move. What outlives this pass is copied
        // into the strings of `request`.
        std::string_view head(data.data(), headEnd);
        const size_t lineEnd = head.find("\r\n");
        const std::string_view requestLine = head.substr(0, lineEnd);
        request.method = requestLine.substr(0, requestLine.find(' '));
        const std::string_view afterMethod = requestLine.substr(request.method.size() + 1);
        request.path = afterMethod.substr(0, afterMethod.find(' '));
        // Stops at the blank line. For "GET / HTTP/1.1", "A: b" and the blank line, `lineEnd` is
        // 14 and `headEnd` 24: the header starts at 16 and ends at 20, and the next start, 22,
        // fails the test.
        for (size_t start = lineEnd + 2; start + 2 < headEnd;) {
            const size_t end = head.find("\r\n", start);
            const std::string_view line = head.substr(start, end - start);
            const size_t colon = line.find(':');
            request.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
            if (request.headers.back().first == "Content-Length") {
                bodyLength = std::stoul(request.headers.back().second);
            }
            start = end + 2;
        }
    }
    if (headEnd != std::string::npos) {
        request.body = data.substr(headEnd, bodyLength);
    }
    return request;
}

/// False when the client has hung up, which ends the answer, not the test process.
bool SendAll(int connection, std::string_view data) {
    for (size_t sent = 0; sent < data.size();) {
        // One send may take only part of the data, hence the loop. MSG_NOSIGNAL turns the SIGPIPE
        // of a closed connection into an error return.
        const ssize_t count = send(connection, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) {
            return false;
        }
        sent += static_cast<size_t>(count);
    }
    return true;
}

// Tries for about five seconds, 500 times 10 ms apart, with a new socket each time. The try that
// succeeds is a real connection to the server, closed without a request.
bool WaitForPort(uint16_t port) {
    constexpr int kAttempts = 500;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int socketId = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool open = connect(socketId, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        close(socketId);
        if (open) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(std::map<std::string, Answer> answers) : table(std::move(answers)) {
    listener = BindLoopback(port);
    // Listening starts before the constructor returns, so a client that connects at once waits in
    // the queue and is not refused, even if the thread has yet to run.
    listen(listener, 8);
    thread = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The order matters: the flag ends the thread's loops, the join waits for that, and only then
    // is the listener closed, as the thread polls it until the end.
    stopping = true;
    thread.join();
    close(listener);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

// Returns a copy made under the lock, so the caller can walk it while the server goes on
// recording.
std::vector<LoopbackHttpServer::Received> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(mutex);
    return received;
}

void LoopbackHttpServer::Serve() {
    while (!stopping) {
        pollfd waiting{listener, POLLIN, 0};
        if (poll(&waiting, 1, kPollMilliseconds) < 0 || (waiting.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            return;
        }
        if ((waiting.revents & POLLIN) == 0) {
            continue;
        }
        const int connection = accept(listener, nullptr, nullptr);
        if (connection < 0) {
            return;
        }
        Reply(connection);
        close(connection);
    }
}

void LoopbackHttpServer::Reply(int connection) {
    Received request = ReadRequest(connection);
    const auto found = table.find(request.path);
    Answer answer{404, "Not Found", {}, "missing"};
    if (found != table.end()) {
        answer = found->second;
    }
    std::string reply = "HTTP/1.1 " + std::to_string(answer.status) + " " + answer.reason + "\r\n";
    for (const auto& [name, value] : answer.headers) {
        reply += name + ": " + value + "\r\n";
    }
    if (!answer.endless) {
        reply += "content-length: " + std::to_string(answer.body.size()) + "\r\n";
    }
    reply += "connection: close\r\n\r\n";
    // A HEAD request still gets the length of the body, but not the body. An endless answer sends
    // only its head here and its body in the loop below.
    if (request.method != "HEAD" && !answer.endless) {
        reply += answer.body;
    }
    {
        // Recorded before the first byte of the answer goes out, so a client that has its answer
        // finds its request in Requests().
        std::lock_guard lock(mutex);
        received.push_back(std::move(request));
    }
    if (!SendAll(connection, reply)) {
        return;
    }
    while (answer.endless && !stopping && SendAll(connection, answer.body)) {
        std::this_thread::sleep_for(answer.pause);
    }
}

SelfSignedHttpsServer::SelfSignedHttpsServer(const std::map<std::string, std::string>& rawAnswers)
    : folder(std::make_unique<TempDir>()) {
    certificate = folder->Path("cert.pem");
    const std::string key = folder->Path("key.pem");
    const std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
                             "-subj /CN=localhost -addext subjectAltName=DNS:localhost,IP:127.0.0.1 -keyout " +
                             key + " -out " + certificate + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) {
        // `ready` stays false and `server` 0, so the destructor has no process to end.
        return;
    }
    port = FindClosedPort();
    const std::string accept = "127.0.0.1:" + std::to_string(port);
    // With answers, the tool serves the files of its working folder, each path naming one.
    const std::filesystem::path pages = folder->Path() / "pages";
    for (const auto& [path, answer] : rawAnswers) {
        folder->WriteText("pages/" + path, answer);
    }
    // With -www the tool makes up a status page itself; with -HTTP it sends a file as it is, which
    // must therefore hold the status line and headers too.
    const char* mode = rawAnswers.empty() ? "-www" : "-HTTP";
    const char* arguments[] = {"openssl", "s_server",          "-quiet", mode,        "-accept", accept.c_str(),
                               "-cert",   certificate.c_str(), "-key",   key.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Changes the folder of the child alone; the test process keeps its own.
    if (!rawAnswers.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, pages.c_str());
    }
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "openssl", &actions, nullptr, const_cast<char**>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return;
    }
    // Set before the wait, so the destructor ends the child even if the port never opened.
    server = child;
    ready = WaitForPort(port);
}

SelfSignedHttpsServer::~SelfSignedHttpsServer() {
    if (server > 0) {
        kill(server, SIGTERM);
        // Reaps the child. The folder with its files is a member and goes only after this body,
        // when the process has ended.
        waitpid(server, nullptr, 0);
    }
}

uint16_t FindClosedPort() {
    uint16_t port = 0;
    close(BindLoopback(port));
    return port;
}

} // namespace test
