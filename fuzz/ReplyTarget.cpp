// Replies of the account service as the back end reads them: its scanners of XML elements and attributes over the
// reply as it comes, the walks of the country list and of a cloud manifest's file elements, a legal document
// prepared for the viewer, the date of a reply's header, and the opener of a protected reply.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tavira/tvbackend/Http.h"
#include "tavira/tvbackend/LegalDoc.h"
#include "tavira/tvbackend/Protection.h"
#include "tavira/tvbackend/Util.h"

namespace {

constexpr const char* kElements[] = {
    "Status",   "Code",         "Result", "Files", "Text", "Version", "SecsUntilNextWrite", "SecsUntilExpiration",
    "LogLevel", "DoesNotExist", ""};
constexpr const char* kAttributes[] = {"Code", "CodeEx", "Name", "Path", "Id", "Size", "Version", "LastHardwareId"};
/// Room for the longest text a reader keeps, and for one a byte too short.
constexpr size_t kTextMax = 255;
constexpr size_t kShortMax = 3;
constexpr int kEntriesWalked = 64;
/// A title secret of the right form (66 bytes in Base64), so that replies get as far as their digests.
constexpr const char* kSecret =
    "BwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyAhIiMkJSYnKCkqKywtLi8wMTIzNDU2Nzg5Ojs8PT4/QEFCQ0RFRkdI";

void ScanElements(const char* reply) {
    std::vector<char> text(kTextMax + 1);
    for (const char* element : kElements) {
        tvXmlElementText(reply, text.data(), element, kTextMax);
        tvXmlElementText(reply, text.data(), element, kShortMax);
        tvXmlElementInt(reply, element);
    }
    tvMapErrorReply(reply);
}

/// Walks "<Tag .../>" entries as the country list and the manifest do, reading each one's attributes.
void WalkEntries(const char* reply, const char* open) {
    std::array<char, kTextMax + 1> entry = {};
    std::array<char, kTextMax + 1> value = {};
    const char* at = reply;
    for (int count = 0; count < kEntriesWalked && (at = std::strstr(at, open)) != nullptr; ++count) {
        const char* end = tvCopyUntil(at, "/>", entry.data(), kTextMax);
        for (const char* attribute : kAttributes) {
            tvXmlAttr(entry.data(), attribute, value.data(), kTextMax);
            tvXmlAttr(entry.data(), attribute, value.data(), kShortMax);
            tvXmlAttrInt(entry.data(), attribute);
        }
        at = end != nullptr ? end + 2 : at + 1;
    }
}

void CutAndCopy(const std::string& reply) {
    std::string copy = reply;
    if (char* inner = tvXmlCut(copy.data(), "<Files>", "</Files>")) {
        tvTrim(inner);
        tvParseInt(inner);
    }
    std::array<char, kTextMax + 1> text = {};
    tvCopyBetween(reply.c_str(), text.data(), "<Ticket>", "</Ticket>", kTextMax);
    tvCopyBetween(reply.c_str(), text.data(), "\"", nullptr, kShortMax);
    tvFindAfter(reply.c_str(), "<Result ");
    std::array<uint8_t, kTextMax> decoded = {};
    size_t length = 0;
    tvBase64Decode(reply.c_str(), decoded.size(), decoded.data(), &length);
}

void PrepareDocument(const char* reply) {
    int32_t version = 0;
    std::string text;
    tvPrepareLegalDoc(reply, version, text);
}

void OpenProtected(const uint8_t* data, size_t size) {
    if (TvProtectedData* plain = tvUnprotectReply(kSecret, data, size)) {
        tvProtectedDataBytes(plain);
        tvProtectedDataLength(plain);
        tvProtectedDataRelease(plain);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Replies reach the readers with a zero behind their last byte.
    const std::string reply(reinterpret_cast<const char*>(data), size);
    ScanElements(reply.c_str());
    WalkEntries(reply.c_str(), "<Country ");
    WalkEntries(reply.c_str(), "<File");
    CutAndCopy(reply);
    PrepareDocument(reply.c_str());
    tvParseHttpDate(reply.c_str());
    OpenProtected(data, size);
    return 0;
}
