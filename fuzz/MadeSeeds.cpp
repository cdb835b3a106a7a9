// Writes the seeds that no bundle holds: a save and a settings file as the game writes them from its state at start,
// the account service's catalogue beside a few JSON texts of the kinds it reads, and replies of the kinds the back end
// reads, into "made/" of the unpacked bundle. Also cuts the level's placement files, too long to fuzz whole, into a
// short seed of each section.
//
//     halden_fuzz_made_seeds <bundle folder> <unpacked folder>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ByteWriter.h"
#include "effects/GameClock.h"
#include "effects/TimeCycle.h"
#include "frontend/Stats.h"
#include "frontend/menus/FrontEnd.h"
#include "gameplay/garages/GarageSystem.h"
#include "host/save/SaveFile.h"
#include "host/save/SimpleVars.h"
#include "peds/player/PlayerInfo.h"
#include "platform/Paths.h"

namespace {

constexpr std::string_view kJsonSeeds[] = {
    R"({"SaveData":{"saveTime":1767000000,"pp":3,"tos":7}})",
    R"({"name":"vos.cloud.file.changed","value":{"path":"Shared/zrkntr/save1.b","version":2}})",
    R"([{"levels":[{"atlas":"a","x":1,"y":2,"w":3,"h":4,"ox":0,"oy":0,"lw":3,"lh":4,"border":1}]},null,[]])",
};

constexpr std::string_view kReplySeeds[] = {
    "<Response ms=\"3\"><Status>1</Status><Ticket>dGlja2V0</Ticket><PlayerAccount><VorlanId>1234</VorlanId>"
    "<Nickname>halden</Nickname></PlayerAccount><SecsUntilExpiration>86400</SecsUntilExpiration></Response>",
    "<Response><Status>0</Status><Error Code=\"AuthenticationFailed\" CodeEx=\"LoginAttempts\"/></Response>",
    "<CountryList><Status>1</Status><Country Code=\"NO\" Name=\"Norge\"/><Country Code=\"SE\" Name=\"Sverige\"/>"
    "</CountryList>",
    "<Response><Status>1</Status><Files><File Path=\"save1.b\" Id=\"7\" Size=\"2048\" Version=\"3\" "
    "MD5Hash=\"0f\" UserLastModified=\"2026-12-01\" ServerLastModifiedUtc=\"2026-12-01T10:00:00\" "
    "LastHardwareId=\"desk\" LastIP=\"10.0.0.1\"/></Files><SecsUntilNextWrite>0</SecsUntilNextWrite></Response>",
    "<Doc><Version>4</Version><Text><![CDATA[ First page [PAGE]\tSecond \xC2\xB5 ]]></Text></Doc>",
    "Tue, 29 Dec 2026 05:00:00 GMT",
};

/// Lines of each section kept in its placement seed; enough for a road segment's header and nodes several times over.
constexpr size_t kLinesPerSection = 64;

void WriteFile(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    WriteFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

template <size_t Count>
void WriteTexts(const std::filesystem::path& folder, const std::string_view (&texts)[Count]) {
    for (size_t index = 0; index < Count; ++index) {
        WriteFile(folder / std::to_string(index), texts[index]);
    }
}

/// The game's state at start, with no script: the blocks that a load reads after the script's.
std::optional<std::vector<uint8_t>> WriteSave() {
    static CTimeCycle cycle;
    gTimeCycle = &cycle;
    CGameClock::Reset(CGameClock::kDefaultMsPerMinute);
    ByteWriter garages;
    ByteWriter player;
    ByteWriter stats;
    CGarageSystem::SaveCars(garages);
    GetCurrentPlayerInfo().WriteSaveBlock(player);
    gStats.WriteBlock(stats);
    const std::vector<uint8_t> vars = SaveGame_BuildSimpleVars().Write();
    return JoinSaveBlocks({vars, {}, garages.Bytes(), player.Bytes(), stats.Bytes()});
}

void CopyCatalogues(const std::filesystem::path& bundle, const std::filesystem::path& folder) {
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(bundle / "Tavira" / "json", missing)) {
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

bool IsPlacementFile(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return extension == ".ipl";
}

/// Each section of the file, from its keyword line to its "end", with no more than its first lines.
void WriteSectionSeeds(const std::filesystem::path& file, const std::filesystem::path& folder) {
    std::ifstream in(file, std::ios::binary);
    std::string section;
    size_t lines = 0;
    size_t written = 0;
    for (std::string line; std::getline(in, line);) {
        if (section.empty()) {
            section = line.empty() ? "" : line + "\n";
            lines = 0;
        } else if (line.starts_with("end")) {
            WriteFile(folder / (file.filename().string() + "-" + std::to_string(written++)), section + line + "\n");
            section.clear();
        } else if (lines++ < kLinesPerSection) {
            section += line + "\n";
        }
    }
}

void WritePlacementSeeds(const std::filesystem::path& unpacked, const std::filesystem::path& folder) {
    std::error_code missing;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(unpacked / "files", missing)) {
        if (entry.is_regular_file() && IsPlacementFile(entry.path())) {
            std::filesystem::create_directories(folder);
            WriteSectionSeeds(entry.path(), folder);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <bundle folder> <unpacked folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path made = std::filesystem::path(argv[2]) / "made";
    const std::filesystem::path settings = made / "settings";
    std::filesystem::create_directories(settings);
    Platform::SetRootFolders(argv[1], settings.string() + "/");
    Platform::InitPaths();
    Settings_Save(gFrontEnd);

    const std::optional<std::vector<uint8_t>> save = WriteSave();
    if (!save) {
        std::fprintf(stderr, "%s: the game's state at start does not fit into a save\n", argv[0]);
        return 1;
    }
    WriteFile(made / "saves" / "start", *save);
    WriteTexts(made / "json", kJsonSeeds);
    CopyCatalogues(argv[1], made / "json");
    WriteTexts(made / "replies", kReplySeeds);
    WritePlacementSeeds(argv[2], made / "placements");
    return 0;
}
