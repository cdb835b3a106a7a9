#pragma once

// The work that the streamer thread does for the scene. What a build or a destruction is stays with the owners;
// neither may call GL.

#include "display/pgl/Instance.h"
#include "display/pgl/Thread.h"

#include <deque>
#include <functional>
#include <list>

class pglGeometryBuildQueue : public pglInstance<pglGeometryBuildQueue> {
public:
    /// `build` makes a mesh set's buffers from a geometry and then lowers the pending counts of both.
    void Push(std::function<void()> build);
    bool HasWork();
    /// Runs the oldest build.
    void Step();

private:
    pglMutex mutex;
    std::deque<std::function<void()>> builds;
};

/// Objects that have lost their last reference but may still be read by a queued build.
class pglIdleReleaseQueue {
public:
    void Push(std::function<bool()> isIdle, std::function<void()> destroy);
    /// Whether a step would destroy something.
    bool HasWork();
    /// Destroys the oldest idle object.
    void Step();
    /// For shut-down, when no build runs any more. False when there was nothing.
    bool DestroyAll();

private:
    struct Entry {
        std::function<bool()> isIdle;
        std::function<void()> destroy;
    };

    std::list<Entry>::iterator FindIdle();

    pglMutex mutex;
    std::list<Entry> entries;
};

class pglMeshSetReleaseQueue : public pglIdleReleaseQueue, public pglInstance<pglMeshSetReleaseQueue> {};
class pglGeometryReleaseQueue : public pglIdleReleaseQueue, public pglInstance<pglGeometryReleaseQueue> {};

class pglStreamer : public pglThread, public pglInstance<pglStreamer> {
public:
    ~pglStreamer() override { Stop(); }

    /// One step of each of the five queues.
    static void ServeQueues();

private:
    void OnThreadStart() override;
    int Step() override;
};
