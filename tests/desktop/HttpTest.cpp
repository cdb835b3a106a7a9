/*
 * Runs HttpClient against servers on the local machine and checks what its listeners are told, and
 * in which order. Start takes a request and a listener but reports nothing itself; the callbacks
 * come while PumpUntilIdle calls Pump. Tests therefore start their requests, pump until none is
 * active, and then read what a Recorder kept. Listeners are passed by reference, so they must stay
 * at the same address until their request ends. The extra CA file is static state of HttpClient,
 * shared across tests in one process, so the tests that change it also put it back.
 */
#include "desktop/Http.h"

#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <gmock/gmock.h>

namespace Desktop {
namespace {

using test::LoopbackHttpServer;
using testing::ElementsAre;
using testing::Pair;

/// Everything that one request told, in order.
struct Recorder final : IHttpListener {
    // Names of the callbacks in the order they came, with a run of data calls kept as one entry.
    std::vector<std::string> events;
    int32_t status = 0;
    std::string statusText;
    std::vector<HttpHeader> headers;
    std::string body;
    // Holds the code given to OnHttpFailed, which the tests compare with an HttpFailure cast to
    // int32_t. It stays 0 as long as no failure is told.
    int32_t failure = 0;

    void OnHttpResponse(int32_t code, const std::string& text, const std::vector<HttpHeader>& fields) override {
        events.emplace_back("response");
        status = code;
        statusText = text;
        headers = fields;
    }
    void OnHttpData(const uint8_t* bytes, size_t count) override {
        // How many pieces a body arrives in depends on timing and buffers. Folding neighbouring
        // pieces into one "data" entry lets a test expect exactly response, data, finished,
        // whether the body came in one call or in ten.
        if (events.empty() || events.back() != "data") {
            events.emplace_back("data");
        }
        body.append(reinterpret_cast<const char*>(bytes), count);
    }
    void OnHttpFinished() override { events.emplace_back("finished"); }
    void OnHttpFailed(int32_t code) override {
        events.emplace_back("failed");
        failure = code;
    }

