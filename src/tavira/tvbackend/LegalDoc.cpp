#include "tavira/tvbackend/LegalDoc.h"

#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/Config.h"
#include "tavira/tvbackend/Http.h"
#include "tavira/tvbackend/Util.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

enum LegalDocState : int32_t { kDocIdle = 0, kDocStart = 1, kDocWait = 2, kDocEnd = 3 };

constexpr size_t kDocTypeMax = 5;
constexpr size_t kLanguageLength = 2;
constexpr size_t kMaxPages = 128;
constexpr std::string_view kPageMarker = "[PAGE]";
constexpr std::string_view kCdataOpen = "<![CDATA[";
constexpr std::string_view kCdataClose = "]]>";
constexpr const char* kDefaultLanguage = "en";
constexpr const char* kDocLanguages[] = {"de", "en", "es", "fr", "it", "ja", "ko", "mx", "pl", "pt", "ru", "zh"};

struct LegalDocRecord {
    int32_t state = kDocIdle;
    int32_t error = kTvOk;
    int32_t version = 0;
    char docType[kDocTypeMax + 1] = {};
    char language[kLanguageLength + 1] = {};
    char* text = nullptr; ///< The prepared document, owned.
};

LegalDocRecord* gDoc = nullptr;

const char* DocLanguage(const char* language) {
    if (language != nullptr && std::strlen(language) >= kLanguageLength) {
        for (const char* known : kDocLanguages) {
            if (std::strncmp(language, known, kLanguageLength) == 0) {
                return known;
            }
        }
    }
    return kDefaultLanguage;
}

std::string_view Between(std::string_view text, std::string_view open, std::string_view close, size_t& after) {
    const size_t start = text.find(open);
    if (start == std::string_view::npos) {
        return {};
    }
    const size_t end = text.find(close, start + open.size());
    if (end == std::string_view::npos) {
        return {};
    }
    after = end + close.size();
    return text.substr(start + open.size(), end - start - open.size());
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view Trimmed(std::string_view page) {
    while (!page.empty() && IsBlank(page.front())) {
        page.remove_prefix(1);
    }
    while (!page.empty() && IsBlank(page.back())) {
        page.remove_suffix(1);
    }
    return page;
}

/// At most 128 pages; markers past the 127th stay in the last page as text.
std::vector<std::string_view> Pages(std::string_view text) {
    std::vector<std::string_view> pages;
    while (pages.size() + 1 < kMaxPages) {
        const size_t marker = text.find(kPageMarker);
        if (marker == std::string_view::npos) {
            break;
        }
        pages.push_back(text.substr(0, marker));
        text.remove_prefix(marker + kPageMarker.size());
    }
    pages.push_back(text);
    return pages;
}

/// Bytes of the UTF-8 sequence that starts with this lead byte; a stray byte counts as one.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    if (lead >= 0xE0) {
        return lead <= 0xEF ? 3 : 1;
    }
    return lead >= 0xC2 && lead <= 0xDF ? 2 : 1;
}

/// The micro sign is drawn as a no-break space; the walk never steps past the end.
void ReplaceMicroSigns(std::string& text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = SequenceLength(static_cast<unsigned char>(text[at]));
        if (length == 2 && at + 1 < text.size() && text[at] == '\xC2' && text[at + 1] == '\xB5') {
            text[at + 1] = '\xA0';
        }
        at += length;
    }
}

void StartRequest() {
    tvLog("*** DOC_PHASE_GETINIT\n");
    const std::string path = std::string("/titles/zrkntr/") + configGetPlatform() + "/legal/" + gDoc->docType + "/" +
                             gDoc->docType + "_" + gDoc->language + ".xml";
    if (httpStartGet(tvBuildFileUrl(path.c_str()).c_str(), nullptr, kTvHttpSlotBackEnd, kTvReplyLimitLegalDocument) !=
        0) {
        gDoc->state = kDocWait;
    }
}

