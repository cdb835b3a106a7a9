#pragma once

/// The screen that holds the account screens and leads from one to the next.
class Tavira {
public:
    /// Null until it has loaded.
    static Tavira* instance();

    bool isGuiActive() const;
    void returnToGui(bool signOut, const char* language);
};
