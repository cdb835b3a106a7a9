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
#include <cmath>
#include <optional>
#include <string>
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

bool IsLevel(int32_t level) {
    return level >= 0 && level < kNumLevels;
}

void SetBit(PvsZoneMask& mask, int32_t zone) {
    mask.words[zone / kBitsPerWord] |= 1u << (zone % kBitsPerWord);
}

CMatrix ParseMatrix(const char* text) {
    CMatrix matrix;
    if (text != nullptr && std::string_view(text).size() <= kMaxMatrixText) {
        const std::vector<std::string_view> numbers = SplitFields(text);
        CVector* rows[] = {&matrix.right, &matrix.forward, &matrix.up, &matrix.position};
        for (int i = 0; i < std::min<int>(std::ssize(numbers), 16); ++i) {
            if (i % 4 != 3) {
                (*rows[i / 4])[i % 4] = ParseFloat(numbers[i]).value_or(0.0f);
            }
        }
    }
    return matrix;
}

/// -1 for an element without one.
int32_t IdOf(const TiXmlElement& element) {
    const char* id = element.Attribute("id");
    return id != nullptr ? ParseInt(id).value_or(0) : -1;
}

template <class Visit>
void ForEachChild(const TiXmlNode& parent, const char* name, Visit visit) {
    for (const TiXmlElement* child = parent.FirstChildElement(name); child != nullptr;
         child = child->NextSiblingElement(name)) {
        visit(*child);
    }
}

void ReadZone(const TiXmlElement& element, LevelZones& level) {
    const TiXmlElement* matrixElement = element.FirstChildElement("pvs_zone_matrix");
    PvsZone zone;
    zone.id = IdOf(element);
    if (zone.id < 0 || element.Attribute("name") == nullptr || matrixElement == nullptr) {
        return;
    }
    const CMatrix matrix = ParseMatrix(matrixElement->GetText());
    const CVector diagonal = matrix.RotateVector({kHalfCube, kHalfCube, kHalfCube});
    const CVector2D half(std::abs(diagonal.x), std::abs(diagonal.y));
    zone.min = matrix.position.XY() - half;
    zone.max = matrix.position.XY() + half;
    ForEachChild(element, "pvs_zone_member", [&zone](const TiXmlElement& member) {
        if (const int32_t id = IdOf(member); id >= 0 && id < kNumAreaZones) {
            zone.hidden.set(id);
        }
    });
    if (zone.id >= kFirstViewZoneId) {
        level.views.push_back(zone);
    } else if (zone.id < kNumAreaZones && !level.areas[zone.id]) {
        level.areas[zone.id] = zone;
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

} // namespace

void LoadAll() {
    for (const int32_t level : {1, 2, 3}) {
        LoadLevel(level);
    }
}

void LoadLevel(int32_t level) {
    const FilePtr file = FileSystem_Open(std::string(GetLevelName(level)) + ".xml");
    const std::optional<std::vector<uint8_t>> bytes = file != nullptr ? ReadToEnd(*file) : std::nullopt;
    ParseLevel(level, bytes ? std::string(bytes->begin(), bytes->end()) : std::string());
}

void ParseLevel(int32_t level, const std::string& text) {
    if (!IsLevel(level)) {
        return;
    }
    levels[level] = {};
    TiXmlDocument document;
    document.Parse(text.c_str());
    if (const TiXmlElement* scene = document.FirstChildElement("scene")) {
        ForEachChild(*scene, "pvs_zones", [level](const TiXmlElement& list) {
            ForEachChild(list, "pvs_zone", [level](const TiXmlElement& zone) { ReadZone(zone, levels[level]); });
        });
    }
}

int32_t FindZoneAtCamera(int32_t level) {
    if (gShadowPassActive) {
        return -1;
    }
    visibleAreas.reset();
    if (!IsLevel(level)) {
        return -1;
    }
    const LevelZones& zones = levels[level];
    const auto view = std::ranges::find_if(
        zones.views, [](const PvsZone& zone) { return zone.Contains(gCamera.GetPosition().XY()); });
    if (view == zones.views.end()) {
        return -1;
    }
    for (int32_t id = 0; id < kNumAreaZones; ++id) {
        if (zones.areas[id] && !view->hidden.test(id)) {
            visibleAreas = visibleAreas.value_or(PvsZoneMask());
            SetBit(*visibleAreas, id);
        }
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
