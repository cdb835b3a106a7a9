/*
 * Maps texture names to image files and drawing properties, through tables keyed by a hash of the
 * name and guarded by one mutex. The load functions fill them from CSV text, which ForAllRows
 * splits into lines and fields. TextureDb_BuildPath picks the PNG or PVR folder by dictionary and
 * starts the load, while TextureDb_ApplyMetaData copies the listed properties into a texture. The
 * tables have to be filled first, as an earlier lookup finds nothing listed and falls back to a
 * path built from the dictionary's name.
 */
#include "streaming/TextureDatabase.h"

#include "base/StringUtil.h"
#include "display/Texture.h"
#include "display/pgl/TextureManager.h"
#include "platform/FileSystem.h"
#include "streaming/TextureLoad.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace {

constexpr const char* kMappingFile = "master_texture_mapping_process_ios.csv";
constexpr const char* kMissingListFile = "master_missing_textures_process.csv";
constexpr std::string_view kSharedFolder = "Textures_Shared";
constexpr std::string_view kPvrFolder = "Textures_PVR";
constexpr std::string_view kPvrLodFolder = "Textures_PVR_LOD";

struct MetaFile {
    TextureMetaKind kind = TextureMetaKind::AlphaTest;
    const char* name = nullptr;
};
constexpr std::array<MetaFile, 5> kMetaFiles = {{
    {TextureMetaKind::AlphaTest, "texture_meta_data_alpha_test.csv"},
    {TextureMetaKind::AlphaBlend, "texture_meta_data_alpha_blend.csv"},
    {TextureMetaKind::NoDepthWrite, "texture_meta_data_no_depth_write.csv"},
    {TextureMetaKind::Chrome, "texture_meta_data_chrome.csv"},
    {TextureMetaKind::ZBias, "texture_meta_data_zbias.csv"},
}};

/// The dictionaries whose images are PNG files in the shared folder, besides the radar's.
constexpr std::array kPngDictionaries = {"DontShip", "fonts",    "fronten1", "fronten2",
                                         "hud",      "particle", "touch_fe", "menu"};
constexpr int kNumRadarTiles = 64;

constexpr size_t kMaxLineLength = 511;
constexpr size_t kExtensionLength = 4;
constexpr size_t kListFieldCount = 3;

/// Everything is keyed by TextureNameHash.
struct Tables {
    std::map<uint32_t, std::string> paths; ///< By file name: the PVR image below its folder, without extension.
    std::map<uint32_t, Display::TextureProperties> metaData;
    std::set<uint32_t> pngDictionaries;
    std::set<uint32_t> missing;
};

// Not recursive, so code that holds it must not call HasPngImages, TextureDb_PvrPath or another
// function here that locks it.
std::mutex gMutex; ///< Guards the tables, and the properties of a texture while they are being set.
Tables gTables;

// Cuts the last four characters if there is a dot, which suits a dot and three letters: "road.png"
// becomes "road", and "road" is left alone.
std::string_view CutExtension(std::string_view name) {
    const bool hasExtension = name.size() >= kExtensionLength && name.find('.') != std::string_view::npos;
    return hasExtension ? name.substr(0, name.size() - kExtensionLength) : name;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    return std::string(folder).append("/").append(name);
}

// Keeps empty parts, so "a,,b" gives three. The parts are views into the text, which has to
// outlive them.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> parts;
    for (size_t end = text.find_first_of(separators); end != text.npos; end = text.find_first_of(separators)) {
        parts.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    parts.push_back(text);
    return parts;
}

/// Empty for a file that does not open.
std::string ReadText(const char* fileName) {
    const FilePtr file = FileSystem_Open(fileName);
    const std::optional<std::vector<uint8_t>> bytes = file ? ReadToEnd(*file) : std::nullopt;
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

/// Passes on the fields of each line that has enough of them and is not too long.
template <typename Visitor>
void ForAllRows(std::string_view text, size_t minFields, Visitor visit) {
    for (const std::string_view line : Split(text, "\r\n")) {
        const std::vector<std::string_view> fields = Split(line, ",");
        // A CR LF line end yields an extra empty line; it has one field and drops out because the
        // callers ask for at least two.
        if (line.size() <= kMaxLineLength && fields.size() >= minFields) {
            visit(fields);
        }
    }
}

// The caller holds gMutex. A z-bias entry carries its value after a blank, as in "road -0.5";
// without a blank it is dropped.
void AddMetaEntry(TextureMetaKind kind, std::string_view entry) {
    std::string_view name = entry;
    float zBias = 0.0f;
    if (kind == TextureMetaKind::ZBias) {
        const size_t blank = entry.find(' ');
        if (blank == std::string_view::npos) {
            return;
        }
        name = entry.substr(0, blank);
        zBias = std::strtof(std::string(entry.substr(blank + 1)).c_str(), nullptr);
    }

    // Finds or creates the entry, so flags from several files add up for one name. A std::map
    // reference stays valid through the insertion below.
    Display::TextureProperties& properties = gTables.metaData[TextureNameHash(name)];
    switch (kind) {
    case TextureMetaKind::AlphaTest:
        properties.alphaTest = true;
        break;
    case TextureMetaKind::AlphaBlend:
        properties.alphaBlend = true;
        break;
    case TextureMetaKind::NoDepthWrite:
        properties.depthWrite = false;
        break;
    case TextureMetaKind::Chrome:
        properties.chrome = true;
        break;
    case TextureMetaKind::ZBias:
        properties.zBias = std::isfinite(zBias) ? zBias : 0.0f;
        break;
    }
    // World geometry names its textures in lower case.
    gTables.metaData[TextureNameHash(ToLower(name))] = properties;
}

bool HasPngImages(std::string_view dictionary) {
    const std::lock_guard lock(gMutex);
    return gTables.pngDictionaries.contains(TextureNameHash(dictionary));
}

} // namespace