    std::string Header(const std::string& name) const {
        // The comparison is exact, including case, so a lookup succeeds only with the spelling
        // that the client hands out. The first match wins.
        for (const HttpHeader& header : headers) {
            if (header.name == name) {
                return header.value;
            }
        }
        // A visible marker rather than an empty string, so that a missing header can be told from
        // one with an empty value.
        return "(none)";
    }
};

/// Pumps until every request has ended. Generous, as a loaded machine may be slow.
void PumpUntilIdle(HttpClient& client) {
    // The bound of 20000 rounds, with a sleep of at least 1 ms in each, gives requests 20 seconds
    // or more. Running out of rounds is not reported here, so a test for which a hanging request
    // matters must check GetActiveCount afterwards.
    for (int round = 0; round < 20000 && client.GetActiveCount() > 0; ++round) {
        client.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LoopbackHttpServer::Answer Page(std::string body) {
    // The header names are in lower case on purpose: the first test looks them up as Last-Modified
    // and X-Served-By to show that the client changes the spelling.
    return {200, "OK", {{"last-modified", "Tue, 01 Dec 2026 10:00:00 GMT"}, {"x-served-by", "loopback"}}, body};
}

TEST(Http, GetHeadAndPostReachTheServerAndAnswerLater) {
    LoopbackHttpServer server({{"/page", Page("hello world")}, {"/form", Page("accepted")}});
    HttpClient client;
    // Four separate listeners, since the requests run side by side in one client and their
    // callbacks may interleave.
    Recorder get, head, post, emptyPost;
    client.Start({HttpMethod::Get, server.Url("/page"), {{"Accept", "text/html"}, {"X-Title", "halden"}}, {}, false},
                 get);
    client.Start({HttpMethod::Head, server.Url("/page"), {}, {}, false}, head);
    client.Start({HttpMethod::Post, server.Url("/form"), {{"Content-Type", "text/plain"}}, {'a', '=', '1'}, true},
                 post);
    client.Start({HttpMethod::Post, server.Url("/form"), {}, {}, false}, emptyPost);
    // Nothing is told inside the start call.
    EXPECT_TRUE(get.events.empty() && head.events.empty() && post.events.empty());
    PumpUntilIdle(client);

    EXPECT_THAT(get.events, ElementsAre("response", "data", "finished"));
    EXPECT_EQ(get.status, 200);
    EXPECT_EQ(get.statusText, "OK");
    EXPECT_EQ(get.body, "hello world");
    // The wire spelled them in lower case.
    EXPECT_EQ(get.Header("Last-Modified"), "Tue, 01 Dec 2026 10:00:00 GMT");
    EXPECT_EQ(get.Header("X-Served-By"), "loopback");
    EXPECT_EQ(get.Header("Content-Length"), "11");
    // A HEAD reply has headers but no body, so no data entry may appear, although Content-Length
    // still gives the 11 bytes of "hello world".
    EXPECT_THAT(head.events, ElementsAre("response", "finished"));
    EXPECT_EQ(head.Header("Content-Length"), "11");
    EXPECT_THAT(post.events, ElementsAre("response", "data", "finished"));
    EXPECT_EQ(post.body, "accepted");
    // The request body is empty here, but the reply "accepted" is not, so data is still expected.
    EXPECT_THAT(emptyPost.events, ElementsAre("response", "data", "finished"));

    std::map<std::string, LoopbackHttpServer::Received> byMethod;
    for (const LoopbackHttpServer::Received& request : server.Requests()) {
        // Requests may reach the server in any order, so they are filed by method rather than by
        // position. The suffix keeps the two POST requests apart: the one carrying "a=1" becomes
        // "POST with body", the empty one plain "POST".
        byMethod[request.method + (request.body.empty() ? "" : " with body")] = request;
    }
    // Four distinct keys prove that all four requests arrived; two that fell on the same key would
    // leave three.
    ASSERT_EQ(byMethod.size(), 4);
    const auto& sentGet = byMethod["GET"].headers;
    EXPECT_NE(std::find(sentGet.begin(), sentGet.end(), std::pair<std::string, std::string>("X-Title", "halden")),
              sentGet.end());
    EXPECT_EQ(byMethod["POST with body"].body, "a=1");
    EXPECT_EQ(byMethod["POST"].body, "");
    EXPECT_EQ(byMethod["HEAD"].body, "");
}

TEST(Http, AnErrorStatusIsAResponseAndRedirectsAreFollowed) {
    LoopbackHttpServer server({{"/old", {302, "Found", {{"Location", "/page"}}, "moved"}},
                               {"/page", Page("here")},
                               {"/away", {302, "Found", {{"Location", "ftp://127.0.0.1/file"}}, ""}}});
    HttpClient client;
    Recorder missing, moved, toFtp;
    // This path is not in the server's table, which makes the server answer 404 with the body
    // "missing". For the client that is a completed exchange, so it ends in finished and not in
    // failed.
    client.Start({HttpMethod::Get, server.Url("/nothing"), {}, {}, false}, missing);
    client.Start({HttpMethod::Get, server.Url("/old"), {}, {}, false}, moved);
    client.Start({HttpMethod::Get, server.Url("/away"), {}, {}, false}, toFtp);
    PumpUntilIdle(client);

    EXPECT_THAT(missing.events, ElementsAre("response", "data", "finished"));
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "missing");
    EXPECT_EQ(moved.status, 200);
    EXPECT_EQ(moved.body, "here");
    // Only the final response's head is told.
    EXPECT_EQ(moved.Header("Location"), "(none)");
    // The 302 itself was received, yet the listener hears nothing of it: a refused redirect is
    // told as a single failure without a response before it.
    EXPECT_THAT(toFtp.events, ElementsAre("failed"));
    EXPECT_EQ(toFtp.failure, static_cast<int32_t>(HttpFailure::RefusedRedirect));
}

TEST(Http, TransportFailuresAreNegativeAndComeLater) {
    struct Case {
        std::string url;
        HttpFailure failure;
    };
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(test::FindClosedPort()) + "/", HttpFailure::CannotConnect},
        {"file:///etc/passwd", HttpFailure::UnsupportedScheme},
        {"FTP://127.0.0.1/", HttpFailure::UnsupportedScheme},
        {"no address at all", HttpFailure::BadAddress},
    };
    HttpClient client;
    // Sized once before the first Start, because growing the vector later would move the recorders
    // away from the references given to the client.
    std::vector<Recorder> recorders(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        client.Start({HttpMethod::Get, cases[i].url, {}, {}, false}, recorders[i]);
        // Even an address that can be rejected without any network traffic must not fail inside
        // Start; the caller would otherwise be called back before it has the request's id.
        EXPECT_TRUE(recorders[i].events.empty()) << cases[i].url;
    }
    PumpUntilIdle(client);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // No response entry may come first, since none of these requests ever gets an HTTP reply.
        EXPECT_THAT(recorders[i].events, ElementsAre("failed")) << cases[i].url;
        EXPECT_EQ(recorders[i].failure, static_cast<int32_t>(cases[i].failure)) << cases[i].url;
    }
}

