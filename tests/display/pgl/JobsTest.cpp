/*
 * Checks the work that is queued for later: uploads, delayed releases, geometry jobs and file
 * reads. PumpFrame and pglPumpJobs work through the queues in steps and return how many jobs they
 * did. A buffer's GL name therefore stays 0 until a pump reaches it, and a released buffer lives
 * on for some frames. The fixture destroys the buffers it made before its base class is torn down.
 */
#include "display/pgl/Jobs.h"

#include "display/Texture.h"
#include "display/VertexBuffer.h"
#include "display/gl/Gles.h"
#include "display/pgl/BufferQueues.h"
#include "display/pgl/Loader.h"
#include "display/pgl/StreamerQueues.h"
#include "display/pgl/TextureManager.h"
#include "support/GlLayerTest.h"

namespace {

using namespace Display;

class JobThread : public test::GlLayerTest {
protected:
    ~JobThread() override {
        for (VertexBuffer*& buffer : buffers) {
            DestroyVertexBuffer(buffer);
        }
    }

    void QueueBuffers(int count) {
        for (int i = 0; i < count; ++i) {
            VertexBuffer* buffer = buffers.emplace_back(new VertexBuffer);
            buffer->Init(64, EVertexFormat::PostProcess, kUsageStatic);
            buffer->UploadStatic(std::vector<uint8_t>(64));
        }
    }

    std::vector<VertexBuffer*> buffers;
};

TEST_F(JobThread, APumpUploadsBuffersWithinItsBudgetBeforeAnyTexture) {
    WriteSolidPng("Art/a.png", kRed);
    const pglTextureRecord* record = pglTextureManager::Get()->Request("Art", "a", ".png", true, false)->loaderJob;
    QueueBuffers(20);

    EXPECT_EQ(PumpFrame(), 16);
    EXPECT_NE(buffers[15]->GetGLName(), 0u);
    EXPECT_EQ(buffers[16]->GetGLName(), 0u);
    // Only 4 jobs are done where 16 were possible, yet the texture still waits: a pump that
    // uploads buffers leaves textures for a later one.
    EXPECT_EQ(PumpFrame(), 4);
    EXPECT_FALSE(record->IsUploaded());
    EXPECT_EQ(PumpFrame(), 1);
    EXPECT_TRUE(record->IsUploaded());

    // Even an empty budget lets one job through, so the queue keeps moving.
    gPglBudgets.uploadBudget = 0;
    QueueBuffers(2);
    EXPECT_EQ(PumpFrame(), 1);
}

TEST_F(JobThread, AReleasedBufferGoesInTheThirdFrameAndItsVertexArrayIsReused) {
    QueueBuffers(1);
    PumpFrame();
    // Drawing fills vaos, so it has to come before the vertex array is read. Both names are saved
    // while the buffer still exists.
    DrawFilled(buffers[0], kRed);
    const GLuint name = buffers[0]->GetGLName();
    const GLuint vertexArray = buffers[0]->vaos.begin()->second.vao;

    DestroyVertexBuffer(buffers[0]);
    PumpFrame();
    PumpFrame();
    EXPECT_TRUE(glIsBuffer(name));
    EXPECT_EQ(PumpFrame(), 2);
    EXPECT_FALSE(glIsBuffer(name));

    VertexBuffer* next = buffers.emplace_back(CreateVertexBuffer(64, EVertexFormat::PostProcess, kUsageStatic));
    WriteStripe(next->Lock(0, 0), -1.0f, 1.0f);
    next->Unlock(kWholeLock);
    DrawFilled(next, kGreen);
    EXPECT_EQ(next->vaos.begin()->second.vao, vertexArray);
    EXPECT_EQ(PixelAtX(0.0f), kGreen);
}

TEST_F(JobThread, ABufferReleasedBeforeItsUploadWaitsForIt) {
    QueueBuffers(1);
    DestroyVertexBuffer(buffers[0]);
    // Two steps age the release as frames would, but the buffer's upload is still queued and must
    // run before the buffer can go.
    pglStepReleaseQueues();
    pglStepReleaseQueues();
    EXPECT_FALSE(pglBufferReleaseQueue::Get()->ReleaseOne());
    EXPECT_EQ(pglPumpJobs(), 1);
    EXPECT_TRUE(pglBufferReleaseQueue::Get()->ReleaseOne());
}

TEST_F(JobThread, AFlushFinishesWhatTheStreamerStarts) {
    for (int i = 0; i < 12; ++i) {
        WriteSolidPng("Art/" + std::to_string(i) + ".png", kRed);
        pglGeometryBuildQueue::Get()->Push([this, i] {
            EXPECT_FALSE(pglIsGLThread());
            QueueBuffers(3);
            pglTextureManager::Get()->Request("Art", std::to_string(i), ".png", true, false);
        });
    }
    // The jobs run off the GL thread and queue GL work of their own, and 36 buffers are more than
    // one pump took above. The flush has to go on until that work is done too.
    pglFlushAllJobs();

    ASSERT_EQ(buffers.size(), 36u);
    EXPECT_NE(buffers.back()->GetGLName(), 0u);
    EXPECT_EQ(pglTextureManager::Get()->PendingCount(), 0);
}

TEST_F(JobThread, AnObjectIsDestroyedOnlyWhenIdleOrAtShutDown) {
    std::atomic<bool> firstIsIdle = false;
    std::string destroyed;
    // The first function tells whether the object is idle and the second destroys it. An entry
    // that is still busy must not hold up the ones behind it.
    pglMeshSetReleaseQueue::Get()->Push([&] { return firstIsIdle.load(); }, [&] { destroyed += 'a'; });
    pglMeshSetReleaseQueue::Get()->Push([] { return true; }, [&] { destroyed += 'b'; });
    pglGeometryReleaseQueue::Get()->Push([] { return false; }, [&] { destroyed += 'c'; });

    pglWaitForWorkers();
    EXPECT_EQ(destroyed, "b");
    firstIsIdle = true;
    pglWaitForWorkers();
    EXPECT_EQ(destroyed, "ba");
    // Shutting down runs the last callback although its object never became idle. This has to
    // happen while the locals it refers to still exist.
    RestartWithout({});
    EXPECT_EQ(destroyed, "bac");
}

TEST(ReadThread, ReadsTheRequestedRange) {
    const test::TempDir folder;
    char text[5] = {};
    const auto request = std::make_shared<pglReadRequest>();
    request->file = std::fopen(folder.WriteText("file", "0123456789").c_str(), "rb");
    request->offset = 7;
    // Four bytes from offset 7 of a ten-byte file run past its end, so only 3 arrive. The zeroed
    // text array terminates the string.
    request->byteCount = 4;
    request->destination = text;

    pglLoader loader;
    loader.Start();
    loader.Start();
    loader.Push(request);
    while (!request->done) {
        pglSleepMs(1);
    }
    std::fclose(request->file);
    EXPECT_STREQ(text, "789");
    EXPECT_EQ(request->bytesRead, 3u);
}

} // namespace
