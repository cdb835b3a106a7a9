/*
 * Plays small movies, written on the spot, through MoviePlayer and checks its picture, its sound
 * and its handling of broken files. Advance moves the movie's clock and returns false once it has
 * ended, and Draw paints the current picture into a view of the given size. The GL context is
 * created before the player in each test, so it is destroyed after it and is still there when the
 * player goes.
 */
#include "desktop/movie/MoviePlayer.h"

#include "base/RgbaColour.h"
#include "sample/writers/Image.h"
#include "sample/writers/MovieWriter.h"
#include "support/DisplayFixture.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <cstdlib>

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

using Desktop::MoviePlayer;
using test::ColourIs;

/// One second, twice as wide as high: red over green, and after half of it blue over green.
sample::Bytes WriteTwoColourMovie(bool withSound) {
    // Ten frames at ten per second. The frame at 0.5 seconds is the first blue one, as the
    // comparison below is strict.
    sample::Movie movie{.width = 64, .height = 32, .framesPerSecond = 10, .frameCount = 10};
    movie.paint = [](float seconds) {
        sample::Image picture(64, 32, {0, 255, 0});
        picture.FillRect(0, 0, 64, 16, seconds < 0.5f ? RgbaColour(255, 0, 0) : RgbaColour(0, 0, 255));
        return sample::MovieFrame{picture};
    };
    if (withSound) {
        // A sine of 2000 radians per second, about 318 Hz, at half of full volume.
        movie.sound = [](float seconds) { return 0.5f * std::sin(2000.0f * seconds); };
    }
    return sample::WriteMovie(movie);
}

TEST(MoviePlayer, ShowsEachPictureAtItsTimeUprightAndInShape) {
    const test::GlContext context(64, 64);
    const test::TempDir folder;
    const auto player = MoviePlayer::Open(folder.Write("a.m4v", WriteTwoColourMovie(false)));
    ASSERT_NE(player, nullptr);
    glClear(GL_COLOR_BUFFER_BIT);
    // Culling is on before drawing, so the picture must appear regardless of its winding, and the
    // check at the end requires Draw to leave the state as it was.
    glEnable(GL_CULL_FACE);
    const auto topAfter = [&](double seconds) {
        EXPECT_TRUE(player->Advance(seconds));
        player->Draw(64, 64);
        // A 2:1 picture in a 64 by 64 view covers rows 16 to 47. Row 22 lies in its upper half,
        // row 42 in its lower half and row 8 in the black bar above.
        return context.PixelAt(32, 22);
    };

    // The first call starts the clock, and its 7 seconds do not count; otherwise this movie of one
    // second would already be over.
    EXPECT_TRUE(ColourIs(topAfter(7.0), 255, 0, 0, 12));
    EXPECT_TRUE(ColourIs(context.PixelAt(32, 42), 0, 255, 0, 12));
    EXPECT_TRUE(ColourIs(context.PixelAt(32, 8), 0, 0, 0));
    EXPECT_TRUE(ColourIs(topAfter(0.45), 255, 0, 0, 12));
    // The clock goes from 0.45 to 0.55 and crosses the change of colour. The next two steps lead
    // to 0.95, still inside the movie, and 1.05, past its end.
    EXPECT_TRUE(ColourIs(topAfter(0.1), 0, 0, 255, 12));
    EXPECT_TRUE(player->Advance(0.4));
    EXPECT_FALSE(player->Advance(0.1));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(MoviePlayer, ItsSoundReachesTheDevice) {
    const test::GlContext context;
    const test::TempDir folder;
    // OpenAL Soft takes its settings from the environment, so both variables are set before the
    // player opens the device. With 16-bit samples and no dithering, silence is written as zero
    // bytes, so a non-zero byte after the header is sound.
    setenv(
        "ALSOFT_CONF",
        folder
            .WriteText("al.conf", "[general]\nsample-type=int16\ndither=false\n[wave]\nfile=" + folder.Path("out.wav"))
            .c_str(),
        1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    const auto player = MoviePlayer::Open(folder.Write("a.m4v", WriteTwoColourMovie(true)));
    ASSERT_TRUE(player->Advance(0.0));

    const auto isHeard = [&] {
        constexpr size_t kHeaderSize = 128;
        const std::vector<uint8_t> wave = folder.Read("out.wav");
        return wave.size() > kHeaderSize &&
               std::any_of(wave.begin() + kHeaderSize, wave.end(), [](uint8_t byte) { return byte != 0; });
    };
    // The device writes its file in its own time, so the file is read again every 10 ms, for at
    // least 10 seconds before giving up.
    for (int wait = 0; wait < 1000 && !isHeard(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(isHeard());
}

TEST(MoviePlayer, AMissingOrDamagedFileEndsAtOnceOrInTime) {
    const test::GlContext context;
    const test::TempDir folder;
    const LogCapture log;
    EXPECT_EQ(MoviePlayer::Open(folder.Path("none.m4v")), nullptr);
    EXPECT_EQ(MoviePlayer::Open(folder.WriteText("text.m4v", "not a movie")), nullptr);
    // One line for each of the two files that could not be opened.
    EXPECT_EQ(log.lines.size(), 2);

    const sample::Bytes whole = WriteTwoColourMovie(false);
    for (size_t length = 0; length < whole.size(); length += 37) {
        const auto player = MoviePlayer::Open(folder.Write("cut.m4v", std::span(whole).first(length)));
        // A cut file may fail to open, fail at once or play for a while. What it may not do is
        // still run after 2 seconds, twice the length of the whole movie.
        EXPECT_FALSE(player != nullptr && player->Advance(0.0) && player->Advance(2.0)) << length;
    }
}

} // namespace
