// The paint of vehicles: the colour table, its file, and the choice of each new vehicle's pair.

#include "base/Log.h"
#include "base/Random.h"
#include "base/StringUtil.h"
#include "control/Cheats.h"
#include "peds/player/PlayerInfo.h"
#include "platform/FileAccess.h"
#include "render/scene/SceneMaterial.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/Vehicle.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kColourFile = "CARCOLS.DAT";
constexpr uint8_t kCheatColour = 68;
// Bounds the search in PickDifferentColour, which could otherwise run on if a model's pairs were
// all alike. After eight draws the repeated pair is accepted.
constexpr int kMaxRedraws = 8;

using Fields = std::span<const std::string_view>;

// Colour 0 wins when both cheats are on. An answer of 0 is a real colour; only an empty optional
// means that no cheat is in force.
std::optional<uint8_t> ColourOfCheat() {
    if (CCheats::allCarsColourZero) {
        return 0;
    }
    return CCheats::allCarsColour68 ? std::optional(kCheatColour) : std::nullopt;
}

// True only for the very same model with both colours in the same order, so {1, 2} does not match
// {2, 1}. On foot the answer is false.
bool PlayerDrives(const CVehicleModelInfo& model, const VehicleColourPair& colours) {
    const CVehicle* vehicle = GetCurrentPlayerVehicle();
    return vehicle != nullptr && CModelInfoStore::Get(vehicle->modelIndex) == &model &&
           colours == VehicleColourPair{vehicle->primaryColour, vehicle->secondaryColour};
}

// The list ends at its first null, so materials must be packed at the front. Each keeps its own
// alpha, which leaves a see-through part see-through after painting.
void Paint(const CVehicleModelInfo::PaintMaterials& materials, uint8_t colourIndex) {
    const RgbaColour& colour = CVehicleModelInfo::GetColourBlock().colours[colourIndex];
    for (SceneMaterial* material : materials) {
        if (material == nullptr) {
            return;
        }
        material->SetColour(colour.WithAlpha(material->GetColour().alpha));
    }
}

/// The numbers with which the fields begin, up to the first field that is none; nothing if one is not 0 to 255.
std::optional<std::vector<uint8_t>> ReadBytes(Fields fields, size_t most) {
    std::vector<uint8_t> bytes;
    for (const std::string_view field : fields.first(std::min(fields.size(), most))) {
        const std::optional<int32_t> value = ParseInt(field);
        if (!value) {
            // Ends the list without an error, so a remark may follow the numbers. The caller has
            // to check the size if it needs a fixed count.
            break;
        }
        if (*value < 0 || *value > UINT8_MAX) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<uint8_t>(*value));
    }
    return bytes;
}

// Keeps its state from line to line: a section lasts until the next keyword, and colour numbers
// run on through the whole text even if the colours are split over several sections.
class ColourFileReader {
public:
    void ReadLine(std::string_view line) {
        // Counted before blank lines and remarks are skipped, so that the number in a message
        // matches the file.
        ++lineNumber;
        const std::vector<std::string_view> fields = SplitFields(line);
        if (fields.empty() || fields[0].starts_with('#')) {
            return;
        }
        // The keywords are read by their first letters, in every section: a model named like one gets no colours.
        if (ReadKeyword(fields[0])) {
            return;
        }
        if (section == Section::Colours) {
            ReadColour(fields);
        } else if (section == Section::Cars) {
            // An unknown name is passed on as a null model, because ReadPairs does the reporting.
            CBaseModelInfo* named = CModelInfoStore::FindByName(fields[0]);
            ReadPairs(named != nullptr ? named->AsVehicle() : nullptr, Fields(fields).subspan(1));
        }
    }

private:
    enum class Section : uint8_t { None, Colours, Cars };

    bool ReadKeyword(std::string_view word) {
        if (word.starts_with("col")) {
            section = Section::Colours;
        } else if (word.starts_with("car")) {
            section = Section::Cars;
        } else if (word.starts_with("end")) {
            section = Section::None;
        } else {
            return false;
        }
        return true;
    }

    void ReadColour(Fields fields) {
        constexpr size_t kChannels = 3;
        // Keeps the write below inside the table. Colours past the end are reported one by one and
        // dropped.
        if (numColours == VehicleColourBlock::kNumColours) {
            Complain("too many colours");
            return;
        }
        // A bad line keeps its number, so that the colours after it stay where the models expect them.
        RgbaColour& colour = CVehicleModelInfo::GetColourBlock().colours[numColours++];
        // Reads three fields at most, so anything after blue is ignored. With fewer numbers, or
        // one above 255, the entry keeps its former value.
        const std::optional<std::vector<uint8_t>> channels = ReadBytes(fields, kChannels);
        if (channels && channels->size() == kChannels) {
            colour = {(*channels)[0], (*channels)[1], (*channels)[2]};
        } else {
            Complain("not a colour");
        }
    }