/// The prepared text as the module's own block, or null when it cannot be allocated.
char* KeepText(const std::string& text) {
    char* kept = tvStrDup(text.c_str());
    if (kept == nullptr) {
        tvLog("*** ERROR:doc:malloc failed: %d bytes\n", static_cast<int>(text.size() + 1));
    }
    return kept;
}

void Prepare(const char* reply) {
    legalDocFreeText();
    std::string text;
    if (!tvPrepareLegalDoc(reply, gDoc->version, text) || (gDoc->text = KeepText(text)) == nullptr) {
        tvLog("*** ERROR: docStartGet failed. cleanup failed.\n");
        gDoc->error = kTvFailed;
    }
}

void ReadReply() {
    int32_t length = 0;
    int32_t status = 0;
    const char* reply = httpGetResult(kTvHttpSlotBackEnd, &length, &status);
    if (reply == nullptr) {
        return;
    }
    if (tvIsStatusOk(status)) {
        Prepare(reply);
    } else {
        gDoc->error = kTvFailed;
        tvLog("*** ERROR: docStartGet failed: (http error %d)\n", status);
    }
    httpRelease(kTvHttpSlotBackEnd);
    gDoc->state = kDocEnd;
}

} // namespace

bool tvPrepareLegalDoc(const char* reply, int32_t& version, std::string& text) {
    const std::string_view whole = reply != nullptr ? reply : "";
    size_t afterVersion = 0;
    const std::string_view versionText = Between(whole, "<Version>", "</Version>", afterVersion);
    if (afterVersion == 0) {
        return false;
    }
    version = tvParseInt(std::string(versionText).c_str());
    size_t afterText = 0;
    std::string_view body = Between(whole.substr(afterVersion), "<Text>", "</Text>", afterText);
    if (afterText == 0) {
        return false;
    }
    size_t afterCdata = 0;
    if (const std::string_view inside = Between(body, kCdataOpen, kCdataClose, afterCdata); afterCdata != 0) {
        body = inside;
    }
    text = "\n";
    for (const std::string_view page : Pages(body)) {
        text.append(Trimmed(page)).append("\n\n");
    }
    ReplaceMicroSigns(text);
    return true;
}

void legalDocInit() {
    if (gDoc == nullptr) {
        gDoc = new LegalDocRecord{};
    }
}

void legalDocUpdate() {
    if (gDoc == nullptr) {
        return;
    }
    switch (gDoc->state) {
    case kDocStart:
        StartRequest();
        break;
    case kDocWait:
        ReadReply();
        break;
    case kDocEnd:
        tvLog("*** DOC_PHASE_GETCLEANUP\n");
        gDoc->state = kDocIdle;
        break;
    default:
        break;
    }
}

int32_t legalDocStart(const char* docType, const char* language) {
    if (gDoc == nullptr || gDoc->state != kDocIdle || gDoc->text != nullptr) {
        return 0;
    }
    std::snprintf(gDoc->docType, sizeof(gDoc->docType), "%s", docType != nullptr ? docType : "");
    std::snprintf(gDoc->language, sizeof(gDoc->language), "%s", DocLanguage(language));
    gDoc->state = kDocStart;
    gDoc->error = kTvOk;
    return 1;
}

bool legalDocIsBusy() {
    return gDoc != nullptr && gDoc->state != kDocIdle;
}

int32_t legalDocGetError() {
    return gDoc != nullptr ? gDoc->error : kTvOk;
}

const char* legalDocGetDocType() {
    return gDoc != nullptr ? gDoc->docType : "";
}

const char* legalDocGetText() {
    return gDoc != nullptr ? gDoc->text : nullptr;
}

int32_t legalDocGetVersion() {
    return gDoc != nullptr ? gDoc->version : 0;
}

void legalDocFreeText() {
    if (gDoc != nullptr) {
        tvStrFree(gDoc->text);
        gDoc->text = nullptr;
    }
}
