#pragma once

#include "desktop/Http.h"
#include "desktop/views/CookieJar.h"
#include "desktop/views/NativeLabel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Desktop {

class NativeWebView;

/// Told how each load of a web view goes: a start, then either a finish or a failure, all on the main thread.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual void WebViewDidStartLoad(NativeWebView&) {}
    virtual void WebViewDidFinishLoad(NativeWebView&) {}
    /// `failure` is an `HttpFailure`; the page shown before stays.
    virtual void WebViewDidFailLoad(NativeWebView&, int32_t) {}
};

/// A page from the web shown as its readable text, black on white, wrapped at the view's width and scrolled by
/// dragging and the wheel. Only http and https pages load, through the desktop's HTTP client; the view keeps its
/// own cookies across its loads and a history to go back and forward in. It follows redirects itself, so that each
/// cookie is kept for the site that set it, and never from https down to http. Nothing of a page runs.
class NativeWebView : public NativeView, private IHttpListener {
public:
    /// The agent text sent until another is set; servers split agents at '+', so there is none in it.
    static constexpr const char* kDefaultUserAgent = "Mozilla/5.0 (X11; Linux x86_64) Halden/1.0";
    /// Bytes of a page that are read; the rest is not fetched.
    static constexpr size_t kLargestPage = 4u << 20;
    /// Redirects followed on the way to one page, as many as the HTTP client itself allows.
    static constexpr int kMostRedirects = 16;

    /// Requests go through `client`, which must outlive the view; the frame loop's own by default.
    explicit NativeWebView(HttpClient& client = HttpClient::Get());
    ~NativeWebView() override;

    void SetDelegate(WebViewDelegate* listener) { delegate = listener; }
    void SetUserAgent(std::string agent) { userAgent = std::move(agent); }
    const std::string& UserAgent() const { return userAgent; }

    /// Starts loading the address as a new page of the history; a load still going is dropped.
    void LoadAddress(const std::string& address);
    /// Loads the shown page again, or the page last asked for when none is shown yet.
    void Reload();
    void StopLoading();
    void GoBack();
    void GoForward();
    bool CanGoBack() const;
    bool CanGoForward() const;
    bool IsLoading() const { return request != 0; }

    /// The address of the page shown; empty before the first page has loaded.
    std::string Address() const;
    /// The text shown.
    const std::string& PageText() const { return content.Text(); }
    CookieJar& Cookies() { return cookies; }

    // Scrolling. The offset is where the bounds sit in the content.
    ViewPoint ContentOffset() const { return {Bounds().x, Bounds().y}; }
    /// Points; the text's height at the current width with its margins.
    double ContentHeight() const;
    /// Keeps the content inside the view.
    void SetContentOffset(ViewPoint offset);
    void ScrollBy(double dx, double dy);
    void Wheel(double dx, double dy) { ScrollBy(dx, dy); }

    void TouchesBegan(const TouchSet& touches, const ViewTouchEvent& event) override;
    void TouchesMoved(const TouchSet& touches, const ViewTouchEvent& event) override;
    void TouchesEnded(const TouchSet& touches, const ViewTouchEvent& event) override;
    void TouchesCancelled(const TouchSet& touches, const ViewTouchEvent& event) override;

protected:
    void Draw(Graphics& g) const override;

private:
    static constexpr int kNewPage = -1; ///< A load's history place when it adds a page.

    void Navigate(const std::string& address, int historyPlace);
    /// One request of a load: the page itself or one of the redirects on the way to it.
    void Fetch(const std::string& address);
    void FollowRedirect();
    void ShowPage();
    void Fail(int32_t failure);
    void EndRequest();

    void OnHttpResponse(int32_t status, const std::string& statusText, const std::vector<HttpHeader>& headers) override;
    void OnHttpData(const uint8_t* bytes, size_t count) override;
    void OnHttpFinished() override;
    void OnHttpFailed(int32_t failure) override;

    HttpClient& http;
    WebViewDelegate* delegate = nullptr; ///< Not owned.
    std::string userAgent = kDefaultUserAgent;
    CookieJar cookies;
    std::vector<std::string> history; ///< Addresses of the pages loaded, oldest first.
    int historyIndex = -1;            ///< The page shown; -1 for none.

    // The load in progress.
    HttpRequestId request = 0;  ///< 0 while nothing loads.
    std::string loadingAddress; ///< Of the current request; the page's own once its redirects are followed.
    std::string redirectTo;     ///< Where the current response sends the view; empty when it is the page.
    int redirectsFollowed = 0;
    int loadingPlace = kNewPage;
    std::string lastAsked; ///< The address of the latest load, finished or not.
    std::string body;
    std::string contentType; ///< Lower case.

    NativeLabel content;                 ///< Lays out the text; never a subview.
    mutable double measuredWidth = -1.0; ///< Points; the width that `measuredHeight` was taken at.
    mutable double measuredHeight = 0.0;
    ViewPoint dragFrom; ///< The last finger position, in the window.
    bool dragging = false;
};

} // namespace Desktop