    // A line replaces the model's whole list, and a name with no numbers after it empties the
    // list. After a complaint the model keeps the pairs it had.
    void ReadPairs(CVehicleModelInfo* model, Fields fields) const {
        const std::optional<std::vector<uint8_t>> numbers = ReadBytes(fields, 2 * CVehicleModelInfo::kMaxColourPairs);
        if (model == nullptr || !numbers) {
            Complain(model == nullptr ? "no such vehicle model" : "no such colour");
            return;
        }
        // An odd number at the end is dropped: five numbers give 5 / 2 = 2 pairs.
        model->numColourPairs = static_cast<uint8_t>(numbers->size() / 2);
        for (size_t pair = 0; pair < model->numColourPairs; ++pair) {
            model->colourPairs[pair] = {(*numbers)[2 * pair], (*numbers)[2 * pair + 1]};
        }
    }

    void Complain(const char* fault) const { LogError("%s, line %d: %s", kColourFile, lineNumber, fault); }

    Section section = Section::None;
    int lineNumber = 0;
    // Also the index that the next colour line will fill.
    int numColours = 0;
};

} // namespace

// A block passed in is kept by pointer and not cleared, so it must outlive its use here. The
// model's own block is reset in either case.
void CVehicleModelInfo::InitColourBlock(VehicleColourBlock* block) {
    ownColourBlock = {};
    colourBlock = block != nullptr ? block : &ownColourBlock;
}

void CVehicleModelInfo::LoadColourTable() {
    CFileAccess::ChangeSubDir("\\Data\\");
    const std::optional<std::vector<uint8_t>> bytes = CFileAccess::ReadWholeFile(kColourFile);
    // Goes back to the root directory whether or not the file could be read. Without the file the
    // table stays as it is.
    CFileAccess::ChangeSubDir("\\");
    if (bytes) {
        ParseColourTable(std::string(bytes->begin(), bytes->end()));
    }
}

void CVehicleModelInfo::ParseColourTable(std::string_view text) {
    ColourFileReader reader;
    // Only a line feed ends a line; a carriage return is a blank like any other.
    while (!text.empty()) {
        const size_t length = std::min(text.find('\n'), text.size());
        reader.ReadLine(text.substr(0, length));
        // The last line may lack a line feed, and removing length + 1 would then pass the end. For
        // "a\nb" the first round removes 2 characters and the second min(2, 1) = 1.
        text.remove_prefix(std::min(length + 1, text.size()));
    }
}

void CVehicleModelInfo::SelectParticleTxd() {
    const int slot = CTexDictionaryPool::FindSlot("particle");
    CTexDictionaryPool::PushCurrent();
    CTexDictionaryPool::SetCurrent(slot);
    CTexDictionaryPool::PopCurrent();
}

// Repaints only what differs from the last call. Code that recolours these materials by another
// route must keep currentColours in step, or a later call may skip a needed repaint.
void CVehicleModelInfo::SetVehicleColour(uint8_t first, uint8_t second) {
    if (first != currentColours.first) {
        Paint(primaryMaterials, first);
    }
    if (second != currentColours.second) {
        Paint(secondaryMaterials, second);
    }
    currentColours = {first, second};
}

void CVehicleModelInfo::ChooseVehicleColour(uint8_t& first, uint8_t& second) {
    // A model without pairs gets colour 0 even while the cheat for colour 68 is on. The early
    // return also protects the indexing of colourPairs below.
    const std::optional<uint8_t> forced = numColourPairs == 0 ? 0 : ColourOfCheat();
    if (forced) {
        first = *forced;
        second = *forced;
        return;
    }
    // Steps through the pairs in turn and wraps: with three pairs, 0, 1, 2, 0.
    const auto advance = [this] { lastColourPair = lastColourPair + 1 < numColourPairs ? lastColourPair + 1 : 0; };
    advance();
    // Skips the pair on the player's own vehicle of this model, once. With a single pair, stepping
    // on would only lead back to it.
    if (numColourPairs > 1 && PlayerDrives(*this, colourPairs[lastColourPair])) {
        advance();
    }
    first = colourPairs[lastColourPair].first;
    second = colourPairs[lastColourPair].second;
}

// The arguments carry a pair in and out. It is changed only if it equals the pair this method last
// handed out, and a model with fewer than two pairs gets its own input back. Cheat colours are not
// remembered in lastColours.
void CVehicleModelInfo::PickDifferentColour(uint8_t& first, uint8_t& second) {
    if (const std::optional<uint8_t> forced = ColourOfCheat()) {
        first = *forced;
        second = *forced;
        return;
    }
    VehicleColourPair colours{first, second};
    for (int redraw = 0; numColourPairs > 1 && colours == lastColours && redraw < kMaxRedraws; ++redraw) {
        colours = colourPairs[Random_Scaled(numColourPairs)];
    }
    lastColours = colours;
    first = colours.first;
    second = colours.second;
}