void TextureDb_LoadMapping() {
    // Runs before the lock is taken, since TextureDb_LoadMetaData locks the same mutex.
    for (const MetaFile& file : kMetaFiles) {
        TextureDb_LoadMetaData(file.kind);
    }
    const std::string text = ReadText(kMappingFile);

    const std::lock_guard lock(gMutex);
    for (const char* dictionary : kPngDictionaries) {
        gTables.pngDictionaries.insert(TextureNameHash(dictionary));
    }
    for (int tile = 0; tile < kNumRadarTiles; ++tile) {
        gTables.pngDictionaries.insert(TextureNameHash(FormatString("RADAR%02d", tile)));
    }
    // A file that could not be read leaves the paths already known in place.
    if (!text.empty()) {
        gTables.paths.clear();
    }
    ForAllRows(text, kListFieldCount, [](const std::vector<std::string_view>& fields) {
        // The row "generic/road.png,x,road" maps road to generic/road. A later row for the same
        // name wins.
        gTables.paths[TextureNameHash(fields[2])] = CutExtension(fields[0]);
    });
}

void TextureDb_LoadMetaData(TextureMetaKind kind) {
    for (const MetaFile& file : kMetaFiles) {
        if (file.kind == kind) {
            const std::string text = ReadText(file.name);
            const std::lock_guard lock(gMutex);
            // An entry ends with a comma, so its line has a second, empty field.
            ForAllRows(text, 2, [kind](const std::vector<std::string_view>& fields) { AddMetaEntry(kind, fields[0]); });
        }
    }
}

void TextureDb_LoadMissingList() {
    const std::string text = ReadText(kMissingListFile);
    const std::lock_guard lock(gMutex);
    if (!text.empty()) {
        gTables.missing.clear();
    }
    ForAllRows(text, kListFieldCount, [](const std::vector<std::string_view>& fields) {
        // The order matters for a name without an extension: both calls then use the same key, and
        // inserting last leaves it listed. "road.png" ends up listed as "road".
        gTables.missing.erase(TextureNameHash(fields[0]));
        gTables.missing.insert(TextureNameHash(CutExtension(fields[0])));
    });
}

bool TextureDb_IsListedMissing(std::string_view name) {
    const std::lock_guard lock(gMutex);
    return gTables.missing.contains(TextureNameHash(name));
}

void TextureDb_Clear() {
    const std::lock_guard lock(gMutex);
    gTables = {};
}

Display::Texture* TextureDb_BuildPath(std::string_view dictionary, std::string_view file, TextureLoadMode mode) {
    const std::string_view stem = CutExtension(file);
    const bool async = mode == TextureLoadMode::Background;
    // HasPngImages has let go of the mutex by the time TextureDb_PvrPath takes it. An unmapped
    // "road" in a dictionary "generic" is not a PNG, so generic/road is asked for under
    // Textures_PVR.
    if (HasPngImages(dictionary)) {
        return Texture_Load(kSharedFolder, JoinPath(dictionary, stem), ".png", async);
    }
    return Texture_Load(kPvrFolder, TextureDb_PvrPath(dictionary, stem), ".pvr", async);
}

std::string TextureDb_PvrPath(std::string_view dictionary, std::string_view file) {
    const std::lock_guard lock(gMutex);
    // A mapped path wins over the one built from the dictionary. An unmapped name is entered, so
    // TextureDb_RegisterLodTextures goes through it too. The result is copied while the lock is
    // held.
    return gTables.paths.try_emplace(TextureNameHash(file), JoinPath(dictionary, file)).first->second;
}

void TextureDb_ApplyMetaData(Display::Texture* texture, std::string_view name, std::string_view maskName) {
    const std::lock_guard lock(gMutex);
    // A key other than 0 marks a texture as handled even when no properties were found, so a
    // second call does nothing.
    if (texture == nullptr || texture->loaderJob == nullptr || texture->properties || texture->propertiesKey != 0) {
        return;
    }
    const bool masked = !maskName.empty() && maskName != name;
    const uint32_t key = TextureNameHash(masked ? maskName : name);
    texture->propertiesKey = static_cast<int32_t>(key);
    // With a mask, only the mask's name is looked up, not the texture's own. A mask that is not
    // listed still turns alpha blending on; an unmasked texture that is not listed gets no
    // properties.
    if (const auto listed = gTables.metaData.find(key); listed != gTables.metaData.end()) {
        texture->properties = std::make_unique<Display::TextureProperties>(listed->second);
    } else if (masked) {
        texture->properties = std::make_unique<Display::TextureProperties>();
        texture->properties->alphaBlend = true;
    }
}

void TextureDb_RegisterLodTextures() {
    pglNamedTextureMap* lodTextures = pglNamedTextureMap::Get();
    if (lodTextures == nullptr) {
        return;
    }
    const std::lock_guard lock(gMutex);
    for (const auto& [key, path] : gTables.paths) {
        // The path generic/road gives Textures_PVR_LOD/generic/road.pvr first and
        // Textures_PVR/generic/road.pvr second. The lock stays held for the whole loop, because
        // another thread could otherwise add a path during the iteration.
        lodTextures->Load(JoinPath(kPvrLodFolder, path) + ".pvr", JoinPath(kPvrFolder, path) + ".pvr");
    }
}
