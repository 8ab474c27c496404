#pragma once
// The one place that brings in the GLES2 headers. Everything in engine/render that talks to GL
// includes this file; nothing outside engine/render includes it.

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace engine {

// Logs pending GL errors with the place they were found; true when there were none.
bool checkGLError(const char* where);

// Whether the current context names an extension (e.g. "GL_OES_packed_depth_stencil").
bool hasGLExtension(const char* name);

} // namespace engine
