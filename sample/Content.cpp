#include "sample/Content.h"

#include "sample/Bundle.h"
#include "sample/Level.h"
#include "sample/Progress.h"
#include "sample/art/HudPictures.h"
#include "sample/art/MenuPictures.h"
#include "sample/art/TouchPictures.h"
#include "sample/audio/AudioContent.h"
#include "sample/city/City.h"
#include "sample/people/People.h"
#include "sample/script/Script.h"
#include "sample/shell/ShellContent.h"
#include "sample/sky/GroundMarks.h"
#include "sample/sky/Sky.h"
#include "sample/tavira/AccountPictures.h"
#include "sample/text/GameTexts.h"
#include "sample/vehicles/Vehicles.h"
#include "sample/weapons/HandWeapons.h"
#include "sample/weapons/Projectiles.h"

namespace sample {
namespace {

/// The display library looks for its sources at the root of the file system.
void AddShaders(Bundle& bundle) {
    bundle.AddSourceFolder("shaders", ".glsl", "");
}

/// The lists of the textures that are drawn in special ways. Each entry ends with a comma.
void AddTextureLists(Bundle& bundle) {
    bundle.AddSourceFolder("sample/data", ".csv", "");
}

void AddPhysicsTables(Bundle& bundle) {
    bundle.AddFile("Data/HANDLING.CFG", bundle.ReadSource("sample/data/handling.cfg"));
    bundle.AddFile("Data/SURFACE.DAT", bundle.ReadSource("sample/data/surface.dat"));
}

/// The paths along which the mission script can carry objects.
void AddMoverPaths(Bundle& bundle) {
    bundle.AddFile("Data/Paths/spath0.dat", bundle.ReadSource("sample/data/paths/spath0.dat"));
}

/// The same table serves both weapon files.
void AddWeaponTables(Bundle& bundle) {
    bundle.AddFile("Data/WEAPON.DAT", bundle.ReadSource("sample/data/weapon.dat"));
    bundle.AddFile("Data/WEAPON_MULTI.DAT", bundle.ReadSource("sample/data/weapon.dat"));
}

void AddPedTables(Bundle& bundle) {
    bundle.AddFile("Data/PED.DAT", bundle.ReadSource("sample/data/ped.dat"));
    bundle.AddFile("Data/PEDSTATS.DAT", bundle.ReadSource("sample/data/pedstats.dat"));
    bundle.AddFile("Data/FISTFITE.DAT", bundle.ReadSource("sample/data/fistfite.dat"));
}

} // namespace

// One call for each topic.
void AddContent(Bundle& bundle) {
    ReportStage("shaders, tables and sky");
    AddShaders(bundle);
    AddTextureLists(bundle);
    AddPhysicsTables(bundle);
    AddPedTables(bundle);
    AddWeaponTables(bundle);
    AddMoverPaths(bundle);
    AddTimeCycle(bundle);
    AddEffectTextures(bundle);
    AddMarkerModels(bundle);

    // The topics that define or place models are handed the level.
    Level level(bundle);
    ReportStage("town");
    AddCity(bundle, level);
    ReportStage("people");
    AddPeople(bundle, level);
    AddCutscenes(bundle, level);
    ReportStage("vehicles");
    AddVehicles(bundle, level);
    weapons::AddProjectileModels(level);
    weapons::AddHandWeaponModels(level);
    level.Finish();
    AddScript(bundle, level);
    ReportStage("texts, pictures and movie");
    AddTextsAndFonts(bundle);
    AddTouchPictures(bundle);
    AddMenuPictures(bundle);
    AddHudPictures(bundle);
    AddShellContent(bundle);
    AddAccountPictures(bundle);
    ReportStage("sounds and music");
    AddAudio(bundle);
}

} // namespace sample
