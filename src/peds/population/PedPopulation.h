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
};
