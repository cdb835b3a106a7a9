#include "tavira/hal/ios/iosWebView.h"

#include "tavira/hal/ios/NavigationController.h"
#include "tavira/hal/ios/iosViewFactoryImpl.h"

#include "support/LoopbackHttpServer.h"
#include "support/NativeHalViews.h"

#include <chrono>
#include <thread>

#include <gmock/gmock.h>

namespace {

using test::LoopbackHttpServer;

void PumpWhileLoading(const Desktop::NativeWebView& view) {
    for (int round = 0; round < 20000 && view.IsLoading(); ++round) {
        Desktop::HttpClient::Get().Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LoopbackHttpServer::Answer Html(std::string body) {
    return {200, "OK", {{"Content-Type", "text/html"}}, std::move(body)};
}

std::vector<std::string>& opened() {
    static std::vector<std::string> addresses;
    return addresses;
}

bool RecordOpening(const std::string& address) {
    opened().push_back(address);
    return true;
}

TEST(iosWebView, TheFactoryMakesAViewThatLoadsItsAddressAndWalksBack) {
    LoopbackHttpServer server({{"/terms", Html("<p>Terms</p>")}, {"/privacy", Html("<p>Privacy</p>")}});
    iosViewFactoryImpl factory;
    const uint32_t handle = factory.createWebView(21, server.Url("/terms").c_str());
    auto* page = dynamic_cast<iosWebViewImpl*>(factory.getView(handle));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getIndependantHandle(), 21);
    PumpWhileLoading(*page->raw());
    EXPECT_EQ(page->raw()->PageText(), "Terms");
    EXPECT_FALSE(page->canNavigateBack());
    page->setAddress(server.Url("/privacy").c_str());
    PumpWhileLoading(*page->raw());
    EXPECT_TRUE(page->canNavigateBack());
    page->navigateBack();
    PumpWhileLoading(*page->raw());
    EXPECT_EQ(page->raw()->PageText(), "Terms");
    EXPECT_TRUE(page->canNavigateForward());
    page->navigateForward();
    PumpWhileLoading(*page->raw());
    EXPECT_EQ(page->raw()->PageText(), "Privacy");
    page->refresh();
    PumpWhileLoading(*page->raw());
    EXPECT_EQ(server.Requests().size(), 5u);
    factory.removeView(handle);
}

TEST(iosWebView, AStoreAddressLeavesTheGameOnlyWhenItIsAWebAddress) {
    LoopbackHttpServer server({});
    iosWebViewImpl::setSystemOpener(&RecordOpening);
    iosWebViewImpl page;
    struct Case {
        std::string address;
        bool opens;
    };
    const Case cases[] = {
        {"https://apps.example.com/app?ref=itunes", true},
        {"HTTP://itunes.example.com/x", true},
        {"itms-apps://itunes.example.com/app", false},
        {"file:///tmp/itunes", false},
        {"itunes; rm -rf ~", false},
        {"javascript:open('itunes')", false},
        {"http://127.0.0.1:" + std::to_string(server.Port()) + "/itunes", true},
    };
    for (const Case& c : cases) {
        opened().clear();
        page.setAddress(c.address.c_str());
        EXPECT_EQ(opened(), c.opens ? std::vector<std::string>{c.address} : std::vector<std::string>{}) << c.address;
        // Nothing of the store is loaded in the view, whatever its scheme.
        EXPECT_FALSE(page.raw()->IsLoading()) << c.address;
    }
    EXPECT_TRUE(server.Requests().empty());
    iosWebViewImpl::setSystemOpener(nullptr);
}

TEST(iosWebView, TheServiceMarkJoinsTheAgentTextOnceAndGoesWithLaterViews) {
    LoopbackHttpServer server({{"/", Html("hello")}});
    iosWebViewImpl first;
    first.addPomixUserAgent();
    first.addPomixUserAgent();
    const std::string expected = std::string(Desktop::NativeWebView::kDefaultUserAgent) + " PomixUATS";
    EXPECT_EQ(iosWebViewImpl::registeredUserAgent(), expected);
    EXPECT_EQ(expected.find('+'), std::string::npos);
    iosWebViewImpl later;
    later.setAddress(server.Url("/").c_str());
    PumpWhileLoading(*later.raw());
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_THAT(server.Requests()[0].headers, testing::Contains(testing::Pair("User-Agent", expected)));
}

TEST(iosWebView, TheWheelScrollsThePageUnderThePointer) {
    std::string rows;
    for (int i = 0; i < 30; ++i) {
        rows += "<p>clause " + std::to_string(i) + "</p>";
    }
    LoopbackHttpServer server({{"/policy", Html(rows)}});
    NativeHalPlatform platform; // A window of 400 x 300.
    iosWebViewImpl page;
    page.setFrame({{0.0f, 0.0f}, {200.0f, 100.0f}});
    platform.window.Root()->AddSubview(page.raw()->shared_from_this());
    page.setAddress(server.Url("/policy").c_str());
    PumpWhileLoading(*page.raw());

    iosNavigationController navigation;
    navigation.onWheel(0.25f, 0.1f, 0.0, -2.0);
    EXPECT_EQ(page.raw()->ContentOffset().y, 80.0);
    navigation.onWheel(0.75f, 0.1f, 0.0, -2.0);
    EXPECT_EQ(page.raw()->ContentOffset().y, 80.0) << "the pointer is beside the page";
    // The portable side sizes the view again without moving the page.
    page.setBounds({{0.0f, 0.0f}, {200.0f, 120.0f}});
    EXPECT_EQ(page.raw()->ContentOffset().y, 80.0);
    page.raw()->RemoveFromSuperview();
}

} // namespace