/// Cancels its own request as soon as it hears of it.
struct Canceller final : IHttpListener {
    HttpClient* client = nullptr;
    // Filled in from the result of Start. That is early enough because no callback runs before
    // Start has returned.
    HttpRequestId id = 0;
    int calls = 0;
    void OnHttpResponse(int32_t, const std::string&, const std::vector<HttpHeader>&) override { Stop(); }
    void OnHttpData(const uint8_t*, size_t) override { Stop(); }
    void OnHttpFinished() override { Stop(); }
    void OnHttpFailed(int32_t) override { Stop(); }
    void Stop() {
        // Counting before the cancel records each callback that gets through, including any that
        // should no longer come once the request is cancelled.
        ++calls;
        client->Cancel(id);
    }
};

TEST(Http, AListenerMayCancelItsRequestFromACallback) {
    LoopbackHttpServer server({{"/page", Page("hello")}});
    HttpClient client;
    Canceller canceller;
    canceller.client = &client;
    canceller.id = client.Start({HttpMethod::Get, server.Url("/page"), {}, {}, false}, canceller);
    PumpUntilIdle(client);
    // The response callback cancels the request, so neither the data nor the end of "hello" may
    // follow. A count of 2 or more would mean that the client went on telling a cancelled request.
    EXPECT_EQ(canceller.calls, 1);
    EXPECT_EQ(client.GetActiveCount(), 0);
}

TEST(Http, AnUntrustedCertificateFailsUnlessItsFileIsTrusted) {
    test::SelfSignedHttpsServer server;
    if (!server.ready) {
        GTEST_SKIP() << "the openssl tool cannot run a test server here";
    }
    const std::string url = "https://localhost:" + std::to_string(server.port) + "/";
    HttpClient client;
    Recorder untrusted, trusted;
    client.Start({HttpMethod::Get, url, {}, {}, false}, untrusted);
    // The first request must have ended before the certificate file is set, or it could pick up
    // the trust that it is meant to lack.
    PumpUntilIdle(client);
    // The same client is used again on purpose: the setting has to reach a client that already
    // exists and has already failed on this server.
    HttpClient::SetExtraCaFile(server.certificate);
    client.Start({HttpMethod::Get, url, {}, {}, false}, trusted);
    PumpUntilIdle(client);
    // Put back before the checks, so that a failing check cannot leave the setting behind for
    // later tests.
    HttpClient::SetExtraCaFile({});

    EXPECT_THAT(untrusted.events, ElementsAre("failed"));
    EXPECT_EQ(untrusted.failure, static_cast<int32_t>(HttpFailure::UntrustedCertificate));
    EXPECT_THAT(trusted.events, ElementsAre("response", "data", "finished"));
    EXPECT_EQ(trusted.status, 200);
}

