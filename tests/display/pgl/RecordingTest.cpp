/*
 * Drawing code runs on a second thread that records its commands while the test's own thread plays
 * them back, and captured pixels show whether the result equals drawing directly. TickThread joins
 * the two sides through a rendezvous: RunFrame hands over one function, opens recording, plays
 * back, and closes recording once that function has returned. RecordingThread installs that thread
 * as the tick thread and runs each test twice, with vertex array objects allowed and not allowed.
 */
#include "display/Display.h"
#include "display/PassThrough.h"
#include "display/RenderState.h"
#include "display/RenderTarget.h"
#include "display/Texture.h"
#include "display/VertexBuffer.h"
#include "display/pgl/CommandBuffer.h"
#include "display/pgl/Jobs.h"
#include "display/pgl/StreamBuffer.h"
#include "display/pgl/TextureManager.h"
#include "support/GlLayerTest.h"

namespace {

using namespace Display;

constexpr int32_t kQuadBytes = 64;

/// Runs one tick for each round of the rendezvous, as the host's game-tick thread does.
class TickThread : public pglThread, public pglThreadSync {
public:
    TickThread() : pglThreadSync("Tick", 1) {}
    // Stopped here and not left to a base destructor, because the running thread calls this
    // class's overrides and reads tick.
    ~TickThread() override { Stop(); }

    void RunFrame(std::function<void()> frame) {
        pglCommandBuffer& commands = pglCommandBuffer::Get();
        // The worker must be parked before tick is replaced, since it calls tick without a lock.
        // Recording and the producer flag are then set before Release, so the frame's first
        // command finds both in place.
        WaitForAll();
        tick = std::move(frame);
        commands.StartRecording();
        commands.SetProducerActive(true);
        Release();
        commands.PlayBackFrame([&] {
            // The worker arrives here only after tick() has returned. Reset then lets it go back
            // to wait for the next frame.
            WaitForAll();
            Reset();
            commands.StopRecording();
        });
    }

private:
    void OnThreadStart() override { pglRegisterThread(pglThreadRole::GameTick); }
    void OnStopRequested() override { Cancel(); }

    int Step() override {
        if (ArriveAndWaitForRelease()) {
            tick();
            // Cleared after the frame's last command and before the arrival that the playback
            // callback waits for.
            pglCommandBuffer::Get().SetProducerActive(false);
            ArriveAndWaitForReset();
        }
        return 1;
    }

    std::function<void()> tick;
};

class RecordingThread : public test::GlLayerTest, public testing::WithParamInterface<bool> {
protected:
    RecordingThread() {
        pglSetTickThread(&tickThread);
        RestartWithout({});
        gVertexArrayObjectsAllowed = GetParam();
    }

    ~RecordingThread() override {
        // The tick thread is parked in its rendezvous, and this must get it out.
        Shutdown();
        // The member tickThread is destroyed only after this body, so the pointer is cleared while
        // its target still exists.
        pglSetTickThread(nullptr);
    }

    TickThread tickThread;
};

TEST_P(RecordingThread, APlayedBackFrameEqualsTheDirectOne) {
    WriteSolidPng("Art/a.png", kBlue);
    Texture* backdrop = pglTextureManager::Get()->Request("Art", "a", ".png", false, false);
    TextureDesc desc;
    desc.widthScale = kScreenSize;
    desc.heightScale = kScreenSize;
    desc.format = EFormat::Rgba8888;
    const auto scene = CreateRenderTarget(desc);
    VertexBuffer* stripe = CreateVertexBuffer(kQuadBytes, EVertexFormat::PostProcess, kUsageDynamic);

    const auto drawFrame = [&] {
        // This must hold on the tick thread while it records as well as on the test's thread, as
        // both run this function.
        EXPECT_TRUE(pglIsGLThread());
        EXPECT_TRUE(scene->Select(0, false));
        Display::Clear(kClearColour | kClearDepth, {});
        DrawPassThrough(backdrop, true);
        for (const float left : {-1.0f, 0.5f}) {
            // One buffer is filled twice in the same frame. Each draw must be played back with the
            // vertices of its own lock; if the second write reached both draws, the red stripe on
            // the left would be missing.
            WriteStripe(stripe->Lock(0, 0), left, left + 0.5f);
            stripe->Unlock(kWholeLock);
            DrawFilled(stripe, left < 0.0f ? kRed : kGreen);
        }
        BindBackBuffer();
        DrawPassThrough(scene->GetTexture(), true);
    };

    // Recorded first, so that the vertex arrays are made at playback.
    tickThread.RunFrame(drawFrame);
    const Desktop::Picture recorded = Capture();
    EXPECT_EQ(PixelAtX(-0.75f), kRed);
    EXPECT_EQ(PixelAtX(0.0f), kBlue);
    EXPECT_EQ(PixelAtX(0.75f), kGreen);

    Clear();
    drawFrame();
    EXPECT_EQ(Capture().pixels, recorded.pixels);

    Clear();
    tickThread.RunFrame([&] {
        drawFrame();
        // The destroy is recorded behind the draws that use the buffer, so it must not take effect
        // before they are played back.
        DestroyVertexBuffer(stripe);
    });
    EXPECT_EQ(Capture().pixels, recorded.pixels);
    tickThread.RunFrame([] {});
}

TEST_P(RecordingThread, StreamBuffersCarryVerticesAndAreReusedAfterTwoFrames) {
    pglStreamBuffer stream;
    stream.Init(EVertexFormat::PostProcess);
    EXPECT_EQ(stream.Acquire(kQuadBytes), nullptr) << "not recording";

    std::vector<VertexBuffer*> used;
    for (const float left : {-1.0f, -0.5f, 0.0f}) {
        tickThread.RunFrame([&] {
            stream.NextFrame();
            Clear();
            // A refused oversized request must leave the stream usable for the next one.
            EXPECT_EQ(stream.Acquire(5'000'000), nullptr);
            WriteStripe(stream.Acquire(600), left, left + 0.5f);
            EXPECT_TRUE(stream.Commit());
            EXPECT_FALSE(stream.Commit());
            DrawFilled(used.emplace_back(stream.GetVertexBuffer()), kRed);
        });
        EXPECT_EQ(PixelAtX(left + 0.25f), kRed);
    }
    // The buffer may be larger than the request: 600 bytes were asked for and it holds 1024. The
    // third frame gets the first frame's buffer again, while the second had one of its own.
    EXPECT_EQ(used[0]->size, 1024);
    EXPECT_NE(used[0], used[1]);
    EXPECT_EQ(used[0], used[2]);
}

TEST_P(RecordingThread, AFrameLargerThanTheBufferLosesNoCommand) {
    // Capacity divided by the size of one command, plus 1000, cannot fit at one time, so the
    // buffer has to be drained while the tick thread is still recording.
    constexpr int kCommands = pglCommandBuffer::kCapacity / sizeof(pglCommand) + 1000;
    int executed = 0;
    pglCommandBuffer::Get().SetHostFramebufferCallback([&] { ++executed; });
    tickThread.RunFrame([] {
        for (int i = 0; i < kCommands; ++i) {
            BindHostFramebuffer();
        }
    });
    EXPECT_EQ(executed, kCommands);
}

INSTANTIATE_TEST_SUITE_P(VertexArrays, RecordingThread, testing::Bool());

} // namespace
