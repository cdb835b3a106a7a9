/*
 * Checks reads that a worker thread serves from a queue of limited length. An asynchronous read
 * returns a request, the worker fills the buffer and runs the callback, and UmdPollRead collects
 * the result once. Two semaphores stall the worker inside a callback, so that tests can fill the
 * queue, cancel or close while requests are sure to be pending.
 */
#include "streaming/UmdStream.h"

#include "support/TempBundle.h"

#include <gmock/gmock.h>

#include <atomic>
#include <semaphore>
#include <thread>

namespace {

// A callback that keeps the worker from going on, so that a test can act on pending requests.
std::counting_semaphore<> gWorkerHeld(0);
std::counting_semaphore<> gWorkerReleased(0);

// The poll collects the stalling request itself, so that it takes up none of the 64 places. Each
// stall needs one release of gWorkerReleased, or the worker stays here for good.
void HoldWorker(UmdRequest* request) {
    UmdPollRead(request);
    gWorkerHeld.release();
    gWorkerReleased.acquire();
}

// Atomic because completions can run on the worker or on the thread that cancels or closes.
std::atomic<int> gCompletions = 0;

void CountCompletion(UmdRequest*) {
    ++gCompletions;
}

/// A file of 1,000 bytes, each its own offset modulo 251.
class UmdStreamThreadTest : public testing::Test {
protected:
    void SetUp() override {
        for (size_t i = 0; i < 1000; ++i) {
            contents.push_back(static_cast<uint8_t>(i % 251));
        }
        bundle.Write("level.bin", contents);
        handle = UmdOpen("LEVEL.BIN");
        ASSERT_TRUE(handle);
        gCompletions = 0;
    }

    void TearDown() override {
        UmdClose(handle);
        cUmdStream::DestroyInstance();
    }

    void StallWorker() {
        // Reads zero bytes, so no buffer is needed. The acquire returns once the worker sits in
        // the callback, and whatever is queued after that stays pending.
        UmdReadAsync(handle, nullptr, 0, 0, HoldWorker);
        gWorkerHeld.acquire();
    }