TEST(Http, NoRedirectLeadsFromHttpsBackToHttp) {
    LoopbackHttpServer last({{"/page", Page("plain again")}});
    // Builds a whole raw reply, status line and headers included, because the HTTPS server is
    // given complete reply texts rather than Answer values.
    const auto moved = [](const std::string& to) { return "HTTP/1.0 302 Found\r\nLocation: " + to + "\r\n\r\n"; };
    test::SelfSignedHttpsServer secure({{"down", moved(last.Url("/page"))}, {"ok", "HTTP/1.0 200 OK\r\n\r\nsafe"}});
    if (!secure.ready) {
        GTEST_SKIP() << "the openssl tool cannot run a test server here";
    }
    const std::string secureUrl = "https://localhost:" + std::to_string(secure.port);
    // The servers are built from the end of the chain backwards, as each redirect needs the
    // address of the next one. "/up" leads from http to https and from there back to http, while
    // "/upOnly" stops after the step up to https.
    LoopbackHttpServer first({{"/up", {302, "Found", {{"Location", secureUrl + "/down"}}, ""}},
                              {"/upOnly", {302, "Found", {{"Location", secureUrl + "/ok"}}, ""}}});
    HttpClient::SetExtraCaFile(secure.certificate);
    HttpClient client;
    Recorder fromSecure, throughSecure, upOnly;
    client.Start({HttpMethod::Get, secureUrl + "/down", {}, {}, false}, fromSecure);
    client.Start({HttpMethod::Get, first.Url("/up"), {}, {}, false}, throughSecure);
    client.Start({HttpMethod::Get, first.Url("/upOnly"), {}, {}, false}, upOnly);
    PumpUntilIdle(client);
    HttpClient::SetExtraCaFile({});

    // The second case began as plain http, so looking only at the scheme of the first address
    // would let it through. The rule has to hold for each hop.
    for (const Recorder* refused : {&fromSecure, &throughSecure}) {
        EXPECT_THAT(refused->events, ElementsAre("failed"));
        EXPECT_EQ(refused->failure, static_cast<int32_t>(HttpFailure::RefusedRedirect));
    }
    // The plain request was never sent: at most a connection was opened for it.
    for (const LoopbackHttpServer::Received& request : last.Requests()) {
        EXPECT_EQ(request.method, "");
    }
    // The step from http to https stays allowed, which shows that redirects between the schemes
    // are not refused altogether.
    EXPECT_EQ(upOnly.status, 200);
    EXPECT_EQ(upOnly.body, "safe");
}

/// `size` zero bytes in gzip form: a few kilobytes on the wire for every megabyte that they become.
std::string GzippedZeros(size_t size) {
    z_stream stream{};
    // In zlib, 15 is the largest window, and adding 16 asks for a gzip header and trailer instead
    // of the zlib ones.
    constexpr int kGzipWindowBits = 15 + 16;
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY);
    std::vector<Bytef> zeros(size_t{1} << 20);
    std::string packed;
    std::vector<Bytef> out(size_t{1} << 16);
    // Goes on until all input is both handed over and consumed. For 2.5 MiB the pieces are 1, 1
    // and 0.5 MiB; the same block of zeros serves each time, so memory use does not grow with
    // `size`.
    for (size_t left = size; left > 0 || stream.avail_in > 0;) {
        if (stream.avail_in == 0) {
            const size_t piece = std::min(left, zeros.size());
            stream.next_in = zeros.data();
            stream.avail_in = static_cast<uInt>(piece);
            left -= piece;
        }
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        deflate(&stream, Z_NO_FLUSH);
        // avail_out is the space left over, so the difference is what deflate wrote in this round,
        // which may be nothing while it is still collecting input.
        packed.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
    }
    // deflate can hold back more than one buffer of output, so it is called with Z_FINISH until it
    // reports the end of the stream. Without this the gzip data would lack its last part and its
    // trailer.
    for (int result = Z_OK; result != Z_STREAM_END;) {
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        result = deflate(&stream, Z_FINISH);
        packed.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
    }
    deflateEnd(&stream);
    return packed;
}

