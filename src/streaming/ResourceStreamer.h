#pragma once

/// Loads and removes everything that streams, by resource number.
class CResourceStreamer {
public:
    /// A texture dictionary's resource number is this plus its slot.
    static constexpr int kFirstTexDictResource = 4900;

    /// Unloads a resource, or cancels its request.
    static void RemoveResource(int resource);
};
