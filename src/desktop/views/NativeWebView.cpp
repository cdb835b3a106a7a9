/*
 * Loads web pages over HTTP and shows them as scrollable plain text. Each load goes through
 * `Navigate`, which notes the history place it is for, and `Fetch`, which runs one request. The
 * client's callbacks then gather headers and body, and either `FollowRedirect` fetches again or
 * `ShowPage` turns the body into text. History and the shown text change only in `ShowPage`, so a
 * failed load leaves both as they were. Scrolling moves the bounds' origin over the text.
 */
#include "desktop/views/NativeWebView.h"

#include "base/Log.h"
#include "desktop/views/PageText.h"

#include <algorithm>
#include <ctime>

namespace Desktop {
namespace {

constexpr double kMargin = 8.0;    ///< Points of white around the text.
constexpr double kTextSize = 16.0; ///< Points.
const ViewColour kPageColour{1.0, 1.0, 1.0, 1.0};
const ViewColour kTextColour{0.0, 0.0, 0.0, 1.0};

/// The address up to its query, which may carry a token, for the log.
std::string Shown(const std::string& address) {
    return address.substr(0, address.find_first_of("?#"));
}

std::string LowerAscii(std::string s) {
    for (char& c : s) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return s;
}

/// The page's text by the kind its server names: markup is read as HTML, other text kinds are shown as they are,
/// and anything else (a picture, an archive) shows nothing.
std::string TextOfPage(const std::string& body, const std::string& contentType) {
    const std::string kind = contentType.substr(0, contentType.find(';'));
    // A reply without a content type is read as HTML. This test must come before the one for
    // "text/", which "text/html" would also pass.
    if (kind.empty() || kind.find("html") != std::string::npos || kind.find("xml") != std::string::npos) {
        return HtmlPageText(body);
    }
    if (kind.starts_with("text/")) {
        return PlainPageText(body);
    }
    return {};
}

bool IsRedirect(int32_t status) {
    constexpr int32_t kRedirects[] = {301, 302, 303, 307, 308};
    return std::find(std::begin(kRedirects), std::end(kRedirects), status) != std::end(kRedirects);
}

/// A redirect's "Location" made whole against the address that answered with it.
std::string ResolveAddress(const std::string& base, const std::string& location) {
    const size_t schemeEnd = location.find("://");
    // The "://" counts only ahead of any other '/', '?' or '#', so a relative address with a whole
    // address in its query is not mistaken for an absolute one.
    if (schemeEnd != std::string::npos && schemeEnd < location.find_first_of("/?#")) {
        return location;
    }
    const size_t baseSchemeEnd = base.find("://");
    if (baseSchemeEnd == std::string::npos) {
        return location;
    }
    // Tested before the single '/', which it also starts with. The base lends only its scheme and
    // colon.
    if (location.starts_with("//")) {
        return base.substr(0, baseSchemeEnd + 1) + location;
    }
    const size_t pathStart = std::min(base.find_first_of("/?#", baseSchemeEnd + 3), base.size());
    const std::string origin = base.substr(0, pathStart);
    // The base's query and fragment are dropped. Without either, the count runs past the end and
    // `substr` stops at the end of the base.
    const std::string path = base.substr(pathStart, base.find_first_of("?#", pathStart) - pathStart);
    if (location.starts_with('/')) {
        return origin + location;
    }
    if (location.starts_with('?')) {
        return origin + path + location;
    }
    // The last segment of the path is replaced: "next" against "/docs/page" gives "/docs/next". An
    // empty path still gets its '/'.
    return origin + path.substr(0, path.rfind('/')) + "/" + location;
}

} // namespace

NativeWebView::NativeWebView(HttpClient& client) : http(client) {
    SetBackgroundColour(kPageColour);
    SetClipsToBounds(true);
    content.SetNumberOfLines(0);
    content.SetFont({"DejaVu Sans", kTextSize, false});
    content.SetTextColour(kTextColour);
}

NativeWebView::~NativeWebView() {
    // The client was given this view as its listener, so a running request is cancelled before the
    // view goes.
    EndRequest();
}

void NativeWebView::LoadAddress(const std::string& address) {
    Navigate(address, kNewPage);
}

void NativeWebView::Reload() {
    if (historyIndex >= 0) {
        // Reloading passes the page's own place, so the pages ahead of it stay in the history.
        Navigate(history[size_t(historyIndex)], historyIndex);
    } else if (!lastAsked.empty()) {
        Navigate(lastAsked, kNewPage);
    }
}

void NativeWebView::StopLoading() {
    EndRequest();
}

void NativeWebView::GoBack() {
    if (CanGoBack()) {
        Navigate(history[size_t(historyIndex - 1)], historyIndex - 1);
    }
}

void NativeWebView::GoForward() {
    if (CanGoForward()) {
        Navigate(history[size_t(historyIndex + 1)], historyIndex + 1);
    }
}

bool NativeWebView::CanGoBack() const {
    return historyIndex > 0;
}

bool NativeWebView::CanGoForward() const {
    return historyIndex >= 0 && size_t(historyIndex) + 1 < history.size();
}

std::string NativeWebView::Address() const {
    return historyIndex >= 0 ? history[size_t(historyIndex)] : std::string();
}

// Redirects go straight to `Fetch`, so the delegate hears one start per load and the redirect
// count covers the whole load.
void NativeWebView::Navigate(const std::string& address, int historyPlace) {
    loadingPlace = historyPlace;
    lastAsked = address;
    redirectsFollowed = 0;
    Fetch(address);
    if (delegate != nullptr) {
        delegate->WebViewDidStartLoad(*this);
    }
}

void NativeWebView::Fetch(const std::string& address) {
    EndRequest();
    HttpRequest get;
    get.url = address;
    get.followRedirects = false;
    // One byte past the page's own limit, so that a longer page is cut and shown, not failed.
    get.replyLimit = kLargestPage + 1;
    get.headers.push_back({"User-Agent", userAgent});
    if (std::string sent = cookies.HeaderFor(address, std::time(nullptr)); !sent.empty()) {
        get.headers.push_back({"Cookie", std::move(sent)});
    }
    loadingAddress = address;
    redirectTo.clear();
    body.clear();
    contentType.clear();
    // The client never calls back from inside Start, so the id is known before any answer.
    request = http.Start(std::move(get), *this);
}

void NativeWebView::FollowRedirect() {
    // Taken out first, because `Fetch` clears `redirectTo` while it still reads the address passed
    // to it.
    const std::string target = std::move(redirectTo);
    redirectTo.clear();
    WebAddressParts from;
    WebAddressParts to;
    const bool secureBefore = SplitWebAddress(loadingAddress, from) && from.scheme == "https";
    const bool web = SplitWebAddress(target, to) && (to.scheme == "http" || to.scheme == "https");
    // The count goes up before the test, so the sixteenth redirect is followed and the seventeenth
    // fails the load.
    if (++redirectsFollowed > kMostRedirects || !web || (secureBefore && to.scheme != "https")) {
        Fail(int32_t(HttpFailure::RefusedRedirect));
        return;
    }
    Fetch(target);
}

void NativeWebView::EndRequest() {
    if (request != 0) {
        http.Cancel(request);
        request = 0;
    }
}

void NativeWebView::OnHttpResponse(int32_t status, const std::string&, const std::vector<HttpHeader>& headers) {
    // Runs for redirects too, before `loadingAddress` moves on to the next address.
    cookies.Store(loadingAddress, headers, std::time(nullptr));
    for (const HttpHeader& header : headers) {
        const std::string name = LowerAscii(header.name);
        if (name == "content-type") {
            contentType = LowerAscii(header.value);
        } else if (name == "location" && IsRedirect(status) && !header.value.empty()) {
            redirectTo = ResolveAddress(loadingAddress, header.value);
        }
    }
}

void NativeWebView::OnHttpData(const uint8_t* bytes, size_t count) {
    if (!redirectTo.empty()) {
        return; // A redirect's own page is never shown.
    }
    // `body` never grows past `kLargestPage`, so this cannot wrap. A page of exactly the limit is
    // not cut; one more byte finds no room and ends the request.
    const size_t room = kLargestPage - body.size();
    body.append(reinterpret_cast<const char*>(bytes), std::min(count, room));
    if (count > room) {
        LogError("%s: the page is larger than %zu bytes; the rest is not shown", Shown(loadingAddress).c_str(),
                 kLargestPage);
        EndRequest();
        ShowPage();
    }
}

void NativeWebView::OnHttpFinished() {
    // Cleared first, so that the `Fetch` of a redirect does not cancel a request that is already
    // over.
    request = 0;
    if (!redirectTo.empty()) {
        FollowRedirect();
    } else {
        ShowPage();
    }
}

void NativeWebView::OnHttpFailed(int32_t failure) {
    request = 0;
    Fail(failure);
}

void NativeWebView::Fail(int32_t failure) {
    LogError("%s: the page did not load (%d)", Shown(loadingAddress).c_str(), failure);
    if (delegate != nullptr) {
        delegate->WebViewDidFailLoad(*this, failure);
    }
}

void NativeWebView::ShowPage() {
    content.SetText(TextOfPage(body, contentType));
    body.clear();
    body.shrink_to_fit();
    // No real width is negative, so the next `ContentHeight` measures the new text;
    // `SetContentOffset` below already relies on that.
    measuredWidth = -1.0;
    if (loadingPlace == kNewPage) {
        // A new page ends the pages ahead of the shown one.
        history.resize(size_t(historyIndex + 1));
        history.push_back(loadingAddress);
        historyIndex = int(history.size()) - 1;
    } else {
        historyIndex = loadingPlace;
    }
    SetContentOffset({0.0, 0.0});
    NoteChange();
    if (delegate != nullptr) {
        delegate->WebViewDidFinishLoad(*this);
    }
}

// Measuring lays out the whole text, so the result is kept until the width or the text changes. A
// view 320 wide wraps at 304; empty text has no height, not even margins.
double NativeWebView::ContentHeight() const {
    const double width = std::max(0.0, Bounds().width - 2.0 * kMargin);
    if (width != measuredWidth) {
        measuredWidth = width;
        measuredHeight = content.Text().empty() ? 0.0 : content.SizeThatFits({width, 0.0}).height + 2.0 * kMargin;
    }
    return measuredHeight;
}

void NativeWebView::SetContentOffset(ViewPoint offset) {
    ViewRect rect = Bounds();
    rect.x = 0.0;
    // Content 1000 high in a view 400 high scrolls from 0 to 600; shorter content stays at 0.
    // Sideways offsets are dropped.
    rect.y = std::clamp(offset.y, 0.0, std::max(0.0, ContentHeight() - rect.height));
    SetBounds(rect);
}

void NativeWebView::ScrollBy(double dx, double dy) {
    const ViewPoint now = ContentOffset();
    SetContentOffset({now.x + dx, now.y + dy});
}

void NativeWebView::TouchesBegan(const TouchSet& touches, const ViewTouchEvent&) {
    if (!touches.empty()) {
        dragFrom = touches.front()->windowLocation;
        dragging = true;
    }
}

void NativeWebView::TouchesMoved(const TouchSet& touches, const ViewTouchEvent&) {
    if (dragging && !touches.empty()) {
        const ViewPoint now = touches.front()->windowLocation;
        // The content follows the finger: moving up from 300 to 280 scrolls down by 20. Window
        // positions are used because the view's own coordinates shift as it scrolls.
        ScrollBy(dragFrom.x - now.x, dragFrom.y - now.y);
        dragFrom = now;
    }
}

void NativeWebView::TouchesEnded(const TouchSet&, const ViewTouchEvent&) {
    dragging = false;
}

void NativeWebView::TouchesCancelled(const TouchSet&, const ViewTouchEvent&) {
    dragging = false;
}

void NativeWebView::Draw(Graphics& g) const {
    const double width = std::max(0.0, Bounds().width - 2.0 * kMargin);
    const double height = ContentHeight() - 2.0 * kMargin;
    // Empty text gives a height of -16 here and paints nothing. The rectangle is in content
    // coordinates, so the scroll offset is not subtracted.
    if (width > 0.0 && height > 0.0) {
        content.PaintText(g, {kMargin, kMargin, width, height}, {false, kTextColour, 1.0});
    }
}

} // namespace Desktop
