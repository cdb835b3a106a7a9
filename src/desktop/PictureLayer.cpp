/*
 * Shows one picture, uploaded from memory or copied from the framebuffer, as a textured rectangle
 * over whatever has been drawn. Both sources fill the same texture and record its size and row
 * order, which Draw turns into a scale for the vertex shader. Around its GL calls stand scope
 * objects that read the caller's state when built and put it back when destroyed, so each must be
 * created before the state it guards is changed. The texture and the shader program are made on
 * first use, and a zero name means not made yet.
 */
#include "desktop/PictureLayer.h"

#include "desktop/Screenshot.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>

namespace Desktop {
namespace {

constexpr GLuint kCornerAttribute = 0;
// Order matters for the triangle strip: bottom left, bottom right, top left, top right. With no
// buffer bound, GL keeps just this address and reads it at the draw call, so the array must
// outlive the scope that sets it.
constexpr GLfloat kCorners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
constexpr std::array<GLenum, 5> kSwitches = {GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_STENCIL_TEST};
/// The fewest that OpenGL ES has.
constexpr GLuint kAttributeCount = 8;

// Texture coordinates come from the unscaled corner, -1 giving 0 and 1 giving 1, so scaling moves
// the rectangle's edges but still maps the whole picture onto it.
constexpr const char* kVertexSource = R"(
    attribute vec2 corner;
    uniform vec2 scale;
    varying vec2 uv;
    void main() {
        uv = corner * 0.5 + 0.5;
        gl_Position = vec4(corner * scale, 0.0, 1.0);
    })";

constexpr const char* kFragmentSource = R"(
    precision highp float;
    uniform sampler2D picture;
    varying vec2 uv;
    void main() {
        gl_FragColor = vec4(texture2D(picture, uv).rgb, 1.0);
    })";

GLuint GetName(GLenum binding) {
    GLint name = 0;
    glGetIntegerv(binding, &name);
    return static_cast<GLuint>(name);
}

GLint GetAttributeValue(GLuint attribute, GLenum property) {
    GLint value = 0;
    glGetVertexAttribiv(attribute, property, &value);
    return value;
}

/// Selects the first texture unit, and gives it its texture back afterwards.
class TextureUnitScope {
public:
    // The binding belongs to the active unit, so it can be read only after the switch to the first
    // one.
    TextureUnitScope() : unit(GetName(GL_ACTIVE_TEXTURE)) {
        glActiveTexture(GL_TEXTURE0);
        texture = GetName(GL_TEXTURE_BINDING_2D);
    }

    // The texture goes back while the first unit is still active; the other order would bind it to
    // the caller's unit.
    ~TextureUnitScope() {
        glBindTexture(GL_TEXTURE_2D, texture);
        glActiveTexture(unit);
    }

private:
    GLenum unit = GL_TEXTURE0;
    GLuint texture = 0;
};

/// Turns off every test and blend and lets all colours through, for its life.
class PlainOutputScope {
public:
    PlainOutputScope() {
        for (size_t i = 0; i < kSwitches.size(); ++i) {
            wasOn[i] = glIsEnabled(kSwitches[i]) == GL_TRUE;
            glDisable(kSwitches[i]);
        }
        glGetBooleanv(GL_COLOR_WRITEMASK, colourMask.data());
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }

    ~PlainOutputScope() {
        for (size_t i = 0; i < kSwitches.size(); ++i) {
            (wasOn[i] ? glEnable : glDisable)(kSwitches[i]);
        }
        glColorMask(colourMask[0], colourMask[1], colourMask[2], colourMask[3]);
        glUseProgram(program);
    }

private:
    std::array<bool, kSwitches.size()> wasOn{};
    std::array<GLboolean, 4> colourMask{};
    // The constructor leaves the program alone. It is saved here because Draw switches programs
    // during the scope's life.
    GLuint program = GetName(GL_CURRENT_PROGRAM);
};

