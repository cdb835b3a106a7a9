// The platform side of drop-down lists, as the text fields see it.
#pragma once

/// A list that a text field's return key opens.
class iosDropDownList {
public:
    virtual ~iosDropDownList() = default;
    /// Opens the list over its parent; nothing when it is open already.
    virtual void expand() = 0;
};
