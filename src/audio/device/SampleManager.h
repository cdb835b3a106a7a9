#pragma once

/// The sound device and its channels.
class CSampleManager {
public:
    /// While the application is not in front.
    static void Suspend();
    static void Resume();
};