/// Makes the corners the only vertex array, for its life.
class CornerArrayScope {
public:
    CornerArrayScope() {
        glGetVertexAttribPointerv(kCornerAttribute, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        // An array left enabled by the caller would still be fetched by the draw call, through a
        // pointer that may not cover four vertices.
        for (GLuint i = 0; i < kAttributeCount; ++i) {
            wasEnabled[i] = GetAttributeValue(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED) != 0;
            glDisableVertexAttribArray(i);
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glVertexAttribPointer(kCornerAttribute, 2, GL_FLOAT, GL_FALSE, 0, kCorners);
        glEnableVertexAttribArray(kCornerAttribute);
    }

    ~CornerArrayScope() {
        // glVertexAttribPointer ties the attribute to the buffer bound at that moment, so the
        // attribute's own buffer is bound first and the caller's general binding comes last.
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(source));
        glVertexAttribPointer(kCornerAttribute, size, static_cast<GLenum>(type), normalised != 0, stride, pointer);
        glBindBuffer(GL_ARRAY_BUFFER, boundBuffer);
        for (GLuint i = 0; i < kAttributeCount; ++i) {
            (wasEnabled[i] ? glEnableVertexAttribArray : glDisableVertexAttribArray)(i);
        }
    }

private:
    std::array<bool, kAttributeCount> wasEnabled{};
    // These initialisers run before the constructor's body, and so still see the caller's values.
    GLuint boundBuffer = GetName(GL_ARRAY_BUFFER_BINDING);
    GLint source = GetAttributeValue(kCornerAttribute, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING);
    GLint size = GetAttributeValue(kCornerAttribute, GL_VERTEX_ATTRIB_ARRAY_SIZE);
    GLint type = GetAttributeValue(kCornerAttribute, GL_VERTEX_ATTRIB_ARRAY_TYPE);
    GLint normalised = GetAttributeValue(kCornerAttribute, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED);
    GLint stride = GetAttributeValue(kCornerAttribute, GL_VERTEX_ATTRIB_ARRAY_STRIDE);
    void* pointer = nullptr;
};

void AttachShader(GLuint program, GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    // Only marks the shader: GL keeps it while it is attached and frees it with the program.
    glDeleteShader(shader);
}

GLuint BuildProgram() {
    const GLuint program = glCreateProgram();
    AttachShader(program, GL_VERTEX_SHADER, kVertexSource);
    AttachShader(program, GL_FRAGMENT_SHADER, kFragmentSource);
    // Takes effect at the next link, so it must come before glLinkProgram.
    glBindAttribLocation(program, kCornerAttribute, "corner");
    glLinkProgram(program);
    return program;
}

} // namespace

PictureLayer::~PictureLayer() {
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
}

void PictureLayer::BindTexture() {
    if (texture == 0) {
        glGenTextures(1, &texture);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default filter expects mipmaps; with level 0 alone the texture would be incomplete and
    // sample as black. Clamping is what OpenGL ES 2 asks of sizes that are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void PictureLayer::SetPicture(const Picture& picture) {
    width = picture.width;
    height = picture.height;
    topRowFirst = true;
    const TextureUnitScope unit;
    BindTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
}

void PictureLayer::CopyFramebuffer(int cornerWidth, int cornerHeight) {
    width = cornerWidth;
    height = cornerHeight;
    topRowFirst = false;
    const TextureUnitScope unit;
    BindTexture();
    // RGB can be copied from a framebuffer with or without alpha, whereas RGBA would fail on one
    // that has none.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, width, height, 0);
}

void PictureLayer::Draw(int windowWidth, int windowHeight, PictureFit fit) {
    if (texture == 0) {
        return;
    }
    if (program == 0) {
        program = BuildProgram();
    }
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    if (fit != PictureFit::Stretch) {
        // For a 400x300 picture in an 800x300 window the zooms are 2 and 1. Contain takes 1 and
        // scales by 0.5 and 1, leaving the frame visible at both sides; Cover takes 2 and scales
        // by 1 and 2, pushing the top and bottom quarters out of view.
        const float zoomX = static_cast<float>(windowWidth) / static_cast<float>(width);
        const float zoomY = static_cast<float>(windowHeight) / static_cast<float>(height);
        const float zoom = fit == PictureFit::Cover ? std::max(zoomX, zoomY) : std::min(zoomX, zoomY);
        scaleX = zoom / zoomX;
        scaleY = zoom / zoomY;
    }

    const TextureUnitScope unit;
    const PlainOutputScope output;
    const CornerArrayScope corners;
    BindTexture();
    glUseProgram(program);
    // GL puts the first uploaded row at coordinate 0, the bottom. A negative scale turns a picture
    // stored from the top upright; a framebuffer copy already starts at the bottom.
    glUniform2f(glGetUniformLocation(program, "scale"), scaleX, topRowFirst ? -scaleY : scaleY);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

} // namespace Desktop
