#pragma once

class CScreenMessages {
public:
    static void Init();
    static void Display();
    static void RefreshBrief();

    /// Empties every queue. Messages point into the game text, so this precedes every change of it.
    static void ClearAll();
    /// Lets messages expire, once a frame.
    static void Process();
};
