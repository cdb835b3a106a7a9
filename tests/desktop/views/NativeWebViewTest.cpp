/*
 * Checks how page markup becomes text and which cookies go with which address, then runs the web
 * view against HTTP servers on the loopback interface. The text and cookie tests are plain calls,
 * with the time passed in as a number. A view loads through an HttpClient that advances when
 * pumped, so these tests start a load, pump until it has ended and then compare delegate events,
 * text, address and the requests the server received. The fixture joins client, server, window,
 * view and event log for each test.
 */
#include "desktop/views/NativeWebView.h"
#include "desktop/views/PageText.h"
#include "desktop/views/ViewWindow.h"

#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"

#include <chrono>
#include <thread>

#include <gmock/gmock.h>

namespace Desktop {
namespace {

using test::LoopbackHttpServer;
using testing::HasSubstr;

// Page text.

TEST(PageTextTest, MarkupBecomesReadableParagraphs) {
    struct Case {
        const char* html;
        const char* text;
    };
    // Some rules are easy to miss here. An empty list item leaves no bullet, and a '>' inside
    // quotes does not end a tag. A numeric reference to something that is no character, such as
    // the surrogate D800, becomes U+FFFD, while an unknown name or a lone ampersand stays as
    // written. A '<' followed by a space or a digit is plain text, and only pre keeps its spaces
    // and line ends.
    const Case cases[] = {
        {"<html><head><title>Hidden</title><style>p{color:red}</style></head>"
         "<body><h1>Harbour  news</h1>\n<p>Boats <b>arrive</b>\tat\r\ndawn.</p><p>Nets dry.</p></body></html>",
         "Harbour news\n\nBoats arrive at dawn.\n\nNets dry."},
        {"<p>one<br>two<br/>three</p>", "one\ntwo\nthree"},
        {"<ul><li>rope</li><li>tar</li></ul>after", "\u2022 rope\n\u2022 tar\n\nafter"},
        {"<ol><li><p>first</p></li><li></li><li>next</li></ol>", "\u2022 first\n\n\u2022 next"},
        {"<script type=\"text/javascript\">if (a < b) { x = '</p>'; }</SCRIPT>shown", "shown"},
        {"a <!-- <p>not</p> --> b <!DOCTYPE html> c", "a b c"},
        {"<a href=\"x>y\" title='1>2'>link</a> text", "link text"},
        {"Fish &amp; chips &lt;3 &#8364;5 &#x41;&quot;&nbsp;&bogus; &", "Fish & chips <3 \u20AC5 A\"\u00A0&bogus; &"},
        {"&#0; &#xD800; &#99999999;", "\uFFFD \uFFFD \uFFFD"},
        {"x < y and 3<4", "x < y and 3<4"},
        {"<pre>  two\n  lines</pre>after", "  two\n  lines\n\nafter"},
        {"caf\xC3\xA9 \xFF\xC3 end", "caf\u00E9 \uFFFD\uFFFD end"},
        {"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "a b\nc"},
        {"unclosed <p tag", "unclosed"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HtmlPageText(c.html), c.text) << c.html;
    }
}

TEST(PageTextTest, PlainTextKeepsItsLinesAndNeverHoldsBadUtf8) {
    // A carriage return with its line feed gives one line end, not two, and a lone carriage return
    // gives one as well. Tags stay visible, as plain text is not read as markup.
    EXPECT_EQ(PlainPageText("one\r\ntwo\rthree\n<b>four</b>"), "one\ntwo\nthree\n<b>four</b>");
    // Over-long forms and a lone continuation byte are not characters.
    EXPECT_EQ(ValidUtf8("\xC0\xAF|\x80|\xE2\x82\xAC"), "\uFFFD\uFFFD|\uFFFD|\u20AC");
    // A zero byte would end the shown text there.
    EXPECT_EQ(PlainPageText(std::string_view("before\0after", 12)), "before\uFFFDafter");
}

TEST(PageTextTest, APageOfAmpersandsWithoutSemicolonsIsReadInOnePass) {
    // A page as large as a view reads; looking for each reference's end across the rest of it takes many minutes.
    const std::string page(NativeWebView::kLargestPage, '&');
    // Only the last reference has a semicolon, so it alone is decoded, and each ampersand before
    // it stays as it is.
    EXPECT_EQ(HtmlPageText(page + "&amp;"), page + "&");
}

// Cookies.

std::vector<HttpHeader> SetCookies(std::initializer_list<const char*> lines) {
    std::vector<HttpHeader> headers{{"Content-Type", "text/html"}};
    for (const char* line : lines) {
        headers.push_back({"Set-Cookie", line});
    }
    return headers;
}

TEST(CookieJarTest, CookiesGoOnlyWhereTheirScopeAllows) {
    // A fixed time keeps the expiry checks independent of the clock.
    constexpr std::time_t kNow = 1'800'000'000;
    CookieJar jar;
    // Only session, here, wide and short appear in the expected headers. A cookie for another
    // site, one for all of com, a line without '=' and one without a name must never be sent.
    jar.Store(
        "https://www.example.com/account/login?next=1",
        SetCookies({"session=abc; Path=/; Secure; HttpOnly", "here=1", "wide=2; Domain=.example.com; Path=/",
                    "foreign=3; Domain=other.com", "tld=4; Domain=com", "short=5; Max-Age=60", "novalue", "=empty"}),
        kNow);
    struct Case {
        const char* address;
        const char* header;
    };
    // A path matches whole folder names, so /accountant is not under /account. Secure keeps
    // session off plain http, and a host other than the setter gets only the cookie with a Domain.
    // Letter case and port make no difference to the host.
    const Case cases[] = {
        // Without a path of its own a cookie keeps to the folder of the page that set it.
        {"https://www.example.com/", "session=abc; wide=2"},
        {"https://www.example.com/account/profile", "session=abc; here=1; wide=2; short=5"},
        {"https://www.example.com/accountant", "session=abc; wide=2"},
        {"http://www.example.com/account/x", "here=1; wide=2; short=5"},
        {"https://shop.example.com/account/x", "wide=2"},
        {"https://other.com/", ""},
        {"https://WWW.EXAMPLE.COM:8443/account", "session=abc; here=1; wide=2; short=5"},
        {"not an address", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jar.HeaderFor(c.address, kNow), c.header) << c.address;
    }
    // One second past the 60 that Max-Age allows, so short is gone while the cookies without an
    // age remain.
    EXPECT_EQ(jar.HeaderFor("https://www.example.com/account/x", kNow + 61), "session=abc; here=1; wide=2");
}

TEST(CookieJarTest, AnAddressLiteralSharesItsCookiesWithNoOtherAddress) {
    constexpr std::time_t kNow = 1'800'000'000;
    CookieJar jar;
    jar.Store("http://127.0.0.1/", SetCookies({"own=1; Domain=127.0.0.1", "wide=2; Domain=0.0.1"}), kNow);
    EXPECT_EQ(jar.HeaderFor("http://127.0.0.1/", kNow), "own=1");
    EXPECT_EQ(jar.HeaderFor("http://10.0.0.1/", kNow), "");
    EXPECT_EQ(jar.HeaderFor("http://1.127.0.0.1/", kNow), "");
}

TEST(CookieJarTest, ALaterCookieReplacesOrRemovesTheSameOne) {
    constexpr std::time_t kNow = 1'800'000'000;
    CookieJar jar;
    jar.Store("http://a.example.com/", SetCookies({"a=1", "b=2", "c=3"}), kNow);
    // Same name, host and path mean the same cookie: a gets a new value, while b and c are removed
    // by an age of 0 and a date in the past.
    jar.Store("http://a.example.com/",
              SetCookies({"a=9", "b=; Max-Age=0", "c=x; Expires=Thu, 01 Jan 1970 00:00:00 GMT", "secret=1; Secure"}),
              kNow);
    EXPECT_EQ(jar.HeaderFor("http://a.example.com/", kNow), "a=9");
    // The count shows that secret, a Secure cookie sent over plain http, was not even stored,
    // rather than only held back from the header.
    EXPECT_EQ(jar.Count(), 1u);
}

// The view over a loopback server.

/// Pumps until the view's load has ended. Generous, as a loaded machine may be slow.
void PumpWhileLoading(HttpClient& client, const NativeWebView& view) {
    for (int round = 0; round < 20000 && view.IsLoading(); ++round) {
        client.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

struct EventLog final : WebViewDelegate {
    std::vector<std::string> events;
    // Holds the code of the latest failure. Clearing events does not reset it, so it means
    // something only next to a "fail" event.
    int32_t failure = 0;
    void WebViewDidStartLoad(NativeWebView&) override { events.emplace_back("start"); }
    void WebViewDidFinishLoad(NativeWebView&) override { events.emplace_back("finish"); }
    void WebViewDidFailLoad(NativeWebView&, int32_t code) override {
        events.emplace_back("fail");
        failure = code;
    }
};

LoopbackHttpServer::Answer Html(std::string body, std::vector<std::pair<std::string, std::string>> headers = {}) {
    headers.emplace_back("Content-Type", "text/html; charset=utf-8");
    return {200, "OK", std::move(headers), std::move(body)};
}

// Names are compared exactly, letter case included, and the first match wins. The "(none)" result
// tells a missing header from an empty one.
std::string HeaderOf(const LoopbackHttpServer::Received& request, const std::string& name) {
    for (const auto& [key, value] : request.headers) {
        if (key == name) {
            return value;
        }
    }
    return "(none)";
}

// The client is declared before the window and the view, so it exists when the view is built from
// it and is destroyed after both.
struct WebViewFixture : testing::Test {
    HttpClient client;
    LoopbackHttpServer server{{
        {"/first", Html("<p>First <i>page</i></p>", {{"Set-Cookie", "visit=42; Path=/"}})},
        {"/second", Html("<h1>Second</h1>")},
        {"/third", Html("<h1>Third</h1>")},
    }};
    ViewWindow window{200, 120};
    std::shared_ptr<NativeWebView> view = std::make_shared<NativeWebView>(client);
    EventLog log;

    void SetUp() override {
        // The view fills the window from its corner, so a point in the window is the same point in
        // the view.
        view->SetFrame({0, 0, 200, 120});
        view->SetDelegate(&log);
        window.Root()->AddSubview(view);
    }
    void Load(const std::string& path) {
        view->LoadAddress(server.Url(path));
        PumpWhileLoading(client, *view);
    }
};

TEST_F(WebViewFixture, APageLoadsAndItsTextIsDrawnBlackOnWhite) {
    view->LoadAddress(server.Url("/first"));
    // The start is reported within LoadAddress itself, before anything is pumped.
    EXPECT_EQ(log.events, std::vector<std::string>{"start"});
    PumpWhileLoading(client, *view);
    EXPECT_EQ(log.events, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(view->PageText(), "First page");
    ASSERT_TRUE(window.Paint());
    int dark = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Looks at the blue byte alone, which is enough to tell black text from white paper.
            dark += (window.PixelAt(x, y) & 0xFF) < 0x40 ? 1 : 0;
        }
    }
    // A low limit rather than an exact count, as the number of dark pixels depends on the font.
    EXPECT_GT(dark, 20);
    // Below the one line of text the page is white.
    EXPECT_EQ(window.PixelAt(100, 100), 0xFFFFFFFFu);
    EXPECT_EQ(HeaderOf(server.Requests().at(0), "User-Agent"), NativeWebView::kDefaultUserAgent);
}

TEST_F(WebViewFixture, ACookieOfOneReplyGoesWithTheNextRequest) {
    Load("/first");
    Load("/second");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(HeaderOf(requests[0], "Cookie"), "(none)");
    EXPECT_EQ(HeaderOf(requests[1], "Cookie"), "visit=42");
    // Another view keeps cookies of its own.
    NativeWebView other(client);
    other.LoadAddress(server.Url("/second"));
    PumpWhileLoading(client, other);
    EXPECT_EQ(HeaderOf(server.Requests().at(2), "Cookie"), "(none)");
}

TEST_F(WebViewFixture, BackAndForwardWalkTheHistoryAndANewPageEndsWhatWasAhead) {
    EXPECT_FALSE(view->CanGoBack());
    Load("/first");
    Load("/second");
    EXPECT_TRUE(view->CanGoBack());
    EXPECT_FALSE(view->CanGoForward());
    view->GoBack();
    PumpWhileLoading(client, *view);
    EXPECT_EQ(view->PageText(), "First page");
    EXPECT_FALSE(view->CanGoBack());
    EXPECT_TRUE(view->CanGoForward());
    view->GoForward();
    PumpWhileLoading(client, *view);
    EXPECT_EQ(view->PageText(), "Second");
    // Back on the first page, with the second ahead. Loading the third then replaces what was
    // ahead, which leaves first and third in the history.
    view->GoBack();
    PumpWhileLoading(client, *view);
    Load("/third");
    EXPECT_FALSE(view->CanGoForward());
    view->GoBack();
    PumpWhileLoading(client, *view);
    EXPECT_EQ(view->Address(), server.Url("/first"));
    view->Reload();
    PumpWhileLoading(client, *view);
    EXPECT_EQ(server.Requests().back().path, "/first");
    // Reloading fetches the page again without adding an entry, so the third page is still ahead.
    EXPECT_TRUE(view->CanGoForward());
}

TEST_F(WebViewFixture, RedirectsAreFollowedWithTheCookiesThatTheySet) {
    // The targets come as a path from the root, a whole address and a bare name. "loop" is
    // resolved against /loop and so leads back to itself.
    LoopbackHttpServer hops({
        {"/go", {302, "Found", {{"Location", "/next?x=1"}, {"Set-Cookie", "step=1; Path=/"}}, "moved"}},
        {"/next?x=1", {301, "Moved", {{"Location", server.Url("/first")}}, ""}},
        {"/loop", {307, "Again", {{"Location", "loop"}}, ""}},
        {"/away", {302, "Found", {{"Location", "ftp://127.0.0.1/file"}}, ""}},
    });
    // Gives the history an entry to return to. The events are cleared afterwards so that the log
    // holds the redirected load alone.
    Load("/second");
    log.events.clear();
    view->LoadAddress(hops.Url("/go"));
    PumpWhileLoading(client, *view);
    EXPECT_EQ(log.events, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(view->PageText(), "First page");
    EXPECT_EQ(view->Address(), server.Url("/first"));
    const auto asked = hops.Requests();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].path, "/next?x=1");
    EXPECT_EQ(HeaderOf(asked[1], "Cookie"), "step=1");
    // The cookie was set by the other server, yet it goes along because both share a host and the
    // port does not count.
    EXPECT_EQ(HeaderOf(server.Requests().back(), "Cookie"), "step=1");
    // The pages on the way are not in the history.
    view->GoBack();
    PumpWhileLoading(client, *view);
    EXPECT_EQ(view->PageText(), "Second");

    for (const char* path : {"/loop", "/away"}) {
        log.events.clear();
        LogCapture lines;
        view->LoadAddress(hops.Url(path));
        PumpWhileLoading(client, *view);
        EXPECT_EQ(log.events, (std::vector<std::string>{"start", "fail"})) << path;
        EXPECT_EQ(log.failure, int32_t(HttpFailure::RefusedRedirect)) << path;
        EXPECT_EQ(view->PageText(), "Second");
    }
    // Two requests for /go and its next step, one for /loop plus one per redirect allowed, and one
    // for /away. The ftp target is refused without another request.
    EXPECT_EQ(hops.Requests().size(), 2u + 1u + size_t(NativeWebView::kMostRedirects) + 1u);
}

TEST_F(WebViewFixture, AFailedLoadIsReportedAndLeavesThePageShown) {
    Load("/first");
    const uint16_t closed = test::FindClosedPort();
    struct Case {
        std::string address;
        int32_t failure;
    };
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(closed) + "/page?token=secret", int32_t(HttpFailure::CannotConnect)},
        {"ftp://127.0.0.1/file", int32_t(HttpFailure::UnsupportedScheme)},
        {"file:///etc/passwd", int32_t(HttpFailure::UnsupportedScheme)},
    };
    for (const Case& c : cases) {
        log.events.clear();
        // Created before the load and anew for each case, so it catches exactly the one line that
        // this failure logs.
        LogCapture lines;
        view->LoadAddress(c.address);
        PumpWhileLoading(client, *view);
        EXPECT_EQ(log.events, (std::vector<std::string>{"start", "fail"})) << c.address;
        EXPECT_EQ(log.failure, c.failure) << c.address;
        EXPECT_EQ(view->PageText(), "First page");
        EXPECT_EQ(view->Address(), server.Url("/first"));
        ASSERT_EQ(lines.lines.size(), 1u);
        // Matters for the first address, whose query holds a token: the log line must not repeat
        // it.
        EXPECT_THAT(lines.lines[0], testing::Not(HasSubstr("secret")));
    }
    // Had a failed address been put in the history, there would now be something to go back to.
    EXPECT_FALSE(view->CanGoBack());
}

TEST_F(WebViewFixture, AnOversizedPageIsCutAndShownAsFarAsItWasRead) {
    // The cut falls inside a comment that is never closed, so the text ends before it.
    const std::string page = "<p>start</p><!--" + std::string(NativeWebView::kLargestPage, 'x') + "--><p>end</p>";
    LoopbackHttpServer big({{"/big", Html(page)}});
    LogCapture lines;
    view->LoadAddress(big.Url("/big"));
    PumpWhileLoading(client, *view);
    EXPECT_EQ(log.events, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(view->PageText(), "start");
    // The unread rest must not leave a transfer running once the load has finished.
    EXPECT_EQ(client.GetActiveCount(), 0u);
    ASSERT_EQ(lines.lines.size(), 1u);
    EXPECT_THAT(lines.lines[0], HasSubstr("larger"));
}

TEST_F(WebViewFixture, ALongPageScrollsWithinItsText) {
    std::string rows;
    for (int i = 0; i < 40; ++i) {
        rows += "<p>row " + std::to_string(i) + "</p>";
    }
    LoopbackHttpServer longServer({{"/long", Html(rows)}});
    view->LoadAddress(longServer.Url("/long"));
    PumpWhileLoading(client, *view);
    const double height = view->ContentHeight();
    // The view is 120 high, so at least 880 can be scrolled and the moves to 200 and 260 stay
    // clear of the end.
    ASSERT_GT(height, 1000.0);
    view->Wheel(0, 200);
    EXPECT_EQ(view->ContentOffset().y, 200.0);
    // A drag up moves the content up with the finger.
    window.Touch(0, ViewTouchPhase::Down, {100, 100});
    window.Touch(0, ViewTouchPhase::Moved, {100, 40});
    window.Touch(0, ViewTouchPhase::Up, {100, 40});
    // The finger went from 100 to 40, which adds 60 to the 200 already scrolled, and lifting it
    // adds nothing.
    EXPECT_EQ(view->ContentOffset().y, 260.0);
    view->Wheel(0, 1e9);
    // The largest offset puts the end of the text at the lower edge: the content's height less the
    // view's 120.
    EXPECT_EQ(view->ContentOffset().y, height - 120.0);
    view->Wheel(0, -1e9);
    EXPECT_EQ(view->ContentOffset().y, 0.0);
}

} // namespace
} // namespace Desktop
