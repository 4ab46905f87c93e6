/*
 * Compiles a vertex and a fragment shader, links them, and feeds the engine's global shader values
 * into the result. Build has to succeed before the lookups are useful: they ask the linked program
 * in _id and remember the answer, found or not, in _globals.
 */
#include "client/GlProgram.h"

#include "client/ShaderForm.h"
#include "engine/render/Shader.h"

#include <glm/gtc/type_ptr.hpp>

namespace client {

namespace {
GLuint Compile(GLenum kind, const char* source, std::string& error) {
#ifdef __EMSCRIPTEN__
    // es has to live until glShaderSource below has copied the text, because source only points
    // into it.
    std::string es = GlslEsForm(source);
    source = es.c_str();
#endif
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

GlProgram::~GlProgram() {
    if (_id) glDeleteProgram(_id);
}

bool GlProgram::Build(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    _id = glCreateProgram();
    glAttachShader(_id, vs);
    glAttachShader(_id, fs);
    glLinkProgram(_id);
    // Deleting an attached shader only marks it; GL frees it once the program is gone.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(_id, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(_id);
        _id = 0;
        return false;
    }
    return true;
}

// A name the program lacks is cached as -1, so it costs one GL query and not one per frame.
GLint GlProgram::GlobalLocation(std::string_view name) {
    auto it = _globals.find(name);
    if (it != _globals.end()) return it->second;
    std::string key(name);
    GLint loc = glGetUniformLocation(_id, key.c_str());
    _globals.emplace(std::move(key), loc);
    return loc;
}

// glUniform writes to the program in use, so the caller has to make this one current first.
void GlProgram::ApplyGlobals() {
    for (const auto& [name, value] : engine::Shader::GlobalFloats())
        if (GLint loc = GlobalLocation(name); loc >= 0) glUniform1f(loc, value);
    for (const auto& [name, value] : engine::Shader::GlobalVectors())
        if (GLint loc = GlobalLocation(name); loc >= 0) glUniform4fv(loc, 1, glm::value_ptr(value));
}

} // namespace client
