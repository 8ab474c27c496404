/*
 * Reports pending GL errors and looks up extension names.
 */
#include "engine/render/GL.h"

#include <cstring>

#include "engine/base/Log.h"

namespace engine {

bool checkGLError(const char* where)
{
    bool clean = true;
    // glGetError returns one recorded error per call, so it is called until none is left.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        Log::warn("TGUtils", "%s: GL error 0x%04x", where, unsigned(error));
        clean = false;
    }
    return clean;
}

bool hasGLExtension(const char* name)
{
    const auto* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!list)
        return false;
    const size_t length = std::strlen(name);
    // Only whole words count: GL_OES_texture_float must not match inside
    // GL_OES_texture_float_linear, so the search goes on past partial hits.
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + length, name)) {
        const bool startsWord = p == list || p[-1] == ' ';
        const bool endsWord = p[length] == '\0' || p[length] == ' ';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

} // namespace engine
