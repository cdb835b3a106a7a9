/*
 * Builds GL programs from pairs of shader files, keeps them in a table by the hash of their name,
 * and sends float uniforms. A request that the table cannot answer loads both sources, compiles
 * both stages, links them and stores the result with its uniform and attribute locations, so that
 * later lookups only search a map. A failed build leaves the table as it was. Deleting the
 * programs keeps their records, so a later request builds into the same record.
 */
#include "display/gl/ShaderManager.h"

#include "base/Log.h"
#include "display/SceneConstants.h"
#include "display/Shader.h"
#include "display/gl/DisplayGL.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cassert>

namespace Display {
namespace {

using GetParameter = void(GLuint object, GLenum parameter, GLint* value);
using GetLog = void(GLuint object, GLsizei capacity, GLsizei* length, GLchar* text);
using GetActive = void(GLuint program, GLuint index, GLsizei capacity, GLsizei* length, GLint* size, GLenum* type,
                       GLchar* name);

GLint Query(GetParameter* get, GLuint object, GLenum parameter) {
    GLint value = 0;
    get(object, parameter, &value);
    return value;
}

/// The object's info log as one line.
std::string ReadInfoLog(GetParameter* get, GetLog* getLog, GLuint object) {
    // GL counts the terminating zero in this length and reports 0 when there is no log, so the
    // buffer gets at least one byte. For a log of two letters and a line break it reports 4;
    // getLog then gives 3 as the length, and the line break ends up as a space.
    std::string text(static_cast<size_t>(std::max(Query(get, object, GL_INFO_LOG_LENGTH), 1)), '\0');
    GLsizei length = 0;
    getLog(object, static_cast<GLsizei>(text.size()), &length, text.data());
    text.resize(static_cast<size_t>(length));
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::string ReadActiveName(GetActive* getActive, GLuint program, GLint index, GLenum maxLengthParameter) {
    std::string name(static_cast<size_t>(std::max(Query(DisplayGL_GetProgramiv, program, maxLengthParameter), 1)),
                     '\0');
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = GL_NONE;
    getActive(program, static_cast<GLuint>(index), static_cast<GLsizei>(name.size()), &length, &size, &type,
              name.data());
    name.resize(static_cast<size_t>(length));
    return name;
}

/// The name by which a stage's file is found and reported.
std::string SourcePath(const ShaderSource& source) {
    return std::string(source.fileName) + ".glsl";
}

/// 0, with GL's reason in `fault`, on failure.
GLuint CompileShaderStage(GLenum kind, const std::string& text, std::string& fault) {
    const GLuint stage = DisplayGL_CreateShader(kind);
    const GLchar* source = text.c_str();
    DisplayGL_ShaderSource(stage, 1, &source, nullptr);
    DisplayGL_CompileShader(stage);
    if (Query(DisplayGL_GetShaderiv, stage, GL_COMPILE_STATUS) == GL_TRUE) {
        return stage;
    }
    fault = ReadInfoLog(DisplayGL_GetShaderiv, DisplayGL_GetShaderInfoLog, stage);
    DisplayGL_DeleteShader(stage);
    return 0;
}

/// 0, with GL's reason in `fault`, on failure.
GLuint LinkProgram(GLuint vertexStage, GLuint fragmentStage, std::string& fault) {
    const GLuint program = DisplayGL_CreateProgram();
    DisplayGL_AttachShader(program, vertexStage);
    DisplayGL_AttachShader(program, fragmentStage);
    DisplayGL_LinkProgram(program);
    if (Query(DisplayGL_GetProgramiv, program, GL_LINK_STATUS) == GL_TRUE) {
        return program;
    }
    fault = ReadInfoLog(DisplayGL_GetProgramiv, DisplayGL_GetProgramInfoLog, program);
    DisplayGL_DeleteProgram(program);
    return 0;
}

} // namespace

int32_t ShaderProgram::GetUniformLocation(uint32_t nameHash) const {
    const auto found = uniforms.find(nameHash);
    return found == uniforms.end() ? -1 : found->second;
}

int32_t ShaderProgram::GetUniformLocation(std::string_view uniformName) const {
    return GetUniformLocation(HashName(uniformName));
}

int32_t ShaderProgram::GetAttribLocation(std::string_view attributeName) const {
    const auto found = attributes.find(HashName(attributeName));
    return found == attributes.end() ? -1 : found->second;
}

// Needs a linked program, as CreateProgram provides. Both maps start empty, so a rebuilt program
// keeps no location of the old one. The keys are hashes of the names as GL reports them, where an
// array's name ends in [0]. Two names with the same hash would share an entry, and the later one
// would win.
void ShaderProgram::Reflect() {
    uniforms.clear();
    const GLint uniformCount = Query(DisplayGL_GetProgramiv, glProgram, GL_ACTIVE_UNIFORMS);
    for (GLint i = 0; i < uniformCount; ++i) {
        const std::string uniform =
            ReadActiveName(DisplayGL_GetActiveUniform, glProgram, i, GL_ACTIVE_UNIFORM_MAX_LENGTH);
        uniforms[HashName(uniform)] = DisplayGL_GetUniformLocation(glProgram, uniform.c_str());
    }

    attributes.clear();
    const GLint attributeCount = Query(DisplayGL_GetProgramiv, glProgram, GL_ACTIVE_ATTRIBUTES);
    for (GLint i = 0; i < attributeCount; ++i) {
        const std::string attribute =
            ReadActiveName(DisplayGL_GetActiveAttrib, glProgram, i, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH);
        const GLint location = DisplayGL_GetAttribLocation(glProgram, attribute.c_str());
        attributes[HashName(attribute)] = location;
        DisplayGL_BindAttribLocation(glProgram, static_cast<GLuint>(location), attribute.c_str());
    }
}

ShaderManager& ShaderManager::Get() {
    static ShaderManager manager;
    return manager;
}

// An existing program is returned without a look at the sources, so a changed file or preamble
// takes effect only with kShaderRebuild. When a rebuild fails the result is null, yet the old
// program stays in the table and the next plain request returns it.
ShaderProgram* ShaderManager::GetProgram(std::string_view name, const ShaderSource& vertex,
                                         const ShaderSource& fragment, uint32_t flags) {
    const auto found = programsByName.find(HashName(name));
    if (found != programsByName.end() && found->second.glProgram != 0 && (flags & kShaderRebuild) == 0) {
        return &found->second;
    }
    // Only new names count against the limit: with 255 records a 256th name is refused, while a
    // known one can still be rebuilt.
    if (found == programsByName.end() && programsByName.size() >= kMaxPrograms) {
        LogError("Shader '%s': there are %zu programs already", std::string(name).c_str(), kMaxPrograms);
        return nullptr;
    }

    // Both files are loaded before either result is tested, so that one call can report faults in
    // both.
    const std::optional<std::string> vertexText = LoadSource(vertex);
    const std::optional<std::string> fragmentText = LoadSource(fragment);
    return vertexText && fragmentText ? CreateProgram(name, {vertex, *vertexText}, {fragment, *fragmentText}) : nullptr;
}

bool ShaderManager::IsFirstFault(const std::string& sourcePaths) {
    return faultySources.insert(sourcePaths).second;
}

std::optional<std::string> ShaderManager::LoadSource(const ShaderSource& source) {
    const std::string path = SourcePath(source);
    const FilePtr file = FileSystem_Open(path);
    const auto bytes = file ? ReadToEnd(*file) : std::nullopt;
    if (!bytes) {
        if (IsFirstFault(path)) {
            LogError("%s: the shader source cannot be read", path.c_str());
        }
        return std::nullopt;
    }
    // Nothing is put between the two, so a preamble has to end its own last line. Where there is a
    // preamble, a #version directive must come from it, since GLSL wants that first.
    return std::string(source.preamble).append(bytes->begin(), bytes->end());
}

GLuint ShaderManager::CompileStage(uint32_t kind, const StageText& stage) {
    std::string fault;
    const GLuint compiled = CompileShaderStage(kind, stage.text, fault);
    const std::string path = SourcePath(stage.source);
    // The order of the tests matters: asking IsFirstFault also marks the path, so a stage that
    // compiled would otherwise silence a later fault.
    if (compiled == 0 && IsFirstFault(path)) {
        LogError("%s: the shader does not compile: %s", path.c_str(), fault.c_str());
    }
    return compiled;
}

ShaderProgram* ShaderManager::CreateProgram(std::string_view name, const StageText& vertex, const StageText& fragment) {
    const GLuint vertexStage = CompileStage(GL_VERTEX_SHADER, vertex);
    const GLuint fragmentStage = CompileStage(GL_FRAGMENT_SHADER, fragment);
    const bool compiled = vertexStage != 0 && fragmentStage != 0;
    std::string fault;
    const GLuint glProgram = compiled ? LinkProgram(vertexStage, fragmentStage, fault) : 0;
    // GL keeps the stages for as long as the program has them attached.
    DisplayGL_DeleteShader(vertexStage);
    DisplayGL_DeleteShader(fragmentStage);
    if (glProgram == 0) {
        const std::string pair = SourcePath(vertex.source) + " and " + SourcePath(fragment.source);
        if (compiled && IsFirstFault(pair)) {
            LogError("%s: the shaders do not link: %s", pair.c_str(), fault.c_str());
        }
        return nullptr;
    }

    // A new name gets a fresh record, whose glProgram of 0 gives GL nothing to delete. A known
    // name reuses its record, so pointers handed out earlier see the new program. This relies on
    // std::map not moving its elements.
    ShaderProgram& program = programsByName[HashName(name)];
    DisplayGL_DeleteProgram(program.glProgram);
    program.glProgram = glProgram;
    program.name = std::string(name);
    program.Reflect();
    return &program;
}

// Pointers to the records stay valid, and the 0 in glProgram is what makes GetProgram build again.
// Forgetting the faults lets each be logged once more after that.
void ShaderManager::DeletePrograms() {
    faultySources.clear();
    for (auto& [hash, program] : programsByName) {
        DisplayGL_DeleteProgram(program.glProgram);
        program.glProgram = 0;
    }
}

} // namespace Display

// Chooses the GL call from the shape of the data. The matrix flag is read only for arrays; a
// single value goes by its count, so 16 floats are one matrix and 4 are one vector. An array of 32
// floats is two matrices with the flag set, or eight vectors without it. The division drops
// trailing floats that do not fill an element.
void SetUniformF(const Display::ShaderProgram& program, std::string_view name, const float* data, int32_t count,
                 bool matrix, bool array) {
    constexpr int32_t kVectorFloats = 4;
    constexpr int32_t kMatrixFloats = 16;

    const GLint location = program.GetUniformLocation(name);
    if (!data || location < 0) {
        return;
    }

    if (array ? matrix : count == kMatrixFloats) {
        DisplayGL_UniformMatrix4fv(location, count / kMatrixFloats, GL_FALSE, data);
    } else if (array || count == kVectorFloats) {
        DisplayGL_Uniform4fv(location, count / kVectorFloats, data);
    } else if (count == 3) {
        DisplayGL_Uniform3fv(location, 1, data);
    } else if (count == 2) {
        DisplayGL_Uniform2fv(location, 1, data);
    } else if (count == 1) {
        DisplayGL_Uniform1fv(location, 1, data);
    } else {
        assert(0 && "Unsupported element count");
    }
}
