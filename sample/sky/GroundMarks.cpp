// The textures of the shadows and pools of light on the ground, and the models of the markers over the town.
#include "sample/sky/GroundMarks.h"

#include "base/Convert.h"
#include "base/Vector.h"
#include "sample/Bundle.h"
#include "sample/writers/Image.h"
#include "sample/writers/Mesh.h"
#include "sample/writers/ModelWriter.h"
#include "sample/writers/PngWriter.h"
#include "sample/writers/PvrWriter.h"
#include "sample/writers/TexDictionaryWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace sample {
namespace {

/// How a picture's value becomes a pixel.
enum class Tone : uint8_t {
    Shade, ///< Black, the value is the alpha: a darkening shadow.
    Cover, ///< White, the value is the alpha: takes the colour that it is drawn in.
    Light, ///< Grey by the value, opaque: added to the picture.
};

struct MarkPicture {
    const char* name;
    Tone tone;
    float (*paint)(CVector2D p); ///< p runs from -1 to 1 across (u) and down (v).
};

float Saturate(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

/// 1 inside, falling to 0 over `soft` beyond the edge of a box with rounded corners.
float SoftBox(CVector2D p, float halfX, float halfY, float radius, float soft) {
    const CVector2D outside(std::max(std::fabs(p.x) - halfX + radius, 0.0f),
                            std::max(std::fabs(p.y) - halfY + radius, 0.0f));
    return Saturate(1.0f - (outside.Length() - radius) / soft);
}

float SoftEllipse(CVector2D p, float radiusX, float radiusY, float soft) {
    const float reach = CVector2D(p.x / radiusX, p.y / radiusY).Length();
    return Saturate((1.0f - reach) / soft);
}

float CarShadow(CVector2D p) {
    return 0.9f * SoftBox(p, 0.62f, 0.8f, 0.3f, 0.3f);
}

float PedShadow(CVector2D p) {
    return 0.85f * SoftEllipse(p, 0.7f, 0.7f, 0.6f);
}

float HeliShadow(CVector2D p) {
    const float body = SoftEllipse(p, 0.35f, 0.8f, 0.4f);
    const float rotor = 0.35f * Saturate(1.0f - std::fabs(p.Length() - 0.85f) * 8.0f);
    return std::max(body, rotor);
}

float BikeShadow(CVector2D p) {
    return 0.85f * SoftEllipse(p, 0.35f, 0.9f, 0.5f);
}

float PlaneShadow(CVector2D p) {
    const float body = SoftBox(p, 0.15f, 0.9f, 0.1f, 0.1f);
    const float wings = SoftBox({p.x, p.y + 0.15f}, 0.95f, 0.16f, 0.1f, 0.1f);
    const float tail = SoftBox({p.x, p.y - 0.75f}, 0.4f, 0.08f, 0.05f, 0.1f);
    return 0.85f * std::max({body, wings, tail});
}

/// Brightest near the lamps at the top, spreading and fading down the road.
float HeadlightPool(CVector2D p) {
    const float along = Saturate((p.y + 1.0f) * 0.5f);
    const float width = 0.25f + 0.6f * along;
    return Saturate(1.0f - std::fabs(p.x) / width) * (1.0f - along) * Saturate((p.y + 1.0f) * 6.0f);
}

float Ring(CVector2D p, float radius, float thickness) {
    return Saturate(1.0f - std::fabs(p.Length() - radius) / thickness);
}

float Outline1(CVector2D p) {
    return Ring(p, 0.8f, 0.12f);
}

float Outline2(CVector2D p) {
    return std::max(Ring(p, 0.8f, 0.08f), 0.6f * Ring(p, 0.5f, 0.08f));
}

float Outline3(CVector2D p) {
    return Saturate(std::max(Ring(p, 0.85f, 0.1f), SoftBox(p, 0.08f, 0.6f, 0.02f, 0.08f)));
}

/// A pool with a wavy rim, so that it does not look like a disc.
float BloodPool(CVector2D p) {
    const float angle = std::atan2(p.y, p.x);
    const float rim = 0.72f + 0.1f * std::sin(3.0f * angle) + 0.06f * std::sin(7.0f * angle + 1.3f);
    return Saturate((rim - p.Length()) * 6.0f);
}

/// Two prints of shoes side by side.
float Footprints(CVector2D p) {
    const float left = SoftEllipse({p.x + 0.35f, p.y + 0.1f}, 0.2f, 0.5f, 0.3f);
    const float right = SoftEllipse({p.x - 0.35f, p.y - 0.1f}, 0.2f, 0.5f, 0.3f);
    return 0.8f * std::max(left, right);
}

/// A long thin shadow that runs down the texture, darkest at the foot of the pole.
float PoleShadow(CVector2D p) {
    const float across = Saturate(1.0f - std::fabs(p.x) * 2.5f);
    return 0.8f * across * Saturate((p.y + 1.0f) * 0.5f + 0.3f) * Saturate((1.0f - std::fabs(p.y)) * 8.0f);
}

constexpr std::array<MarkPicture, 12> kMarkPictures = {{
    {"shad_car", Tone::Shade, CarShadow},
    {"shad_ped", Tone::Shade, PedShadow},
    {"shad_heli", Tone::Shade, HeliShadow},
    {"shad_bike", Tone::Shade, BikeShadow},
    {"shad_plane", Tone::Shade, PlaneShadow},
    {"headlight_single", Tone::Light, HeadlightPool},
    {"outline_64", Tone::Cover, Outline1},
    {"outline2_64", Tone::Cover, Outline2},
    {"outline3_64", Tone::Cover, Outline3},
    {"bloodpool_64", Tone::Cover, BloodPool},
    {"walk_dont", Tone::Light, Footprints}, // The walk sign is drawn additively.
    {"lamp_shad_64", Tone::Shade, PoleShadow},
}};

constexpr int kMarkSize = 64;

Image Paint(float (*paint)(CVector2D), Tone tone, int size) {
    const auto coordinate = [size](int pixel) {
        return static_cast<float>(2 * pixel + 1) / static_cast<float>(size) - 1.0f;
    };
    return Image::Generate(size, size, [&](int x, int y) {
        const auto value = SaturatingCast<uint8_t>(paint({coordinate(x), coordinate(y)}) * 255.0f);
        switch (tone) {
        case Tone::Shade:
            return RgbaColour(0, 0, 0, value);
        case Tone::Cover:
            return RgbaColour(255, 255, 255, value);
        case Tone::Light:
            break;
        }
        return RgbaColour(value, value, value);
    });
}

// The markers are white and take their colour from the game.
float SolidWhite(CVector2D /*p*/) {
    return 1.0f;
}

/// A zone marker stands three rings deep and is drawn on over the picture, so an eye outside it looks through six
/// walls: each of them lays on no more than this share of the marker's colour, or the rings add up to white.
constexpr float kBandFootCover = 0.3f;

/// Clear at the top of a cylinder, faintly coloured at its foot.
float RisingBand(CVector2D p) {
    return kBandFootCover * Saturate((p.y + 1.0f) * 0.5f);
}

constexpr const char* kMarkerSolid = "marker_solid";
constexpr const char* kMarkerBand = "marker_band";
constexpr const char* kRaceArrowTexture = "race_arrow_face";

/// A four-sided point, its tip at the origin and its base one unit up: it hangs over what it shows.
Mesh ArrowMesh() {
    Mesh mesh;
    mesh.Use({kMarkerSolid});
    const CVector tip(0.0f, 0.0f, 0.0f);
    const std::array<CVector, 4> base = {CVector(-0.5f, -0.5f, 1.0f), CVector(0.5f, -0.5f, 1.0f),
                                         CVector(0.5f, 0.5f, 1.0f), CVector(-0.5f, 0.5f, 1.0f)};
    for (size_t i = 0; i < base.size(); ++i) {
        mesh.AddFace({tip, base[i], base[(i + 1) % base.size()]});
    }
    mesh.AddFace({base[3], base[2], base[1], base[0]});
    return mesh;
}

/// A flat arrow that points along +y.
Mesh RaceArrowMesh() {
    Mesh mesh;
    mesh.Use({kRaceArrowTexture});
    const std::vector<CVector> outline = {{0.0f, 1.0f, -0.1f},   {-0.7f, 0.2f, -0.1f}, {-0.3f, 0.2f, -0.1f},
                                          {-0.3f, -0.9f, -0.1f}, {0.3f, -0.9f, -0.1f}, {0.3f, 0.2f, -0.1f},
                                          {0.7f, 0.2f, -0.1f}};
    // The outline is not convex: it is built as a head and a shaft.
    mesh.AddPrism({outline[0], outline[1], outline[6]}, {0.0f, 0.0f, 0.2f});
    mesh.AddPrism({outline[2], outline[3], outline[4], outline[5]}, {0.0f, 0.0f, 0.2f});
    return mesh;
}

/// An open tube of radius 1 and height 1, its faces outwards. Models are drawn without culling, so one skin shows from
/// outside and from inside alike; a second, inward skin would lay the drawn-on marker on each pixel twice.
Mesh CylinderMesh() {
    constexpr int kSides = 20;
    Mesh mesh;
    mesh.Use({kMarkerBand});
    for (int side = 0; side < kSides; ++side) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(side) / kSides;
        const float b = 2.0f * std::numbers::pi_v<float> * static_cast<float>(side + 1) / kSides;
        const CVector lowA(std::cos(a), std::sin(a), 0.0f);
        const CVector lowB(std::cos(b), std::sin(b), 0.0f);
        const CVector up(0.0f, 0.0f, 1.0f);
        mesh.AddQuad(lowA, lowB, lowB + up, lowA + up);
    }
    return mesh;
}

} // namespace

