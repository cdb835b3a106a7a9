/*
 * Checks which GL calls get past the call layer by reading the command buffer instead of a
 * picture. The fixture turns recording on, a test makes DisplayGL calls, and Sent walks the
 * records added since it last ran and returns their opcodes. Vertex attribute calls ending in
 * Tracked normally wait in a shadow copy until a draw needs them.
 */
#include "display/Display.h"
#include "display/gl/DisplayGL.h"
#include "display/pgl/BufferObject.h"
#include "display/pgl/CommandBuffer.h"
#include "support/GlLayerTest.h"

#include <gmock/gmock.h>

#include <cstring>

namespace {

using enum pglOpcode;
using testing::ElementsAre;
using testing::IsEmpty;

/// Shows what the call layer lets through by recording it; nothing is played back.
class CallLayer : public test::GlLayerTest {
protected:
    CallLayer() { commands.StartRecording(); }

    /// The opcodes recorded since the last call.
    std::vector<pglOpcode> Sent() {
        const std::span<const uint8_t> bytes = commands.GetPendingCommands();
        std::vector<pglOpcode> opcodes;
        while (seen < bytes.size()) {
            pglCommand command;
            // Records lie back to back without alignment, so the header is copied out rather than
            // read in place.
            std::memcpy(&command, &bytes[seen], sizeof command);
            opcodes.push_back(command.opcode);
            seen += sizeof command + command.length;
        }
        return opcodes;
    }

    static void Draw() { DisplayGL_DrawElements(GL_TRIANGLES, 0, GL_UNSIGNED_SHORT, nullptr); }

    pglCommandBuffer& commands = pglCommandBuffer::Get();
    size_t seen = 0;
};

TEST_F(CallLayer, ExtensionsMatchAsWholeWordsOnly) {
    EXPECT_TRUE(DisplayGL_HasExtension("GL_OES_vertex_array_object"));
    // A plain substring search would accept the first two, the front and the back of a real name.
    for (const char* name : {"GL_OES_vertex_array", "OES_vertex_array_object", "", " "}) {
        EXPECT_FALSE(DisplayGL_HasExtension(name)) << name;
    }
    EXPECT_TRUE(DisplayGL_HasExtensionBit(GLExtension::VertexArrayObject));
    EXPECT_FALSE(DisplayGL_HasExtensionBit(GLExtension::OcclusionQuery));
}

TEST_F(CallLayer, StateThatGlHoldsIsNotSentAgain) {
    DisplayGL_EnableCullFace(GL_BACK);
    DisplayGL_EnableCullFace(GL_BACK);
    DisplayGL_EnableCullFace(GL_FRONT);
    EXPECT_THAT(Sent(), ElementsAre(Enable, CullFace, CullFace));

    DisplayGL_BindTexture(1, GL_TEXTURE_2D, 7);
    DisplayGL_BindTexture(1, GL_TEXTURE_2D, 7);
    // Bindings are remembered per texture unit, so texture 7 on unit 1 says nothing about unit 0.
    DisplayGL_BindTexture(0, GL_TEXTURE_2D, 7);
    DisplayGL_UseProgram(0);
    DisplayGL_UseProgram(0);
    EXPECT_THAT(Sent(), ElementsAre(ActiveTexture, BindTexture, ActiveTexture, BindTexture, UseProgram));
}

TEST_F(CallLayer, CommandsArePackedWithoutPadding) {
    DisplayGL_ColorMask(1, 0, 1, 0);
    const std::span<const uint8_t> bytes = commands.GetPendingCommands();
    EXPECT_THAT(std::vector(bytes.begin(), bytes.end()), ElementsAre(16, 0, 4, 0, 1, 0, 1, 0));

    const float matrices[32] = {};
    DisplayGL_UniformMatrix4fv(-1, 2, GL_FALSE, matrices);
    // After the first command's 8 bytes come a 4-byte header and 137 bytes of data: 4 for the
    // location, 4 for the count, 1 for the transpose flag and 32 x 4 for the floats.
    EXPECT_EQ(commands.GetPendingCommands().size(), 8u + 4u + 137u);
}

TEST_F(CallLayer, TheShadowSendsOnlyWhatADrawNeeds) {
    Display::gVertexArrayObjectsAllowed = false;
    pglBufferObject first;
    pglBufferObject second;
    const auto setUp = [](pglBufferObject& buffer) {
        DisplayGL_BindArrayBufferTracked(&buffer);
        DisplayGL_DisableVertexAttribArrayTracked(0);
        DisplayGL_EnableVertexAttribArrayTracked(0);
        DisplayGL_VertexAttribPointerTracked(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    };

    setUp(second);
    setUp(first);
    EXPECT_THAT(Sent(), IsEmpty());
    Draw();
    // Only the final state goes out: second is never bound, and the disable that the enable
    // overrode is dropped.
    EXPECT_THAT(Sent(), ElementsAre(BindArrayBuffer, EnableVertexAttribArray, VertexAttribPointer, DrawElements));
    setUp(first);
    Draw();
    EXPECT_THAT(Sent(), ElementsAre(DrawElements));

    setUp(second);
    // The upload goes to the bound array buffer, so the bind cannot wait for the draw. The pointer
    // follows later because GL ties it to the buffer bound when it is set.
    DisplayGL_BufferSubData(GL_ARRAY_BUFFER, 0, 4, "abc");
    Draw();
    EXPECT_THAT(Sent(), ElementsAre(BindArrayBuffer, BufferSubData, VertexAttribPointer, DrawElements));

    DisplayGL_EnableVertexAttribArrayTracked(8);
    DisplayGL_VertexAttribPointerTracked(6, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    EXPECT_THAT(Sent(), ElementsAre(EnableVertexAttribArray, VertexAttribPointer)) << "locations without a slot";

    // With vertex array objects allowed, the draw bypasses the shadow. Afterwards the attributes
    // are sent afresh, but the buffer binding is not.
    Display::gVertexArrayObjectsAllowed = true;
    Draw();
    Display::gVertexArrayObjectsAllowed = false;
    Draw();
    EXPECT_THAT(Sent(), ElementsAre(DrawElements, EnableVertexAttribArray, VertexAttribPointer, DrawElements));
}

} // namespace
