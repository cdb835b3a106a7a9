/*
 * Runs HTTP requests against loopback servers, through a factory that keeps the request objects
 * under handles. Starting a request returns before any event; events arrive while the test pumps
 * the client, and the object leaves the factory when its request ends. An empty factory therefore
 * tells the fixture that all is done, and the recorders then hold the order of events, the
 * received data and any failure code. The last test repeats one request with the
 * iosViewFactoryImpl class in place of the test's own factory.
 */
#include "tavira/hal/common/Http.h"

#include "desktop/Http.h"
#include "desktop/Reachability.h"
#include "tavira/hal/ios/iosHttp.h"
#include "tavira/hal/ios/iosViewFactory.h"
#include "tavira/hal/ios/iosViewFactoryImpl.h"

#include "support/LoopbackHttpServer.h"

#include <chrono>
#include <map>
#include <thread>

#include <gmock/gmock.h>

namespace hal {
namespace {

using testing::ElementsAre;

/// Makes real request objects and keeps them under its own handles.
class RequestFactory final : public iosViewFactory {
public:
    // The counter is raised before use, so handles begin at 1, and a removed handle is not given
    // out again. The object is told both numbers, the caller's id and its own handle.
    uint32_t createHttp(int id) override {
        auto object = std::make_unique<iosHttpImpl>();
        object->setIndependent_handle(id);
        object->setPlatform_handle(static_cast<int32_t>(++counter));
        objects[counter] = std::move(object);
        return counter;
    }
    // The factory keeps ownership: the pointer holds only until removeHttp erases the entry, and
    // after that the same handle gives null.
    iosHttp* getHttp(uint32_t handle) override {
        const auto found = objects.find(handle);
        return found != objects.end() ? found->second.get() : nullptr;
    }
    void removeHttp(uint32_t handle) override { objects.erase(handle); }

    std::map<uint32_t, std::unique_ptr<iosHttpImpl>> objects;
    // Grows with each creation and never shrinks, so it still shows requests that have already
    // been removed.
    uint32_t counter = 0;
};

struct Recorder final : Http::HttpResponseDelegate {
    std::vector<std::string> events;
    std::vector<Http::Request*> requests;
    int32_t status = 0;
    Http::HeaderList headers;
    std::string body;
    int32_t error = 0;

    void didReceiveResponse(Http::Request* request, int32_t code, const std::string&,
                            const Http::HeaderList& fields) override {
        note("response", request);
        status = code;
        headers = fields;
    }
    // The bytes carry their length and no terminating zero, and a body may come in pieces, so each
    // piece is appended by count.
    void didReceiveData(Http::Request* request, const uint8_t* bytes, int32_t count) override {
        note("data", request);
        body.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
    }
    void didFinishLoading(Http::Request* request) override { note("finished", request); }
    void didFailWithError(Http::Request* request, int32_t code) override {
        note("failed", request);
        error = code;
    }
    void note(const char* event, Http::Request* request) {
        // Repeats of the last event are folded: response, data, data, finished is stored as
        // response, data, finished. The expected lists thus do not depend on how the body was
        // split.
        if (events.empty() || events.back() != event) {
            events.emplace_back(event);
        }
        // This list is not folded, so the tests can check the request pointer of every single
        // callback.
        requests.push_back(request);
    }
};

class HalHttp : public testing::Test {
protected:
    void SetUp() override { ViewFactoryHolder::SetFactory(factory); }
    // The holder is global, so it is emptied to keep this factory from reaching into the next
    // test.
    void TearDown() override { ViewFactoryHolder::SetFactory(nullptr); }

