/*
 * Answers how well two surfaces grip, in two stages: a fixed array maps each surface kind to an
 * adhesion group and a wet-weather change, and a table loaded from text holds the grip for each
 * pair of groups. The table is static and starts out as zeros, so grip lookups return 0 until a
 * load has filled it. The wet factor is separate: `SurfaceGrip` does not include it, and it reads
 * the current wetness at each call.
 */
#include "world/collision/SurfaceGripTable.h"

#include "base/Convert.h"
#include "base/Log.h"
#include "base/StringUtil.h"
#include "effects/sky/WeatherCycle.h"
#include "platform/FileAccess.h"
#include "world/collision/CollisionContact.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// The change of grip on a fully wet surface.
constexpr float kSlippery = -0.3f;
constexpr float kDamp = -0.2f;
constexpr float kUnchanged = 0.0f;
constexpr float kFirmer = 0.5f;

struct SurfaceTraits {
    AdhesionGroup group = AdhesionGroup::Road;
    float wetChange = kUnchanged;
};

// Indexed by the numeric value of `SurfaceKind`, so the rows must stay in the order of that enum.
// The names beside them are only comments, and the compiler will not notice two swapped rows.
constexpr std::array<SurfaceTraits, kNumSurfaceKinds> kTraits = {{
    {AdhesionGroup::Road, kDamp},       // Default
    {AdhesionGroup::Road, kDamp},       // Road
    {AdhesionGroup::Loose, kSlippery},  // Grass
    {AdhesionGroup::Loose, kUnchanged}, // Gravel
    {AdhesionGroup::Hard, kDamp},       // Mud
    {AdhesionGroup::Road, kDamp},       // Pavement
    {AdhesionGroup::Hard, kSlippery},   // VehicleBody
    {AdhesionGroup::Hard, kSlippery},   // Glass
    {AdhesionGroup::Hard, kDamp},       // Mesh
    {AdhesionGroup::Hard, kSlippery},   // Shutter
    {AdhesionGroup::Hard, kSlippery},   // VehiclePanel
    {AdhesionGroup::Hard, kSlippery},   // SteelPlate
    {AdhesionGroup::Hard, kSlippery},   // Railing
    {AdhesionGroup::Hard, kSlippery},   // MetalPost
    {AdhesionGroup::Hard, kSlippery},   // MetalFitting
    {AdhesionGroup::Hard, kSlippery},   // IronBeam
    {AdhesionGroup::Hard, kSlippery},   // WireFence
    {AdhesionGroup::Rubber, kSlippery}, // Flesh
    {AdhesionGroup::Sand, kFirmer},     // Sand
    {AdhesionGroup::Wet, kUnchanged},   // Water
    {AdhesionGroup::Road, kDamp},       // Crate
    {AdhesionGroup::Road, kDamp},       // ThinWood
    {AdhesionGroup::Road, kDamp},       // Timber
    {AdhesionGroup::Rubber, kSlippery}, // Rubber
    {AdhesionGroup::Hard, kSlippery},   // Plastic
    {AdhesionGroup::Loose, kDamp},      // Foliage
    {AdhesionGroup::Loose, kSlippery},  // SteepSlope
    {AdhesionGroup::Hard, kSlippery},   // HollowMetal
    {AdhesionGroup::Hard, kSlippery},   // Tin
    {AdhesionGroup::Rubber, kSlippery}, // TyreTread
    {AdhesionGroup::Loose, kDamp},      // Cardboard
    {AdhesionGroup::Hard, kDamp},       // Lattice
    {AdhesionGroup::Hard, kSlippery},   // SheetMetal
    {AdhesionGroup::Sand, kFirmer},     // Beach
    {AdhesionGroup::Road, kDamp},       // DustyConcrete
}};

SurfaceTraits TraitsOf(SurfaceKind kind) {
    // The kind may hold a number beyond the enum, so it is checked before it is used as an index.
    return ToUnderlying(kind) < kNumSurfaceKinds ? kTraits[ToUnderlying(kind)] : SurfaceTraits();
}

/// The fields of the next line that is neither blank nor a comment; none at the end of the text.
std::vector<std::string_view> TakeRow(std::string_view& text) {
    while (!text.empty()) {
        const size_t length = std::min(text.find_first_of("\r\n"), text.size());
        const std::string_view line = Trim(text.substr(0, length));
        // Steps over one line-end character as well. With CR LF endings, the LF then yields an
        // empty line, which the loop skips. The clamp covers a last line without an ending.
        text.remove_prefix(std::min(length + 1, text.size()));
        if (!line.empty() && line.front() != ';') {
            return SplitFields(line);
        }
    }
    return {};
}

/// A minus sign marks an entry as empty.
float ParseGrip(std::string_view field) {
    // `std::from_chars` does not accept a leading plus sign, so without this "+1.5" would read as
    // 0.
    if (field.starts_with('+')) {
        field.remove_prefix(1);
    }
    float value = 0.0f;
    std::from_chars(field.data(), field.data() + field.size(), value);
    // Text that is no number, or one out of range, leaves `value` at 0. The finite check is still
    // needed because `std::from_chars` accepts "inf" and "nan".
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

} // namespace

void CSurfaceGripTable::LoadGripTable(const char* fileName) {
    // Cleared before reading, so a file that cannot be read leaves zeros rather than the previous
    // grips.
    table = {};
    CFileAccess::SelectDir("");
    const auto bytes = CFileAccess::ReadWholeFile(fileName);
    if (bytes && !ParseGripTable({reinterpret_cast<const char*>(bytes->data()), bytes->size()})) {
        LogError("%s: the adhesion table is cut short", fileName);
    }
}

bool CSurfaceGripTable::ParseGripTable(std::string_view text) {
    table = {};
    bool complete = true;
    for (size_t row = 0; row < kNumGroups; ++row) {
        // A label, then the row of the lower triangle.
        const std::vector<std::string_view> fields = TakeRow(text);
        // Row 0 needs a label and one value, row 2 a label and three, hence more than `row + 1`
        // fields. A short row does not end the loop: the values it does have are kept. Labels are
        // not checked, so rows must come in the order of `AdhesionGroup`.
        complete = complete && fields.size() > row + 1;
        for (size_t column = 0; column <= row && column + 1 < fields.size(); ++column) {
            // Writing both halves keeps the table symmetric, so lookups may name the two surfaces
            // in either order.
            table[row][column] = table[column][row] = ParseGrip(fields[column + 1]);
        }
    }
    return complete;
}

float CSurfaceGripTable::SurfaceGrip(const CCollisionContact& contact) {
    return SurfaceGrip(contact.surfaceA, contact.surfaceB);
}

float CSurfaceGripTable::SurfaceGrip(SurfaceKind a, SurfaceKind b) {
    return table[ToUnderlying(GripGroup(b))][ToUnderlying(GripGroup(a))];
}

AdhesionGroup CSurfaceGripTable::GripGroup(SurfaceKind kind) {
    return TraitsOf(kind).group;
}

float CSurfaceGripTable::WetGripFactor(SurfaceKind kind) {
    // Grass at a wetness of 0.5 gives 1 - 0.3 * 0.5 = 0.85, while sand gains grip and gives 1.25.
    return 1.0f + TraitsOf(kind).wetChange * CWeatherCycle::wetness;
}

// Decided by kind because the adhesion groups are too coarse: gravel shares `Loose` with grass but
// is not soft.
bool CSurfaceGripTable::IsSoftGroundKind(SurfaceKind kind) {
    return kind == SurfaceKind::Grass || kind == SurfaceKind::Sand || kind == SurfaceKind::Beach;
}
