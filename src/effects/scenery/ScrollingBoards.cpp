// The dot-matrix message boards: one new column a frame, and a dim trace behind every lit dot.
#include "effects/scenery/ScrollingBoards.h"

#include "control/camera/Camera.h"
#include "effects/EffectDrawing.h"
#include "effects/WorldSprite.h"
#include "effects/marks/EffectShader.h"
#include "effects/scenery/WorldMovers.h"
#include "effects/sky/CoronaList.h"
#include "gameplay/CarCranes.h"
#include "render/renderer/ShadowMap.h"
#include "render/scene/SceneRenderState.h"

#include <cmath>

namespace {

// Scrolls text over fixed boards by keeping each board as a row of bit columns. UpdateBoard moves
// the columns one place towards the start, adds one font column at the end, and sets the visible
// flag and brightness from the camera's distance. RenderAll draws the boards whose flag is set,
// turning bits into glowing sprites, then goes on to the plane trails, chains and crane ropes
// outside the shadow pass. Both work on gBoards, so a board appears only after an update within
// range.
constexpr int kCharacterColumns = 8; ///< Five lit columns and three blank ones.
constexpr int kLitColumns = 5;
constexpr float kFullBrightnessRange = 75.0f;
// Tied to the two ranges: over the 25 units from 75 to kRange the brightness falls by exactly 1,
// reaching 0 where the board is hidden. A longer range alone would make it negative.
constexpr float kDimmingPerUnit = 0.04f;
constexpr float kViewRadiusPerStep = 40.0f;
constexpr float kTraceSize = 0.8f;
constexpr int kMissingDotPeriod = 32;
constexpr std::string_view kStartText = ". ";

struct BoardPlace {
    CVector start;
    // For the board starting at (85.473, -1070.012, 31.0), column 10 of row 4 lies at x + 5.5, y -
    // 2.75 and z + 1.3392.
    CVector step; ///< Half of x per column but all of y; half of z per row.
    uint8_t kind;
    RgbaColour colour;
    float dotSize;
};

constexpr std::array<BoardPlace, CScrollingBoards::kBoards> kPlaces = {{
    {{228.8f, -669.0f, 39.5f}, {0.0f, 0.5f, 0.5f}, 0, {255, 128, 0}, 0.6f},
    {{-1089.41f, -584.224f, 13.246f}, {0.0f, -0.1706f, 0.107f}, 3, {255, 0, 0}, 0.22f},
    {{-1089.41f, -602.046f, 13.246f}, {0.0f, -0.1706f, 0.107f}, 3, {0, 255, 0}, 0.22f},
    {{-1089.41f, -619.817f, 13.246f}, {0.0f, -0.1706f, 0.107f}, 3, {255, 128, 0}, 0.22f},
    {{-754.078f, -633.509f, 18.911f}, {0.0f, 0.591f, 0.52f}, 4, {100, 100, 255}, 0.6f},
    {{-754.078f, -586.672f, 18.911f}, {0.0f, 0.591f, 0.52f}, 4, {100, 100, 255}, 0.6f},
    {{85.473f, -1070.012f, 31.0f}, {1.1f, -0.275f, 0.6696f}, 5, {100, 100, 255}, 0.6f},
    {{74.823f, -1086.379f, 30.251f}, {-0.3706f, 0.0992f, 0.5316f}, 2, {255, 255, 128}, 0.6f},
    {{-29.465f, -1034.743f, 32.534f}, {-0.2217f, 0.0571f, 0.229f}, 2, {150, 255, 50}, 0.22f},
    {{-36.959f, -1030.737f, 32.534f}, {-0.2192f, 0.0671f, 0.229f}, 2, {150, 255, 50}, 0.22f},
    {{-45.375f, -1027.237f, 32.534f}, {-0.1942f, 0.0621f, 0.229f}, 2, {150, 255, 50}, 0.22f},
    {{1207.5f, -63.321f, 19.6f}, {0.1306f, -0.1724f, 0.2914f}, 6, {255, 128, 0}, 0.6f},
}};

struct CScrollingBoard {
    int32_t columnCounter = 0; ///< Its low three bits give the column within the character.
    // A view only, so the characters returned by BoardMessages::Choose must stay alive while the
    // board shows them.
    std::string_view text = kStartText;
    int32_t characterIndex = 0;
    float brightness = 0.0f; ///< 0 to 1.
    std::array<uint8_t, CScrollingBoards::kColumns> columns{};
    bool visible = false;
};

std::array<CScrollingBoard, CScrollingBoards::kBoards> gBoards;

bool IsBoard(int board) {
    return board >= 0 && board < CScrollingBoards::kBoards;
}

void AddDot(const CVector& point, RgbaColour colour, float size) {
    const std::optional<ScreenProjection> seen = CWorldSprite::ProjectToScreen(point, true);
    if (seen) {
        CWorldSprite::AddQuad({seen->position, seen->scale * size, colour, 255});
    }
}

void RenderBoard(const CScrollingBoard& board, const BoardPlace& place) {
    // The sphere is centred on the start of the rows, not their middle, so it must span the full
    // width: a y step of 0.5 gives radius 20, and the last column lies 19.5 away.
    const float radius = kViewRadiusPerStep * (std::fabs(place.step.x) + std::fabs(place.step.y));
    if (!gCamera.SphereInView(place.start, radius)) {
        return;
    }
    CWorldSprite::ResetFrontDepth();
    // Expects a brightness from 0 to 1, as the result is cut to a byte. At 0.4 a channel of 255
    // becomes 102, and 51 in the dim colour.
    const auto lit = [&board](uint8_t channel) { return static_cast<uint8_t>(channel * board.brightness); };
    const RgbaColour colour(lit(place.colour.red), lit(place.colour.green), lit(place.colour.blue));
    const RgbaColour dim(colour.red >> 1, colour.green >> 1, colour.blue >> 1);
    BeginEffectStates({.blend = EffectBlend::Additive, .depthWrite = false});
    BindEffectTexture(CCoronaList::GetTexture(CoronaTexture::Star));
    // Starts at 1 because the trace test reads column k - 1.
    for (int k = 1; k < CScrollingBoards::kColumns; ++k) {
        for (int r = 0; r < CScrollingBoards::kRows; ++r) {
            if (!CScrollingBoards::IsDotDrawn(k, r)) {
                continue;
            }
            const CVector dot(place.start.x + 0.5f * static_cast<float>(k) * place.step.x,
                              place.start.y + static_cast<float>(k) * place.step.y,
                              place.start.z + 0.5f * static_cast<float>(r) * place.step.z);
            if ((board.columns[k] >> r) & 1) {
                AddDot(dot, colour, place.dotSize);
            } else if ((board.columns[k - 1] >> r) & 1) {
                AddDot(dot, dim, kTraceSize * place.dotSize);
            }
        }
    }
    // Done per board, while the texture and blending set above still apply to its dots.
    CWorldSprite::FlushBatch();
}

} // namespace

