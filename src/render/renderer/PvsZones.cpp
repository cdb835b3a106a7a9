#include "render/renderer/PvsZones.h"

#include "base/Matrix.h"
#include "base/StringUtil.h"
#include "control/camera/Camera.h"
#include "host/LevelState.h"
#include "platform/FileSystem.h"
#include "render/renderer/ShadowMap.h"

#include <tinyxml.h>

#include <algorithm>
#include <bitset>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace PvsZones {
namespace {

constexpr int32_t kNumLevels = 5;
constexpr int32_t kNumAreaZones = 256;
constexpr int32_t kNoZoneId = kNumAreaZones - 1; ///< Its bit in a mask stands for no zone at all.
constexpr int32_t kFirstViewZoneId = 300;
constexpr int32_t kBitsPerWord = 32;
constexpr size_t kMaxMatrixText = 255;
constexpr float kHalfCube = 50.0f; ///< The file's matrix places a cube of twice this size.

struct PvsZone {
    bool Contains(const CVector2D& point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }

    int32_t id = -1;
    std::string name = "UNINITIALISED";
    CVector2D min;
    CVector2D max;
    std::bitset<kNumAreaZones> hidden; ///< The area zones that cannot be seen from it.
};

struct LevelZones {
    std::array<std::optional<PvsZone>, kNumAreaZones> areas;
    std::vector<PvsZone> views;
};

std::array<LevelZones, kNumLevels> levels;
std::optional<PvsZoneMask> visibleAreas; ///< Nothing while everything is drawn.
int32_t lastLevel = -1;                  ///< Of the last lookup.
int32_t lastZoneId = -1;                 ///< The view zone found by the last lookup, or -1.

bool IsLevel(int32_t level) {
    return level >= 0 && level < kNumLevels;
}

void SetBit(PvsZoneMask& mask, int32_t zone) {
    mask.words[zone / kBitsPerWord] |= 1u << (zone % kBitsPerWord);
}

/// The leading number of a piece, as the C library reads it; none when the piece does not start with one.
std::optional<float> LeadingNumber(const std::string& piece) {
    char* end = nullptr;
    // Read as a double and then narrowed, as atof into a float does: parsing straight to float can round differently.
    const double value = std::strtod(piece.c_str(), &end);
    return end != piece.c_str() ? std::optional(static_cast<float>(value)) : std::nullopt;
}

/// -1 for an element without one. Like atoi, the leading digits count and a text without any gives 0.
int32_t IdOf(const TiXmlElement& element) {
    const char* id = element.Attribute("id");
    if (id == nullptr) {
        return -1;
    }
    const long value = std::strtol(id, nullptr, 10);
    return static_cast<int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

template <class Visit>
void ForEachChild(const TiXmlNode& parent, const char* name, Visit visit) {
    for (const TiXmlElement* child = parent.FirstChildElement(name); child != nullptr;
         child = child->NextSiblingElement(name)) {
        visit(*child);
    }
}

/// The rectangle is the x and y extent of the diagonal of the cube that the matrix places.
void SetExtent(PvsZone& zone, const CMatrix& matrix) {
    const CVector a = matrix.TransformPoint({-kHalfCube, -kHalfCube, -kHalfCube});
    const CVector b = matrix.TransformPoint({kHalfCube, kHalfCube, kHalfCube});
    const CVector2D half(std::abs(b.x - a.x) * 0.5f, std::abs(b.y - a.y) * 0.5f);
    zone.min = matrix.position.XY() - half;
    zone.max = matrix.position.XY() + half;
}

void ReadZone(const TiXmlElement& element, int32_t level) {
    const TiXmlElement* matrixElement = element.FirstChildElement("pvs_zone_matrix");
    const int32_t id = IdOf(element);
    const char* name = element.Attribute("name");
    if (id < 0 || name == nullptr || matrixElement == nullptr) {
        return;
    }
    CMatrix matrix;
    ParseMatrix(matrix, matrixElement->GetText());
    std::bitset<kNumAreaZones> hidden;
    ForEachChild(element, "pvs_zone_member", [&hidden](const TiXmlElement& member) {
        if (const int32_t memberId = IdOf(member); memberId >= 0 && memberId < kNumAreaZones) {
            hidden.set(memberId);
        }
    });
    if (id < kNumAreaZones) {
        // A second definition of an id is not stored, but its members still join those of the first.
        StoreAreaZone(level, id, name, matrix);
        levels[level].areas[id]->hidden |= hidden;
    } else if (id >= kFirstViewZoneId) {
        PvsZone zone{.id = id, .name = name, .hidden = hidden};
        SetExtent(zone, matrix);
        levels[level].views.push_back(zone);
    }
}

bool SegmentsCross(const CVector2D& a, const CVector2D& b, const CVector2D& c, const CVector2D& d) {
    const float area = CrossProduct2D(b - a, d - c);
    const auto within = [area](float value) {
        return area > 0.0f ? value >= 0.0f && value <= area : value <= 0.0f && value >= area;
    };
    return area != 0.0f && within(CrossProduct2D(c - a, d - c)) && within(CrossProduct2D(c - a, b - a));
}

bool SegmentCrossesRect(const CVector2D& from, const CVector2D& to, const PvsZone& zone) {
    const CVector2D topLeft(zone.min.x, zone.max.y);
    const CVector2D bottomRight(zone.max.x, zone.min.y);
    return SegmentsCross(from, to, topLeft, zone.max) || SegmentsCross(from, to, zone.max, bottomRight) ||
           SegmentsCross(from, to, bottomRight, zone.min) || SegmentsCross(from, to, zone.min, topLeft);
}

/// A zone that lies wholly inside the quad does not count.
bool QuadOverlapsZone(const std::array<CVector2D, 4>& quad, const PvsZone& zone) {
    for (size_t i = 0; i < quad.size(); ++i) {
        if (zone.Contains(quad[i]) || SegmentCrossesRect(quad[i], quad[(i + 1) % quad.size()], zone)) {
            return true;
        }
    }
    return false;
}

/// The first view zone of the level, in file order, that holds the point.
const PvsZone* FindViewZone(int32_t level, const CVector2D& point) {
    if (!IsLevel(level)) {
        return nullptr;
    }
    const std::vector<PvsZone>& views = levels[level].views;
    const auto found = std::ranges::find_if(views, [&point](const PvsZone& zone) { return zone.Contains(point); });
    return found != views.end() ? &*found : nullptr;
}

/// The existing area zones that the view zone does not hide.
void ListVisibleAreas(const LevelZones& zones, const PvsZone& view) {
    visibleAreas.reset();
    for (int32_t id = 0; id < kNumAreaZones; ++id) {
        if (zones.areas[id] && !view.hidden.test(id)) {
            visibleAreas = visibleAreas.value_or(PvsZoneMask());
            SetBit(*visibleAreas, id);
        }
    }
}

} // namespace

void LoadAll() {
    for (const int32_t level : {1, 2, 3}) {
        LoadLevel(level);
    }
}

void LoadLevel(int32_t level) {
    if (!IsLevel(level)) {
        return;
    }
    levels[level].views.clear();
    const FilePtr file = FileSystem_Open(std::string(GetLevelName(level)) + ".xml");
    if (file == nullptr) {
        return;
    }
    const std::optional<std::vector<uint8_t>> bytes = ReadToEnd(*file);
    ParseLevel(level, bytes ? std::string(bytes->begin(), bytes->end()) : std::string());
}

void ParseLevel(int32_t level, const std::string& text) {
    if (!IsLevel(level)) {
        return;
    }
    levels[level].views.clear();
    TiXmlDocument document(GetLevelName(level));
    document.Parse(text.c_str());
    if (const TiXmlElement* scene = document.FirstChildElement("scene")) {
        ForEachChild(*scene, "pvs_zones", [level](const TiXmlElement& list) {
            ForEachChild(list, "pvs_zone", [level](const TiXmlElement& zone) { ReadZone(zone, level); });
        });
    }
}

void ParseMatrix(CMatrix& matrix, const char* text) {
    if (text == nullptr || std::string_view(text).size() > kMaxMatrixText) {
        return;
    }
    std::array<std::optional<float>, 16> values;
    size_t count = 0;
    std::istringstream pieces{std::string(text)};
    for (std::string piece; count < values.size() && std::getline(pieces, piece, ' ');) {
        if (!piece.empty()) {
            values[count++] = LeadingNumber(piece);
        }
    }
    if (std::ranges::none_of(values, [](const std::optional<float>& value) { return value.has_value(); })) {
        return;
    }
    CVector* rows[] = {&matrix.right, &matrix.forward, &matrix.up, &matrix.position};
    for (size_t i = 0; i < count; ++i) {
        // A piece that is not a number reads as 0, as atof has it.
        const float value = values[i].value_or(0.0f);
        CVector& row = *rows[i / 4];
        if (i % 4 == 3) {
            row.w = value;
        } else {
            row[static_cast<int>(i % 4)] = value;
        }
    }
    matrix.WriteAttached();
}

bool StoreAreaZone(int32_t level, int32_t id, const std::string& name, const CMatrix& matrix) {
    if (!IsLevel(level) || id < 0 || id >= kNumAreaZones || levels[level].areas[id]) {
        return false;
    }
    PvsZone zone{.id = id, .name = name};
    SetExtent(zone, matrix);
    levels[level].areas[id] = zone;
    return true;
}

bool GetMaskBit(int32_t zone, int32_t& word, int32_t& bit) {
    const auto foundWord = static_cast<int32_t>(std::floor(static_cast<float>(zone) * 0.03125f));
    const int32_t foundBit = zone - kBitsPerWord * foundWord;
    if (foundWord < 0 || foundWord > 7 || foundBit < 0 || foundBit >= kBitsPerWord) {
        return false;
    }
    word = foundWord;
    bit = foundBit;
    return true;
}

int32_t FindZoneAtCamera(int32_t level) {
    if (gShadowPassActive) {
        return -1;
    }
    if (level != lastLevel) {
        visibleAreas.reset();
        lastLevel = level;
    }
    const PvsZone* view = FindViewZone(level, gCamera.GetPosition().XY());
    if (view == nullptr) {
        lastZoneId = -1;
        visibleAreas.reset();
        return -1;
    }
    // The list is kept while the camera stays in zones of one id.
    if (std::exchange(lastZoneId, view->id) != view->id) {
        ListVisibleAreas(levels[level], *view);
    }
    return view->id;
}

bool IsInVisibleZone(const PvsZoneMask& mask) {
    if (!visibleAreas) {
        return true;
    }
    for (size_t word = 0; word < mask.words.size(); ++word) {
        if ((mask.words[word] & visibleAreas->words[word]) != 0) {
            return true;
        }
    }
    return false;
}

void AssignZoneMask(int32_t level, PvsZoneMask& mask, const CMatrix& footprint) {
    if (!IsLevel(level) || gShadowPassActive) {
        return;
    }
    const auto corner = [&footprint](float x, float y) { return footprint.TransformPoint({x, y, 0.0f}).XY(); };
    const std::array<CVector2D, 4> quad = {corner(-1.0f, 1.0f), corner(1.0f, 1.0f), corner(1.0f, -1.0f),
                                           corner(-1.0f, -1.0f)};
    for (int32_t id = 0; id < kNoZoneId; ++id) {
        if (const std::optional<PvsZone>& zone = levels[level].areas[id]; zone && QuadOverlapsZone(quad, *zone)) {
            SetBit(mask, id);
            mask.words.back() &= ~PvsZoneMask::kNoZoneBit;
        }
    }
}

} // namespace PvsZones
