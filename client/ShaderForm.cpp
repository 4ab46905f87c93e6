/*
 * Puts a desktop shader into GLSL ES form by swapping its version line for a fixed header; the
 * text after that line passes through unchanged.
 */
#include "client/ShaderForm.h"

namespace client {

namespace {
constexpr std::string_view ES_HEADER = "#version 300 es\n"
                                       "precision highp float;\n"
                                       "precision highp int;\n"
                                       "precision highp sampler2D;\n";
} // namespace

std::string GlslEsForm(std::string_view source) {
    std::string_view rest = source;
    bool hadVersion = false;
    size_t start = rest.find_first_not_of(" \t");
    // The search skips spaces and tabs but not newlines, so only a directive on the very first
    // line is replaced; otherwise the source is kept whole.
    if (start != std::string_view::npos && rest.substr(start).rfind("#version", 0) == 0) {
        size_t end = rest.find('\n');
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        hadVersion = true;
    }
    std::string out;
    out.reserve(ES_HEADER.size() + rest.size() + 16);
    out += ES_HEADER;
    // The compiler's messages then name the desktop source's own line numbers.
    out += hadVersion ? "#line 2\n" : "#line 1\n";
    out += rest;
    return out;
}

} // namespace client
