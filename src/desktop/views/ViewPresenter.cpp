/*
 * Lays the views' picture over the window as one textured rectangle. Drawing first lets the view
 * window repaint itself, then switches to the presenter's own GL context, builds the shader,
 * buffer and texture on first use, uploads the pixels if the views' change count has moved, and
 * blends. The GL names belong to that context, so they are made and deleted only while it is
 * current, and a scope object hands the caller's context back on leaving.
 */
#include "desktop/views/ViewPresenter.h"

#include "desktop/views/ViewWindow.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstdio>

namespace Desktop {
namespace {

constexpr GLuint kCornerAttribute = 0;
// Clip-space corners in triangle strip order: bottom left, bottom right, top left, top right.
constexpr GLfloat kCorners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};

// The vertical axis is flipped because the first uploaded row is the picture's top: corner (-1, 1)
// gets uv (0, 0), and corner (1, -1) gets (1, 1).
constexpr const char* kVertexSource = R"(
    attribute vec2 corner;
    varying vec2 uv;
    void main() {
        uv = vec2(corner.x * 0.5 + 0.5, 0.5 - corner.y * 0.5);
        gl_Position = vec4(corner, 0.0, 1.0);
    })";

// The picture's bytes are B, G, R, A in memory; the texture takes them as R, G, B, A.
constexpr const char* kFragmentSource = R"(
    precision mediump float;
    uniform sampler2D picture;
    varying vec2 uv;
    void main() {
        gl_FragColor = texture2D(picture, uv).bgra;
    })";

// A shader that fails to compile is logged and still returned; linking the program with it then
// fails, which is where `Prepare` notices.
GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "ViewPresenter: shader does not compile: %s\n", log);
    }
    return shader;
}

/// Makes one context current and gives the previous one back at the end.
class ContextScope {
public:
    // The initialisers read the current window and context before the body replaces them.
    ContextScope(SDL_Window* window, void* context)
        : previousWindow(SDL_GL_GetCurrentWindow()), previousContext(SDL_GL_GetCurrentContext()) {
        SDL_GL_MakeCurrent(window, context);
    }
    ~ContextScope() { SDL_GL_MakeCurrent(previousWindow, previousContext); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    SDL_Window* previousWindow = nullptr;
    SDL_GLContext previousContext = nullptr;
};

} // namespace

ViewPresenter::ViewPresenter(SDL_Window* target) : window(target) {
    if (window == nullptr) {
        return;
    }
    // Creating a context also makes it current, so the caller's pair is read beforehand and put
    // back whether or not creation succeeds.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
    context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        std::fprintf(stderr, "ViewPresenter: no GL context for the views: %s\n", SDL_GetError());
    }
    SDL_GL_MakeCurrent(previousWindow, previousContext);
}

ViewPresenter::ViewPresenter() : ViewPresenter(SDL_GL_GetCurrentWindow()) {}

ViewPresenter::~ViewPresenter() {
    if (context == nullptr) {
        return;
    }
    {
        // The inner block ends the scope before the context is deleted, so the previous context is
        // current again by then. Names still 0, when nothing was ever drawn, are ignored by the
        // delete calls.
        ContextScope scope(window, context);
        glDeleteTextures(1, &texture);
        glDeleteBuffers(1, &buffer);
        glDeleteProgram(program);
    }
    SDL_GL_DeleteContext(context);
}

bool ViewPresenter::Prepare() {
    if (program != 0) {
        return true;
    }
    program = glCreateProgram();
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexSource);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentSource);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // An attribute's location takes effect at linking, so it must be bound before that.
    glBindAttribLocation(program, kCornerAttribute, "corner");
    glLinkProgram(program);
    // The program keeps attached shaders alive; they are freed together with it.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        std::fprintf(stderr, "ViewPresenter: the views' shader does not link\n");
        return false;
    }
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof kCorners, kCorners, GL_STATIC_DRAW);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The picture has the window's pixel size, so nearest sampling copies pixels unblurred. OpenGL
    // ES 2 also needs a filter without mipmaps and clamped edges for sizes that are not powers of
    // two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void ViewPresenter::Upload(const ViewWindow& views) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Cairo's rows are padded to a multiple of four bytes, which four-byte pixels already are.
    if (textureWidth != views.Width() || textureHeight != views.Height()) {
        // The first upload always comes here, as the stored size starts at 0 and a view window is
        // at least 1 by 1.
        textureWidth = views.Width();
        textureHeight = views.Height();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, textureWidth, textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     views.Pixels());
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, textureWidth, textureHeight, GL_RGBA, GL_UNSIGNED_BYTE, views.Pixels());
    }
}

void ViewPresenter::Draw(ViewWindow& views, bool overBlack) {
    if (context == nullptr) {
        return;
    }
    // Painting comes before the count is compared, since it also moves running animations and
    // leaves the pixels that `Upload` reads.
    views.Paint();
    ContextScope scope(window, context);
    if (!Prepare()) {
        return;
    }
    if (uploadedChanges != NativeView::Changes()) {
        Upload(views);
        uploadedChanges = NativeView::Changes();
    }
    int width = 0;
    int height = 0;
    // The drawable size is in pixels, which on high-density displays differs from the window size
    // in points.
    SDL_GL_GetDrawableSize(window, &width, &height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "picture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(kCornerAttribute);
    glVertexAttribPointer(kCornerAttribute, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // The picture is premultiplied.
    glEnable(GL_BLEND);
    // Colour already carries its alpha, so it is added unscaled: a red of 0.5 at alpha 0.5 over a
    // red of 0.4 gives 0.5 + 0.4 * 0.5 = 0.7. Scaling by source alpha would darken translucent
    // edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Clearing obeys the scissor and the colour mask, so it must follow the calls above that open
    // both.
    if (overBlack) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The window's buffers are not swapped here; that is left to the caller.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

} // namespace Desktop
