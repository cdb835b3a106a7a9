// Numbers and words that float up from a point, grow and fade out.
#include "effects/FloatingTexts.h"

#include "base/FrameTimer.h"
#include "effects/WorldSprite.h"
#include "frontend/text/TextPrinter.h"
#include "frontend/text/TextString.h"

#include <algorithm>
#include <array>

namespace {

constexpr size_t kTexts = 16;
constexpr uint32_t kLastVisibleAge = 1999; ///< Milliseconds; the record is freed at the next draw after this.
constexpr float kRisePerMs = 0.0005f;      ///< World units.
constexpr float kStartGrowth = 2.0f;
constexpr float kGrowthPerMs = 0.00035f;
constexpr float kPrinterScalePerFactor = 0.01f;
// Reached at a projected scale of 400, since 400 * 0.01 is 4; a nearer text grows no further.
constexpr float kMaxPrinterScale = 4.0f;
constexpr float kCentreWidth = 640.0f;
constexpr float kAlphaLossPerMs = 0.1275f; ///< 255 over two seconds.

struct CFloatingText {
    uint32_t startTime = 0; ///< Game ms; 0 marks a free record.
    CVector position;
    std::array<TextChar, CFloatingTexts::kMaxCharacters + 1> text{};
    RgbaColour colour;
    float scale = 1.0f;
    float alphaFactor = 1.0f;
};

std::array<CFloatingText, kTexts> gTexts;

void SetUpPrinter(const CFloatingText& record, const ScreenProjection& projection, uint32_t age) {
    const auto fade = static_cast<float>(255.0 - kAlphaLossPerMs * age);
    // An alphaFactor above 1 delays the fade: with 2, the product stays at 255 or more for about
    // the first second. The clamp keeps the cast within a byte.
    const auto alpha = static_cast<uint8_t>(std::clamp(record.alphaFactor * fade, 0.0f, 255.0f));
    CTextPrinter::SetPropOn();
    CTextPrinter::SetBackgroundOff();
    CTextPrinter::SetScale(std::min(kPrinterScalePerFactor * projection.scale.x, kMaxPrinterScale),
                           std::min(kPrinterScalePerFactor * projection.scale.y, kMaxPrinterScale));
    CTextPrinter::SetCentreOn();
    CTextPrinter::SetCentreSize(kCentreWidth);
    CTextPrinter::SetJustifyOff();
    CTextPrinter::SetColour({record.colour.red, record.colour.green, record.colour.blue, alpha});
    CTextPrinter::SetBackgroundOnlyTextOff();
    CTextPrinter::SetFontStyle(FontStyle::Standard);
}

void RenderText(CFloatingText& record) {
    const uint32_t age = CFrameTimer::gameTime - record.startTime;
    // The age test comes before the projection, so a record whose point cannot be projected still
    // runs out and frees its slot.
    if (age > kLastVisibleAge) {
        record.startTime = 0;
        return;
    }
    const CVector risen = record.position + CVector(0.0f, 0.0f, kRisePerMs * static_cast<float>(age));
    std::optional<ScreenProjection> projection = CWorldSprite::ProjectToScreen(risen, true);
    if (!projection) {
        return;
    }
    // On top of the perspective scale, the growth factor runs from 2 at the start to about 2.7 at
    // 1,999 ms. By then the point has climbed about one unit.
    projection->scale *= record.scale * (kStartGrowth + kGrowthPerMs * static_cast<float>(age));
    SetUpPrinter(record, *projection, age);
    CTextPrinter::PrintString(record.text.data(), projection->position.x, projection->position.y);
}

} // namespace

void CFloatingTexts::Clear() {
    gTexts.fill({});
}

void CFloatingTexts::Add(const CVector& position, std::string_view text, RgbaColour colour, float scale,
                         float alphaFactor) {
    // The lowest free slot is taken and slots are drawn in array order, so a newer text can be
    // drawn before an older one.
    const auto free =
        std::find_if(gTexts.begin(), gTexts.end(), [](const CFloatingText& record) { return record.startTime == 0; });
    if (free == gTexts.end()) {
        return;
    }
    // RenderText frees a record by clearing startTime alone, so the old contents are still there
    // and each field has to be set again.
    free->startTime = CFrameTimer::gameTime;
    // The record holds 15 characters and the terminator; FromAscii cuts the rest.
    TextString::FromAscii(text, free->text);
    free->position = position;
    free->colour = colour;
    free->scale = scale;
    free->alphaFactor = alphaFactor;
}

void CFloatingTexts::RenderAll() {
    for (CFloatingText& record : gTexts) {
        if (record.startTime != 0) {
            RenderText(record);
        }
    }
}

// A record whose time is up still counts until the next RenderAll frees it.
int CFloatingTexts::CountInUse() {
    return static_cast<int>(
        std::count_if(gTexts.begin(), gTexts.end(), [](const CFloatingText& record) { return record.startTime != 0; }));
}

// First means the lowest slot, not the oldest text. The view points into the record, so a later
// Add or Clear can change what it shows.
std::u16string_view CFloatingTexts::FirstText() {
    for (const CFloatingText& record : gTexts) {
        if (record.startTime != 0) {
            return {record.text.data()};
        }
    }
    return {};
}