void CScrollingBoards::Init() {
    // The empty braces bring in the member defaults, so the text becomes the start text and not an
    // empty view.
    gBoards.fill({});
}

void CScrollingBoards::UpdateBoard(int board) {
    if (!IsBoard(board)) {
        return;
    }
    CScrollingBoard& record = gBoards[board];
    const BoardPlace& place = kPlaces[board];
    const float distance = Distance2D(gCamera.GetPosition(), place.start);
    if (distance > kRange) {
        record.visible = false;
        // Leaves before the counters move, so a board that comes back into range carries on in the
        // middle of its message.
        return;
    }
    record.visible = true;
    record.brightness =
        distance < kFullBrightnessRange ? 1.0f : 1.0f + (kFullBrightnessRange - distance) * kDimmingPerUnit;
    ++record.columnCounter;
    // The mask replaces a remainder and needs kCharacterColumns to be a power of two. The counter
    // is raised first, so the first update after Init yields column 1.
    const int column = record.columnCounter & (kCharacterColumns - 1);
    // The index advances only when a new character starts, thanks to the short circuit. With the
    // two-character start text, the 8th update moves to the space and the 16th picks a new
    // message.
    if (column == 0 && ++record.characterIndex >= static_cast<int32_t>(record.text.size())) {
        // The old text is passed in so that the choice can avoid repeating it.
        record.text = BoardMessages::Choose(place.kind, record.text);
        record.characterIndex = 0;
    }
    // A forward copy is right here, since the destination lies before the source. A column added
    // at 39 reaches 0 after 39 more updates.
    std::copy(record.columns.begin() + 1, record.columns.end(), record.columns.begin());
    // An empty message has no character to index, so it scrolls as blanks until the next choice.
    const char character = record.text.empty() ? ' ' : record.text[record.characterIndex];
    record.columns[kColumns - 1] = column < kLitColumns ? FontColumn(character, column) : 0;
}

void CScrollingBoards::RenderAll() {
    for (int board = 0; board < kBoards; ++board) {
        if (gBoards[board].visible) {
            RenderBoard(gBoards[board], kPlaces[board]);
        }
    }
    EndEffectStates();
    // The shadow pass gets the boards but none of what follows.
    if (gShadowPassActive) {
        return;
    }
    CPlaneTrails::RenderAll();
    // Must come after the trails, which apply a line shader of their own.
    UseWorldEffectShader(true);
    for (int chain = 0; chain < CWorldMovers::kChains; ++chain) {
        CWorldMovers::RenderChain(chain);
    }
    CCarCranes::RenderRopes();
}

void CScrollingBoards::HideAll() {
    for (CScrollingBoard& board : gBoards) {
        // Text, columns and counters are kept, so the next update within range shows the board
        // again where it stopped.
        board.visible = false;
    }
}

bool CScrollingBoards::IsVisible(int board) {
    return IsBoard(board) && gBoards[board].visible;
}

const std::array<uint8_t, CScrollingBoards::kColumns>* CScrollingBoards::ColumnsOf(int board) {
    // Points into the live record, so the contents change with the next UpdateBoard; null for an
    // index outside the boards.
    return IsBoard(board) ? &gBoards[board].columns : nullptr;
}

std::string_view CScrollingBoards::TextOf(int board) {
    return IsBoard(board) ? gBoards[board].text : std::string_view{};
}

float CScrollingBoards::BrightnessOf(int board) {
    // A hidden board still reports the value from its last update within range.
    return IsBoard(board) ? gBoards[board].brightness : 0.0f;
}

bool CScrollingBoards::IsDotDrawn(int column, int row) {
    // Leaves out one dot per row among the drawn columns, five columns further left with each row
    // up: columns 32, 27, 22, 17 and 12 for rows 0 to 4.
    return (column + kRows * row) % kMissingDotPeriod != 0;
}

uint8_t CScrollingBoards::FontColumn(char character, int column) {
    const int code = static_cast<unsigned char>(character);
    if (code < kFirstCharacter || code > kLastCharacter || column < 0 || column >= kFontBytesPerCharacter) {
        return 0;
    }
    // For 'A', code 65, the bytes are 165 to 169. The checks above keep the index within the 295
    // bytes, so lower-case letters come out blank.
    return static_cast<uint8_t>(BoardMessages::Font()[(code - kFirstCharacter) * kFontBytesPerCharacter + column]);
}
