#pragma once

#include <array>
#include <cstdint>
#include <string>

class CMatrix;

/// The area zones that something overlaps, one bit each. It is stored in the level files.
struct PvsZoneMask {
    /// The last bit says that it lies in no zone, and is always drawn. A new mask has only that one.
    static constexpr uint32_t kNoZoneBit = 0x80000000;

    std::array<uint32_t, 8> words = {0, 0, 0, 0, 0, 0, 0, kNoZoneBit};
};

/// Rectangles of the city, and which of them can be seen from where.
namespace PvsZones {

/// Reads the zone files of the three islands.
void LoadAll();
void LoadLevel(int32_t level);
/// Replaces the level's view zones by those of a zone file's text and adds its area zones; an area zone id that is
/// already in use keeps its first definition. Zones without an id, a name or a matrix are skipped.
void ParseLevel(int32_t level, const std::string& text);
/// Reads up to 16 numbers, row by row. A missing or overlong text, or one without any number, changes nothing.
void ParseMatrix(CMatrix& matrix, const char* text);
/// False for a level or id outside the tables, or an id that is already in use.
bool StoreAreaZone(int32_t level, int32_t id, const std::string& name, const CMatrix& matrix);
/// Where a zone's bit lies in a mask; false for a zone beyond the mask.
bool GetMaskBit(int32_t zone, int32_t& word, int32_t& bit);
/// The id of the view zone that holds the camera, or -1. It decides what `IsInVisibleZone` answers.
int32_t FindZoneAtCamera(int32_t level);
/// Whether the holder of the mask is drawn from where the camera is.
bool IsInVisibleZone(const PvsZoneMask& mask);
/// Sets the bits of the zones that the matrix's image of the square from (-1, -1) to (1, 1) overlaps.
void AssignZoneMask(int32_t level, PvsZoneMask& mask, const CMatrix& footprint);

} // namespace PvsZones
