/*
 * Builds shader programs, finds which attributes, samplers and constants each one uses, and feeds
 * them before a draw. Build must succeed before the lookups run, because they ask the linked
 * program for locations. MakeCurrent puts the program in use and raises the dirty flag;
 * UploadConstants then sends those constants whose version differs from the one this shader sent
 * last. The free functions at the end skip the tables and write straight to GL. The current shader
 * is held by the RenderStateManager, not here.
 */
#include "display/Shader.h"

#include "base/Convert.h"
#include "display/Display.h"
#include "display/ShaderCatalogue.h"
#include "display/gl/DisplayGL.h"
#include "display/gl/RenderStateManager.h"
#include "display/gl/ShaderManager.h"

#include <algorithm>
#include <atomic>

namespace Display {
namespace {

// Lets one shader source serve here by mapping its upper-case words to GLSL ES keywords.
constexpr const char* kVertexHeader = "#define _OPENGLES\n"
                                      "#define HIGHP highp\n"
                                      "#define MEDIUMP mediump\n"
                                      "#define LOWP lowp\n"
                                      "#define ATTRIBUTE attribute\n"
                                      "#define VARYING varying\n"
                                      "#define UNIFORM uniform\n";

// GLSL ES gives fragment shaders no default precision for floats, hence the precision line.
constexpr const char* kFragmentHeader = "#define _OPENGLES\n"
                                        "precision highp float;\n"
                                        "#define HIGHP  highp\n"
                                        "#define MEDIUMP mediump\n"
                                        "#define LOWP lowp\n"
                                        "#define VARYING varying\n"
                                        "#define UNIFORM uniform\n"
                                        "#define TEX2D texture2D\n"
                                        "#define TEXCUBE textureCube\n";

struct AttributeName {
    EVertexAttribute kind = EVertexAttribute::Position;
    std::string_view name;
};

/// Where a kind has two names, the first that the program uses counts.
constexpr AttributeName kAttributeNames[] = {
    {EVertexAttribute::Position, "in_position"},   {EVertexAttribute::Colour0, "in_colour0"},
    {EVertexAttribute::Colour0, "in_colour"},      {EVertexAttribute::TexCoord0, "in_texcoord0"},
    {EVertexAttribute::TexCoord0, "in_texcoord"},  {EVertexAttribute::TexCoord1, "in_texcoord1"},
    {EVertexAttribute::TexCoord2, "in_texcoord2"}, {EVertexAttribute::TexCoord3, "in_texcoord3"},
    {EVertexAttribute::Normal0, "in_normal0"},     {EVertexAttribute::Normal0, "in_normal"},
    {EVertexAttribute::Normal1, "in_normal1"},
};

// Atomic, so shaders constructed on different threads get different ids. Being constinit, it
// already holds 1 when static shaders in other files are constructed.
constinit std::atomic<int32_t> nextShaderId = 1;
// Shared by all shaders; -1 means that no attribute array has been enabled yet. It only rises.
int32_t highestEnabledAttribute = -1;

// Gives -1 when the shader has no program, which the callers take as nothing to set.
int32_t FindUniform(const Shader& shader, EConstantTable table, uint32_t index) {
    return shader.program ? shader.program->GetUniformLocation(GetSceneConstantHash(table, index)) : -1;
}

} // namespace

ShaderBase::ShaderBase() : id(nextShaderId++) {}

Shader::~Shader() {
    // Keeps the manager from holding a pointer to a shader that is gone.
    RenderStateManager::Get().ForgetShader(this);
}

// An empty name means never built. Build sets the name even when it fails, so a later call does
// not try a failed shader again. The rebuild passes copies of the names, because Build takes views
// and overwrites the very members they would point into.
void Shader::BuildOnce(std::string_view shaderName, std::string_view vertexSource, std::string_view fragmentSource,
                       std::string_view defines) {
    if (name.empty()) {
        AddDefines(defines);
        Build(shaderName, vertexSource, fragmentSource);
    } else if (program != nullptr && !HasProgram()) {
        // Its program went with a display that was shut down; a failed build stays failed.
        const std::string shader = name;
        const std::string vertex = vertexSourceName;
        const std::string fragment = fragmentSourceName;
        Build(shader, vertex, fragment, kShaderRebuild);
    }
}

// Affects only a later Build, which appends its header behind these defines and passes both to the
// compiler.
void Shader::AddDefines(std::string_view defines) {
    vertexPreamble += defines;
    fragmentPreamble += defines;
}

bool Shader::Build(std::string_view shaderName, std::string_view vertexSource, std::string_view fragmentSource,
                   uint32_t flags) {
    name = shaderName;
    vertexSourceName = vertexSource;
    fragmentSourceName = fragmentSource;
    nameHash = HashName(name);
    layout = BuildVertexLayout(ShaderCatalogue::Find(vertexSourceName));

    vertexPreamble += kVertexHeader;
    fragmentPreamble += kFragmentHeader;
    program = ShaderManager::Get().GetProgram(name, {vertexSourceName, vertexPreamble},
                                              {fragmentSourceName, fragmentPreamble}, flags);
    // The names and the layout are set by now, but locations and constant lists are not touched
    // after a failure.
    if (!program) {
        return false;
    }

    FindAttributes();
    FindSamplers();
    vertexConstants = FindConstants(EConstantTable::Vertex);
    fragmentConstants = FindConstants(EConstantTable::Fragment);
    ++constantUploads;
    return true;
}

void Shader::FindAttributes() {
    for (VertexAttribute& attribute : layout) {
        attribute.location = -1;
        for (const AttributeName& candidate : kAttributeNames) {
            // Once a location is found, the remaining names are skipped. Colour0 tries in_colour0
            // first and in_colour only if that gave -1. An attribute that the program does not use
            // keeps -1.
            if (candidate.kind == attribute.kind && attribute.location < 0) {
                attribute.location = program->GetAttribLocation(candidate.name);
            }
        }
    }
}

void Shader::FindSamplers() {
    // glUniform1i writes to the program in use, so this one has to be in use first. Sampler
    // tex_sampler0 then reads unit 0, tex_sampler1 unit 1, and so on.
    DisplayGL_UseProgram(program->glProgram);
    for (int32_t stage = 0; stage < kNumTextureStages; ++stage) {
        samplerLocations[stage] = program->GetUniformLocation("tex_sampler" + std::to_string(stage));
        if (samplerLocations[stage] >= 0) {
            DisplayGL_Uniform1i(samplerLocations[stage], stage);
        }
    }

    // Some shaders are built in mid-frame, and the next draw may well not change the shader.
    if (const Shader* current = GetCurrentShader(); current && current->HasProgram()) {
        DisplayGL_UseProgram(current->program->glProgram);
        gSceneConstantsDirty = true;
    }
}

// Walks every registered constant and keeps those the program has a uniform for, so an upload need
// not search by name. A constant registered after the build is not picked up.
std::vector<Shader::UsedConstant> Shader::FindConstants(EConstantTable table) const {
    std::vector<UsedConstant> used;
    for (const auto& [index, constant] : GetSceneConstants(table)) {
        if (program->GetUniformLocation(constant.nameHash) >= 0) {
            used.push_back({.constant = &constant});
        }
    }
    return used;
}

// Only hands the shader to the manager; the program is put in use by MakeCurrent.
void Shader::Bind() {
    RenderStateManager::Get().SetShader(this);
}

// The program object can outlive its GL program, whose name is then 0, so both are checked.
bool Shader::HasProgram() const {
    return program && program->glProgram != 0;
}

ESamplerMode Shader::GetSamplerMode(int32_t stage) const {
    return stage >= 0 && stage < kNumTextureStages ? samplerModes[stage] : ESamplerMode::None;
}

void Shader::MakeCurrent() {
    // A reference, so the assignment below updates the manager's own record.
    Shader*& current = RenderStateManager::Get().applied.shader;
    // Without vertex array objects the enabled arrays are global state, and those of the previous
    // shader would stay on for this one.
    if (current && !UsingVertexArrayObjects()) {
        for (const VertexAttribute& attribute : current->layout) {
            if (attribute.location >= 0) {
                DisplayGL_DisableVertexAttribArrayTracked(attribute.location);
            }
        }
    }

    // The shader becomes current even without a program; GL then keeps the program it had.
    current = this;
    if (HasProgram()) {
        DisplayGL_UseProgram(program->glProgram);
    }
    // Constants may have changed while another shader was current. The versions show which ones
    // this program still lacks.
    gSceneConstantsDirty = true;
}

void Shader::UploadConstants() {
    if (gSceneConstantsDirty && HasProgram()) {
        Upload(vertexConstants);
        Upload(fragmentConstants);
    }
    // Cleared even if there was no program to send to; the next MakeCurrent raises it again.
    gSceneConstantsDirty = false;
}

void Shader::Upload(std::vector<UsedConstant>& constants) {
    for (UsedConstant& used : constants) {
        const SceneConstant& constant = *used.constant;
        // With version 5 stored and 3 sent last, the value goes out once and 4 is never sent. A
        // count of 0 means that the record holds no valid floats, as after a reset, so there is
        // nothing to send.
        if (used.uploadedVersion != constant.version && constant.count != 0) {
            SetUniformF(*program, constant.name, constant.data.data(), constant.count, false, constant.isArray);
            used.uploadedVersion = constant.version;
            ++constantUploads;
        }
    }
}

// Version 0 differs from that of any constant whose value has changed since the last reset, so
// those are sent again. The dirty flag is not raised here, so the sending waits until something
// else raises it.
void Shader::ForgetUploadedConstants() {
    for (std::vector<UsedConstant>* constants : {&vertexConstants, &fragmentConstants}) {
        for (UsedConstant& used : *constants) {
            used.uploadedVersion = 0;
        }
    }
}

// Turns off every location enabled so far, then enables those of this layout, so no array of an
// earlier shader is left on. The offsets are bytes into the bound vertex buffer, which must
// therefore be bound before the call.
void Shader::SetAttributePointers() const {
    for (int32_t location = 0; location <= highestEnabledAttribute; ++location) {
        DisplayGL_DisableVertexAttribArrayTracked(location);
    }
    for (const VertexAttribute& attribute : layout) {
        DisplayGL_EnableVertexAttribArrayTracked(attribute.location);
        DisplayGL_VertexAttribPointerTracked(attribute.location, attribute.components, attribute.type,
                                             attribute.normalised, attribute.stride,
                                             reinterpret_cast<const void*>(static_cast<intptr_t>(attribute.offset)));
        highestEnabledAttribute = std::max(highestEnabledAttribute, attribute.location);
    }
}

// The shader last made current, not one that has merely been requested through Bind.
Shader* GetCurrentShader() {
    return RenderStateManager::Get().applied.shader;
}

// Writes to the program in use, so the shader must be current. The tables and their versions do
// not learn of the value. GL_FALSE means that the matrix is already in column order.
void SetVertexConstantMat4(const Shader& shader, EVertexConstant index, const float* matrix) {
    const int32_t location = FindUniform(shader, EConstantTable::Vertex, ToUnderlying(index));
    if (location >= 0) {
        DisplayGL_UniformMatrix4fv(location, 1, GL_FALSE, matrix);
    }
}

void SetVertexConstantVec4(const Shader& shader, EVertexConstant index, const float* vector) {
    SetVertexConstantArray(shader, index, vector, 1);
}

// Counts in vectors, unlike SetSceneConstantArray, which counts floats: two bones are 6 here and
// 24 there.
void SetVertexConstantArray(const Shader& shader, EVertexConstant index, const float* vectors, int32_t vectorCount) {
    const int32_t location = FindUniform(shader, EConstantTable::Vertex, ToUnderlying(index));
    if (location >= 0) {
        DisplayGL_Uniform4fv(location, vectorCount, vectors);
    }
}

// As with the vertex setters, a uniform that the program does not use is skipped silently.
void SetFragmentConstantVec4(const Shader& shader, EFragmentConstant index, const float* vector) {
    const int32_t location = FindUniform(shader, EConstantTable::Fragment, ToUnderlying(index));
    if (location >= 0) {
        DisplayGL_Uniform4fv(location, 1, vector);
    }
}

} // namespace Display