TEST(Http, ABodyPastItsLimitFailsWhileItArrivesCompressedOrNot) {
    constexpr size_t kLimit = size_t{1} << 20;
    const LoopbackHttpServer::Answer gzipped{200, "OK", {{"Content-Encoding", "gzip"}}, ""};
    LoopbackHttpServer::Answer bomb = gzipped;
    // 256 MiB of zeros shrink to roughly a quarter of a megabyte, which is itself below the limit
    // of 1 MiB. Counting the bytes on the wire would let it pass; the decoded bytes have to be
    // counted.
    bomb.body = GzippedZeros(size_t{256} << 20);
    LoopbackHttpServer::Answer fits = gzipped;
    // Decodes to exactly the limit, which is still allowed. Together with "/announced", one byte
    // longer, it pins down the boundary.
    fits.body = GzippedZeros(kLimit);
    LoopbackHttpServer::Answer endless{200, "OK", {}, std::string(size_t{64} << 10, 'e')};
    endless.endless = true;
    LoopbackHttpServer server(
        {{"/bomb", bomb}, {"/fits", fits}, {"/endless", endless}, {"/announced", Page(std::string(kLimit + 1, 'a'))}});

    struct Case {
        const char* path;
        bool fails;
    };
    const Case cases[] = {{"/bomb", true}, {"/endless", true}, {"/announced", true}, {"/fits", false}};
    HttpClient client;
    std::vector<Recorder> recorders(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        HttpRequest request{HttpMethod::Get, server.Url(cases[i].path), {}, {}};
        request.replyLimit = kLimit;
        client.Start(std::move(request), recorders[i]);
    }
    PumpUntilIdle(client);
    // Comes before the checks of single cases, because pumping gives up silently and a request
    // still running would make their results meaningless.
    ASSERT_EQ(client.GetActiveCount(), 0) << "a request runs on past its limit";
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Recorder& recorder = recorders[i];
        ASSERT_FALSE(recorder.events.empty()) << cases[i].path;
        // Part of a body may be handed over before the failure is known, but never more than the
        // limit.
        EXPECT_LE(recorder.body.size(), kLimit) << cases[i].path;
        if (cases[i].fails) {
            // Just the last entry is compared, since a response and some data may or may not come
            // before the failure.
            EXPECT_EQ(recorder.events.back(), "failed") << cases[i].path;
            EXPECT_EQ(recorder.failure, static_cast<int32_t>(HttpFailure::TooLarge)) << cases[i].path;
        } else {
            EXPECT_EQ(recorder.events.back(), "finished") << cases[i].path;
            EXPECT_EQ(recorder.body, std::string(kLimit, '\0'));
        }
    }
}

TEST(Http, AReplyThatTricklesFailsAsTimedOutAtItsDeadline) {
    // One byte at a time with 100 ms between them: the connection is never idle for long, so a
    // timeout that restarts with each byte received would not end it.
    LoopbackHttpServer::Answer trickle{200, "OK", {}, "t"};
    trickle.endless = true;
    trickle.pause = std::chrono::milliseconds(100);
    LoopbackHttpServer server({{"/slow", trickle}});
    // Set before the request starts and kept in scope until the test ends, so the shorter deadline
    // covers the whole run.
    const test::ScopedHttpDeadline deadlines(1);
    HttpClient client;
    Recorder slow;
    client.Start({HttpMethod::Get, server.Url("/slow"), {}, {}}, slow);
    // The bytes keep coming, so only the deadline ends it; the pumping gives it many times that long.
    PumpUntilIdle(client);
    ASSERT_EQ(client.GetActiveCount(), 0) << "the request is still running long after its deadline";
    ASSERT_FALSE(slow.events.empty());
    EXPECT_EQ(slow.events.back(), "failed");
    EXPECT_EQ(slow.failure, static_cast<int32_t>(HttpFailure::TimedOut));
    EXPECT_STREQ(DescribeHttpFailure(slow.failure), "timed out");
}

TEST(Http, TheFrameLoopsClientTrustsTheFileThatTheSettingNames) {
    test::SelfSignedHttpsServer server;
    if (!server.ready) {
        GTEST_SKIP() << "the openssl tool cannot run a test server here";
    }
    // The variable is set before Get is called, and this test does not pass the file to
    // SetExtraCaFile itself. Success therefore shows that the shared client found it through the
    // environment.
    setenv("HALDEN_CA_FILE", server.certificate.c_str(), 1);
    HttpClient& client = HttpClient::Get();
    Recorder trusted;
    client.Start({HttpMethod::Get, "https://localhost:" + std::to_string(server.port) + "/", {}, {}, false}, trusted);
    // The shared client outlives this test while the recorder does not, so the request has to be
    // over before the function returns.
    PumpUntilIdle(client);
    HttpClient::SetExtraCaFile({});
    EXPECT_THAT(trusted.events, ElementsAre("response", "data", "finished"));
}

} // namespace
} // namespace Desktop
