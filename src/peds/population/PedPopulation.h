#pragma once

class CPed;

/// Keeps the streets filled with people, and with the objects that dummies stand for.
class CPedPopulation {
public:
    static void Init();
    static void Update(bool generate);

    /// Takes the ped out of the world and deletes it.
    static void DestroyPed(CPed* ped);
    static void ConvertAllObjectsToDummies();

    /// One of the 16 models of a ped group; -1 for none, and for a group that does not exist.
    static int GetGroupModel(int group, int slot);

    static inline bool pedsArmed = false; ///< A cheat: new civilians carry weapons.
};
