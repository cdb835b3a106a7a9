#pragma once

#include "display/RenderModes.h"
#include "display/SceneConstants.h"
#include "display/VertexFormat.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Display {

class ShaderProgram;

class ShaderBase {
public:
    ShaderBase();
    ShaderBase(const ShaderBase&) = delete;
    ShaderBase& operator=(const ShaderBase&) = delete;
    virtual ~ShaderBase() = default;

    /// Requests this shader for the draws that follow.
    virtual void Apply() { Bind(); }
    virtual void Bind() = 0;

    const int32_t id; ///< From 1, in order of construction.
};

/// Flag of Shader::Build: compile anew even when a program of that name exists.
inline constexpr uint32_t kShaderRebuild = 1;

/// A vertex and a fragment source with their defines. Shaders of the same name share one GL program.
class Shader : public ShaderBase {
public:
    ~Shader() override;

    /// Builds from "<source name>.glsl". A failure is logged and leaves a shader that draws nothing.
    bool Build(std::string_view shaderName, std::string_view vertexSource, std::string_view fragmentSource,
               uint32_t flags = 0);

    /// AddDefines and Build, unless the shader has been given a name already; builds again when its program was
    /// lost with a display that was shut down.
    void BuildOnce(std::string_view shaderName, std::string_view vertexSource, std::string_view fragmentSource,
                   std::string_view defines);

    /// Appends lines such as "#define _TEX\n" to both preambles.
    void AddDefines(std::string_view defines);

    void Bind() override;
    bool HasProgram() const;
    ESamplerMode GetSamplerMode(int32_t stage) const;

    /// Puts the program in use; for the render-state flush.
    void MakeCurrent();

    /// Sends the scene constants that have changed since this shader last received them.
    void UploadConstants();

    /// For code that sets this program's uniforms itself: the next upload sends every constant again.
    void ForgetUploadedConstants();

    /// Points the attributes at the bound array buffer.
    void SetAttributePointers() const;

    std::vector<VertexAttribute> layout; ///< The vertex format's attributes, with their locations in the program.
    ShaderProgram* program = nullptr;    ///< Null until built, and when building failed.
    std::string name;
    std::string vertexSourceName;
    std::string fragmentSourceName;
    std::string vertexPreamble; ///< Put in front of the source; building appends the fixed header to it.
    std::string fragmentPreamble;
    uint32_t nameHash = 0;
    std::array<int32_t, kNumTextureStages> samplerLocations = {-1, -1, -1}; ///< -1 for a stage it does not sample.
    uint32_t constantUploads = 0; ///< Counts the scene constants sent, which tells a draw list its cache is stale.

private:
    struct UsedConstant {
        const SceneConstant* constant = nullptr;
        uint32_t uploadedVersion = 0;
    };

    void FindAttributes();
    void FindSamplers();
    std::vector<UsedConstant> FindConstants(EConstantTable table) const;
    void Upload(std::vector<UsedConstant>& constants);

    std::vector<UsedConstant> vertexConstants;
    std::vector<UsedConstant> fragmentConstants;
    std::array<ESamplerMode, kNumTextureStages> samplerModes{}; ///< Modes that the shader imposes.
};

/// The shader that the last flush put in use, or null.
Shader* GetCurrentShader();

/// These send a value straight to the shader's program, which must be in use. A constant it lacks is skipped.
void SetVertexConstantMat4(const Shader& shader, EVertexConstant index, const float* matrix);
void SetVertexConstantVec4(const Shader& shader, EVertexConstant index, const float* vector);
void SetVertexConstantArray(const Shader& shader, EVertexConstant index, const float* vectors, int32_t vectorCount);
void SetFragmentConstantVec4(const Shader& shader, EFragmentConstant index, const float* vector);

} // namespace Display
