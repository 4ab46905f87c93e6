#pragma once
#include "client/Gl.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace client {

// A linked shader program and the locations of the engine's global shader values in it.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // False with the compiler's message in error.
    bool Build(const char* vertex, const char* fragment, std::string& error);
    GLuint Id() const { return _id; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_id, name); }
    // Sets every global float and vector of the engine's Shader table that this program
    // declares as a uniform of the same name.
    void ApplyGlobals();

private:
    GLint GlobalLocation(std::string_view name);
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    GLuint _id = 0;
    std::unordered_map<std::string, GLint, Hash, std::equal_to<>> _globals;
};

} // namespace client