    void PumpUntilDone() {
        // Gives up after 20000 rounds of at least a millisecond, some 20 seconds, so a request
        // that never ends shows up as a failed check and not as a hang.
        for (int round = 0; round < 20000 && !factory->objects.empty(); ++round) {
            Desktop::HttpClient::Get().Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::shared_ptr<RequestFactory> factory = std::make_shared<RequestFactory>();
};

TEST_F(HalHttp, GetHeadAndPostAnswerTheirOwnRecordAndLeaveTheFactory) {
    test::LoopbackHttpServer server({{"/page", {200, "OK", {{"date", "Mon, 28 Dec 2026 10:00:00 GMT"}}, "page"}}});
    // The requests keep pointers to these recorders, which must live until the pumping is over.
    Recorder get, head, post, missing;
    Http::Request* getRequest = Http::get(server.Url("/page"), {{"X-Title", "halden"}}, &get);
    Http::Request* headRequest = Http::head(server.Url("/page"), &head);
    const uint8_t form[] = {'k', '=', 'v'};
    Http::post(server.Url("/page"), form, sizeof(form), {{"Content-Type", "application/x-www-form-urlencoded"}}, &post,
               true);
    Http::get(server.Url("/gone"), {}, &missing);
    // All four requests are filed, yet none has reported anything, so a caller can store the
    // returned pointer before the first callback.
    EXPECT_EQ(factory->objects.size(), 4);
    EXPECT_EQ(getRequest->delegate, &get);
    EXPECT_TRUE(get.events.empty());
    PumpUntilDone();

    EXPECT_THAT(get.events, ElementsAre("response", "data", "finished"));
    EXPECT_THAT(get.requests, testing::Each(getRequest));
    EXPECT_EQ(get.body, "page");
    // The server sends the field name as "date" and the delegate must see it as "Date".
    EXPECT_THAT(get.headers,
                testing::Contains(std::pair<std::string, std::string>("Date", "Mon, 28 Dec 2026 10:00:00 GMT")));
    // An answer to HEAD has no body, so the data event is missing, not empty.
    EXPECT_THAT(head.events, ElementsAre("response", "finished"));
    EXPECT_THAT(head.requests, testing::Each(headRequest));
    EXPECT_EQ(post.body, "page");
    // A 404 is a complete answer with a body of its own and takes the same path as a success; only
    // the status differs.
    EXPECT_THAT(missing.events, ElementsAre("response", "data", "finished"));
    EXPECT_EQ(missing.status, 404);
    EXPECT_TRUE(factory->objects.empty());

    std::vector<std::string> sent;
    for (const auto& request : server.Requests()) {
        sent.push_back(request.method + " " + request.body);
    }
    // The requests may reach the server in any order. GET appears twice, once for the page and
    // once for the missing one.
    EXPECT_THAT(sent, testing::UnorderedElementsAre("GET ", "HEAD ", "POST k=v", "GET "));
}

TEST_F(HalHttp, ARefusedConnectionAndAnUntrustedCertificateArriveAsFailures) {
    Recorder refused, untrusted;
    // Nothing listens on this port, so the connection fails before any response and "failed" is
    // the only event.
    Http::get("http://127.0.0.1:" + std::to_string(test::FindClosedPort()) + "/", {}, &refused);
    test::SelfSignedHttpsServer tls;
    // Where the TLS server could not start, the certificate half is left out and the refused
    // connection is still checked.
    if (tls.ready) {
        Http::get("https://localhost:" + std::to_string(tls.port) + "/", {}, &untrusted);
    }
    PumpUntilDone();

    EXPECT_THAT(refused.events, ElementsAre("failed"));
    EXPECT_EQ(refused.error, static_cast<int32_t>(Desktop::HttpFailure::CannotConnect));
    if (tls.ready) {
        EXPECT_THAT(untrusted.events, ElementsAre("failed"));
        EXPECT_EQ(untrusted.error, static_cast<int32_t>(Desktop::HttpFailure::UntrustedCertificate));
    }
    EXPECT_TRUE(factory->objects.empty());
}

TEST_F(HalHttp, NetworkAvailabilityFollowsTheHostsAndLeavesNoObject) {
    Desktop::SetReachabilityHosts({});
    EXPECT_FALSE(Http::isNetworkReachable());
    Desktop::SetReachabilityHosts({"127.0.0.1"});
    EXPECT_TRUE(Http::isNetworkReachable());
    EXPECT_TRUE(factory->objects.empty());
    // Each of the two questions made one request object, and the empty map shows that both are
    // gone again.
    EXPECT_EQ(factory->counter, 2);
    Desktop::SetReachabilityHosts({});
}

TEST(HalHttpFactory, TheViewFactoryFilesARequestUntilItEnds) {
    auto factory = std::make_shared<iosViewFactoryImpl>();
    ViewFactoryHolder::SetFactory(factory);
    test::LoopbackHttpServer server({{"/page", {200, "OK", {}, "page"}}});
    Recorder recorder;
    Http::Request* request = Http::get(server.Url("/page"), {}, &recorder);
    // The handle is kept aside so that the factory can be asked again after the end without
    // touching the request.
    const auto handle = static_cast<uint32_t>(request->platformHandle);
    EXPECT_NE(factory->getHttp(handle), nullptr);
    // Waits for the three expected events rather than for an empty factory, with the same limit on
    // rounds.
    for (int round = 0; round < 20000 && recorder.events.size() < 3; ++round) {
        Desktop::HttpClient::Get().Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_THAT(recorder.events, ElementsAre("response", "data", "finished"));
    EXPECT_EQ(factory->getHttp(handle), nullptr);
    ViewFactoryHolder::SetFactory(nullptr);
}

} // namespace
} // namespace hal
