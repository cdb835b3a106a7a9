/*
 * Draws a small tree of views over a frame that the game's context has cleared to black, then
 * reads the framebuffer back. The presenter works in a context of its own, so the test checks both
 * the blended colours and that the game's context and state are as before.
 */
#include "desktop/views/ViewPresenter.h"

#include "desktop/Screenshot.h"
#include "desktop/Window.h"
#include "desktop/views/ViewWindow.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>

namespace Desktop {
namespace {

TEST(ViewPresenterTest, BlendsThePictureOverTheFrameInItsOwnContext) {
    const auto window = Window::Create({.width = 40, .height = 40, .headless = true});
    ASSERT_TRUE(window);
    const SDL_GLContext gameContext = SDL_GL_GetCurrentContext();
    // The game's state, which the views must leave alone.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Off by default in a new context, so finding it still on afterwards shows that the game's own
    // state survived.
    glEnable(GL_DEPTH_TEST);

    ViewWindow views(40, 40);
    auto red = std::make_shared<NativeView>();
    red->SetFrame({0, 0, 20, 20});
    red->SetBackgroundColour({1, 0, 0, 1});
    views.Root()->AddSubview(red);
    auto faintBlue = std::make_shared<NativeView>();
    faintBlue->SetFrame({20, 0, 20, 20});
    faintBlue->SetBackgroundColour({0, 0, 1, 0.5});
    views.Root()->AddSubview(faintBlue);

    ViewPresenter presenter(window->GetHandle());
    ASSERT_TRUE(presenter.IsReady());
    presenter.Draw(views);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), gameContext);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);

    const Picture frame = CaptureFramebuffer(40, 40);
    // Top left of the window is row 0 of the capture.
    EXPECT_EQ(frame.At(5, 5), (Pixel{255, 0, 0, 255})) << "red stays red: the channels are swapped back";
    const Pixel blended = frame.At(25, 5);
    EXPECT_EQ(blended[0], 0);
    // Half of 255 is 127.5, and the tolerance of 1 allows rounding either way.
    EXPECT_NEAR(blended[2], 128, 1) << "premultiplied half blue over black";
    EXPECT_EQ(frame.At(5, 30), (Pixel{0, 0, 0, 255})) << "clear parts of the views leave the frame";
}

} // namespace
} // namespace Desktop