    test::TempBundle bundle;
    std::vector<uint8_t> contents;
    // The file's bytes go no higher than 250, so 0xFF marks places that no read has touched.
    std::vector<uint8_t> buffer = std::vector<uint8_t>(1000, 0xFF);
    UmdHandle* handle = nullptr;
};

TEST_F(UmdStreamThreadTest, SeeksAndReadsStayWithinTheFile) {
    EXPECT_EQ(UmdOpen("missing.bin"), nullptr);
    EXPECT_EQ(UmdSeek(handle, 5000), 1000);
    EXPECT_EQ(UmdSeek(handle, -300, SeekOrigin::Current), 700);
    EXPECT_EQ(UmdSeek(handle, -5), 0);
    // From the end, a positive offset counts backwards: 1000 - 100 = 900.
    EXPECT_EQ(UmdSeek(handle, 100, SeekOrigin::End), 900);

    EXPECT_EQ(UmdRead(handle, buffer.data(), 500), 100);
    EXPECT_EQ(buffer[99], 999 % 251);
    EXPECT_EQ(buffer[100], 0xFF);
    EXPECT_EQ(UmdTell(handle), 1000);
    EXPECT_EQ(UmdRead(handle, buffer.data(), 500), 0);
}

// All requests write to the same byte, so the last one served remains: 63, the byte at offset 63,
// shows queue order despite the rising priorities. The position moves on when a read is queued,
// which is why Tell gives 64 while the worker is stalled; a refused read does not move it.
TEST_F(UmdStreamThreadTest, SixtyFourRequestsAreServedInOrderAndNoMoreAreTaken) {
    StallWorker();
    std::vector<UmdRequest*> requests;
    for (int32_t priority = 0; priority < 64; ++priority) {
        requests.push_back(UmdReadAsync(handle, buffer.data(), 1, priority, nullptr));
    }
    EXPECT_EQ(UmdReadAsync(handle, buffer.data(), 1, 0, nullptr), nullptr);
    EXPECT_EQ(UmdRead(handle, buffer.data(), 1), 0);
    EXPECT_EQ(UmdTell(handle), 64);
    EXPECT_FALSE(UmdPollRead(requests[1]));

    gWorkerReleased.release();
    UmdWaitUntilIdle();
    EXPECT_EQ(buffer[0], 63);
    // Collecting the results gives the places back, and the final read depends on that.
    for (UmdRequest* request : requests) {
        int32_t bytesRead = 0;
        EXPECT_TRUE(UmdPollRead(request, &bytesRead));
        EXPECT_EQ(bytesRead, 1);
        EXPECT_FALSE(UmdPollRead(request));
    }
    EXPECT_EQ(UmdRead(handle, buffer.data(), 1), 1);
}

TEST_F(UmdStreamThreadTest, CancellingAndClosingFinishPendingReadsWithNothing) {
    StallWorker();
    UmdHandle* closed = UmdOpen("level.bin");
    UmdRequest* requests[] = {UmdReadAsync(handle, buffer.data(), 10, 0, CountCompletion),
                              UmdReadAsync(closed, buffer.data(), 10, 0, CountCompletion)};
    UmdCancelRead(requests[0]);
    UmdCancelRead(requests[0]);
    UmdClose(closed);
    // The worker is still stalled, so both callbacks ran on this thread, and the second cancel
    // added none.
    EXPECT_EQ(gCompletions, 2);

    gWorkerReleased.release();
    UmdWaitUntilIdle();
    EXPECT_EQ(gCompletions, 2);
    EXPECT_THAT(buffer, testing::Each(0xFF));
    for (UmdRequest* request : requests) {
        int32_t bytesRead = -1;
        EXPECT_TRUE(UmdPollRead(request, &bytesRead));
        EXPECT_EQ(bytesRead, 0);
    }
}

/// Queues the next byte after each one, as the world streamer chains its chunks.
void ReadNextByte(UmdRequest* request) {
    // Copied first, because after the poll the request no longer belongs to this callback.
    UmdHandle* handle = request->handle;
    auto* next = static_cast<uint8_t*>(request->buffer) + 1;
    int32_t bytesRead = 0;
    if (UmdPollRead(request, &bytesRead) && bytesRead == 1) {
        UmdReadAsync(handle, next, 1, 0, ReadNextByte);
    }
}

TEST_F(UmdStreamThreadTest, ChainOfCallbacksCanBeAwaitedOrClosedMidway) {
    UmdReadAsync(handle, buffer.data(), 1, 0, ReadNextByte);
    UmdWaitUntilIdle();
    EXPECT_EQ(buffer, contents);

    for (int round = 0; round < 200; ++round) {
        UmdHandle* closed = UmdOpen("level.bin");
        UmdReadAsync(closed, buffer.data(), 1, 0, ReadNextByte);
        // The growing delay, 0 to 199 microseconds, lets the close fall at different points of the
        // chain.
        std::this_thread::sleep_for(std::chrono::microseconds(round));
        UmdClose(closed);
    }
}

TEST_F(UmdStreamThreadTest, SeveralThreadsWaitForTheirOwnReads) {
    // A jthread joins on destruction, so the readers are done before TearDown destroys the stream.
    std::vector<std::jthread> readers;
    for (int n = 0; n < 3; ++n) {
        readers.emplace_back([this] {
            UmdHandle* own = UmdOpen("level.bin");
            std::vector<uint8_t> bytes(contents.size());
            for (uint8_t& byte : bytes) {
                UmdRead(own, &byte, 1);
            }
            UmdClose(own);
            EXPECT_EQ(bytes, contents);
        });
    }
}

/// Delivers a single byte for each of its first reads.
class FlakyFile final : public IFile {
public:
    explicit FlakyFile(int failures) : failures(failures) {}

    int64_t Read(void* buffer, int64_t count) override {
        const int64_t delivered = failures-- > 0 ? 1 : count;
        for (int64_t i = 0; i < delivered; ++i) {
            static_cast<uint8_t*>(buffer)[i] = position++;
        }
        return delivered;
    }
    bool Seek(uint64_t offset) override {
        position = static_cast<uint8_t>(offset);
        return true;
    }
    int64_t Write(const void*, int64_t) override { return -1; }
    int64_t Tell() override { return position; }
    int64_t GetSize() override { return 256; }
    FileIntegrity GetIntegrityStatus() override { return FileIntegrity::Unverifiable; }

private:
    int failures = 0;
    uint8_t position = 0;
};

// Each of the nine short reads moves the file on by one byte, so without a new seek the tenth
// would begin at 29 instead of 20. Ten short reads use up the attempts and give 0, not the single
// byte delivered.
TEST(UmdStream, EachOfTenAttemptsStartsAtTheRequestedPosition) {
    std::array<uint8_t, 2> bytes = {};
    FlakyFile recovers(9);
    EXPECT_EQ(cUmdStream::ReadWithRetries(recovers, 20, bytes.data(), 2), 2);
    EXPECT_THAT(bytes, testing::ElementsAre(20, 21));
    FlakyFile broken(10);
    EXPECT_EQ(cUmdStream::ReadWithRetries(broken, 20, bytes.data(), 2), 0);
}

} // namespace
