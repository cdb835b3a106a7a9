#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Display {

/// A linked GL program and the locations in it, so that drawing never has to ask GL.
class ShaderProgram {
public:
    /// Both give -1 for a name that the program does not use.
    int32_t GetUniformLocation(std::string_view uniformName) const;
    int32_t GetAttribLocation(std::string_view attributeName) const;
    int32_t GetUniformLocation(uint32_t nameHash) const;

    /// Reads the active uniforms and attributes of `glProgram`.
    void Reflect();

    uint32_t glProgram = 0; ///< GL name; 0 once the display has shut down.
    std::string name;

private:
    using Locations = std::unordered_map<uint32_t, int32_t>; ///< By name hash.

    Locations uniforms;
    Locations attributes;
};

/// One stage of a program: "<fileName>.glsl" behind a preamble.
struct ShaderSource {
    std::string_view fileName;
    std::string_view preamble;
};

/// The table of programs, by the hash of their shader's name. Its records stay in place until the process ends.
class ShaderManager {
public:
    static constexpr size_t kMaxPrograms = 255;

    static ShaderManager& Get();

    /// The program of that name, which is built unless it exists and `flags` lacks kShaderRebuild. Null, with the
    /// reason logged, when that fails.
    ShaderProgram* GetProgram(std::string_view name, const ShaderSource& vertex, const ShaderSource& fragment,
                              uint32_t flags);

    /// Deletes the GL programs; part of the display's shut-down.
    void DeletePrograms();

private:
    struct StageText {
        const ShaderSource& source;
        const std::string& text; ///< The preamble and the file's text.
    };

    /// Many programs share a file, so each fault of a file, or of a pair that does not link, is logged once.
    bool IsFirstFault(const std::string& sourcePaths);
    /// Nothing, logged, when the file cannot be read.
    std::optional<std::string> LoadSource(const ShaderSource& source);
    /// 0, logged, when the stage does not compile. `kind` is GL's.
    uint32_t CompileStage(uint32_t kind, const StageText& stage);
    ShaderProgram* CreateProgram(std::string_view name, const StageText& vertex, const StageText& fragment);

    std::map<uint32_t, ShaderProgram> programsByName;
    std::set<std::string> faultySources; ///< Paths of files, and of pairs, whose fault has been logged.
};

} // namespace Display

/// Sets a uniform of the program in use to `count` floats: 1 to 4, a matrix, or an array of vectors or matrices.
void SetUniformF(const Display::ShaderProgram& program, std::string_view name, const float* data, int32_t count,
                 bool matrix, bool array);