void AddGroundMarkPictures(Bundle& bundle, std::vector<TextureName>& names) {
    for (const MarkPicture& picture : kMarkPictures) {
        names.push_back({picture.name});
        bundle.AddFile(std::string("Textures_Shared/particle/") + picture.name + ".png",
                       WritePng(Paint(picture.paint, picture.tone, kMarkSize)));
    }
    const std::array<MarkPicture, 2> markerPictures = {
        {{kMarkerSolid, Tone::Cover, SolidWhite}, {kMarkerBand, Tone::Cover, RisingBand}}};
    for (const MarkPicture& picture : markerPictures) {
        names.push_back({picture.name});
        bundle.AddFile(std::string("Textures_Shared/particle/") + picture.name + ".png",
                       WritePng(Paint(picture.paint, picture.tone, kMarkSize)));
    }
}

void AddMarkerModels(Bundle& bundle) {
    bundle.AddFile("Models/Generic/ARROW.DFF", WriteModel(Model::Simple("arrow", ArrowMesh())));
    bundle.AddFile("Models/Generic/ZONECYLB.DFF", WriteModel(Model::Simple("zonecylb", CylinderMesh())));
    bundle.AddFile("Models/Generic/race_arrow.dff", WriteModel(Model::Simple("race_arrow", RaceArrowMesh())));
    bundle.AddFile("Models/Generic/race_arrow.txd", WriteTexDictionary({{kRaceArrowTexture}}));
    bundle.AddFile(std::string("Textures_PVR/race_arrow/") + kRaceArrowTexture + ".pvr",
                   WritePvr(Paint(SolidWhite, Tone::Light, kMarkSize)));
}

} // namespace sample
