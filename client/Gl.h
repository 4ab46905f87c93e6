#pragma once
// OpenGL for the renderer: 3.3 core through libepoxy on the desktop, WebGL 2 (OpenGL ES 3.0)
// in the browser, where the shaders are turned into their ES form (ShaderForm.h).
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
