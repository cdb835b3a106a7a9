#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string_view>

namespace test {
namespace {

constexpr int kPollMilliseconds = 50;
constexpr size_t kReadChunk = 4096;

int BindLoopback(uint16_t& port) {
    const int socketId = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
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
    while (headEnd == std::string::npos || data.size() < headEnd + bodyLength) {
        const ssize_t count = read(connection, buffer, sizeof(buffer));
        if (count <= 0) {
            break;
        }
        data.append(buffer, static_cast<size_t>(count));
        if (headEnd != std::string::npos || (headEnd = data.find("\r\n\r\n")) == std::string::npos) {
            continue;
        }
        headEnd += 4;
        std::string_view head(data.data(), headEnd);
        const size_t lineEnd = head.find("\r\n");
        const std::string_view requestLine = head.substr(0, lineEnd);
        request.method = requestLine.substr(0, requestLine.find(' '));
        const std::string_view afterMethod = requestLine.substr(request.method.size() + 1);
        request.path = afterMethod.substr(0, afterMethod.find(' '));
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

} // namespace

LoopbackHttpServer::LoopbackHttpServer(std::map<std::string, Answer> answers) : table(std::move(answers)) {
    listener = BindLoopback(port);
    listen(listener, 8);
    thread = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stopping = true;
    thread.join();
    close(listener);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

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
    reply += "content-length: " + std::to_string(answer.body.size()) + "\r\nconnection: close\r\n\r\n";
    if (request.method != "HEAD") {
        reply += answer.body;
    }
    {
        std::lock_guard lock(mutex);
        received.push_back(std::move(request));
    }
    for (size_t sent = 0; sent < reply.size();) {
        const ssize_t count = write(connection, reply.data() + sent, reply.size() - sent);
        if (count <= 0) {
            return;
        }
        sent += static_cast<size_t>(count);
    }
}

uint16_t FindClosedPort() {
    uint16_t port = 0;
    close(BindLoopback(port));
    return port;
}

} // namespace test
