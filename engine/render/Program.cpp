#include "engine/render/Program.h"

#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/GL.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

constexpr const char* kStandardVertex = R"(attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying vec4 v_color;
varying vec2 v_texCoord;
void main()
{
    gl_Position = u_projection * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// GLSL ES fragment programs must name a default float precision; files written without one
// get mediump (placed after a #version line when there is one).
std::string withDefaultPrecision(const std::string& source, GLenum type)
{
    if (type != GL_FRAGMENT_SHADER || source.find("precision ") != std::string::npos)
        return source;
    const std::string line = "precision mediump float;\n";
    const auto start = source.find_first_not_of(" \t\r\n");
    if (start != std::string::npos && source.compare(start, 8, "#version") == 0) {
        const auto end = source.find('\n', start);
        if (end == std::string::npos)
            return source + "\n" + line;
        return source.substr(0, end + 1) + line + source.substr(end + 1);
    }
    return line + source;
}

std::string infoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1)
        return "";
    std::string text(size_t(length), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    return text;
}

GLuint compileShader(GLenum type, const std::string& source, const std::string& name)
{
    const std::string text = withDefaultPrecision(source, type);
    const GLuint shader = glCreateShader(type);
    if (shader == 0) {
        Log::error("TGUtils", "%s: %s", "Program cannot create a shader for", name.c_str());
        return 0;
    }
    const char* sources[] = {text.c_str()};
    glShaderSource(shader, 1, sources, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        Log::error("TGUtils", "%s: %s: %s", "Program compile error in", name.c_str(), infoLog(shader, false).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

const char* Program::standardVertexSource() { return kStandardVertex; }

Program* Program::createWithSources(const std::string& vertexSource, const std::string& fragmentSource)
{
    return createWithSources(vertexSource, fragmentSource, "vertex source", "fragment source");
}

Program* Program::createWithSources(const std::string& vertexSource, const std::string& fragmentSource,
                                    const std::string& vertexName, const std::string& fragmentName)
{
    const GLuint vertex = compileShader(GL_VERTEX_SHADER, vertexSource, vertexName);
    if (vertex == 0)
        return nullptr;
    const GLuint fragment = compileShader(GL_FRAGMENT_SHADER, fragmentSource, fragmentName);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, kAttributePosition, "a_position");
    glBindAttribLocation(program, kAttributeColor, "a_color");
    glBindAttribLocation(program, kAttributeTexCoord, "a_texCoord");
    glLinkProgram(program);
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        Log::error("TGUtils", "%s: %s + %s: %s", "Program link error in", vertexName.c_str(), fragmentName.c_str(),
                   infoLog(program, true).c_str());
        glDeleteProgram(program);
        return nullptr;
    }
    auto* result = new Program();
    result->_program = program;
    // The sampler always reads unit 0 unless a caller points it elsewhere.
    result->setUniform("u_texture", 0);
    result->autorelease();
    return result;
}

Program* Program::createWithFiles(const std::string& vertexFile, const std::string& fragmentFile)
{
    const Files& files = Files::getInstance();
    if (!files.isFileExist(vertexFile) || !files.isFileExist(fragmentFile)) {
        Log::error("TGUtils", "%s: %s %s", "Program missing file", vertexFile.c_str(), fragmentFile.c_str());
        return nullptr;
    }
    return createWithSources(files.getStringFromFile(vertexFile), files.getStringFromFile(fragmentFile), vertexFile,
                             fragmentFile);
}

Program* Program::createWithFragmentSource(const std::string& fragmentSource)
{
    return createWithSources(kStandardVertex, fragmentSource, "standard vertex program", "fragment source");
}

Program* Program::createWithFragmentFile(const std::string& fragmentFile)
{
    const Files& files = Files::getInstance();
    if (!files.isFileExist(fragmentFile)) {
        Log::error("TGUtils", "%s: %s", "Program missing file", fragmentFile.c_str());
        return nullptr;
    }
    return createWithSources(kStandardVertex, files.getStringFromFile(fragmentFile), "standard vertex program",
                             fragmentFile);
}

Program::~Program()
{
    if (_program)
        glDeleteProgram(_program);
}

void Program::use() const { glUseProgram(_program); }

int Program::getUniformLocation(const std::string& name) const
{
    if (const auto hit = _locations.find(name); hit != _locations.end())
        return hit->second;
    const int location = glGetUniformLocation(_program, name.c_str());
    _locations.emplace(name, location);
    return location;
}

void Program::setUniform(const std::string& name, int value)
{
    use();
    if (const int location = getUniformLocation(name); location >= 0)
        glUniform1i(location, value);
}

void Program::setUniform(const std::string& name, float value)
{
    use();
    if (const int location = getUniformLocation(name); location >= 0)
        glUniform1f(location, value);
}

void Program::setUniform(const std::string& name, const Vec2& value)
{
    use();
    if (const int location = getUniformLocation(name); location >= 0)
        glUniform2f(location, value.x, value.y);
}

void Program::setUniform(const std::string& name, float x, float y, float z)
{
    use();
    if (const int location = getUniformLocation(name); location >= 0)
        glUniform3f(location, x, y, z);
}

void Program::setUniform(const std::string& name, float x, float y, float z, float w)
{
    use();
    if (const int location = getUniformLocation(name); location >= 0)
        glUniform4f(location, x, y, z, w);
}

void Program::setUniformMatrix3(const std::string& name, const float* columnMajor9)
{
    use();
    if (const int location = getUniformLocation(name); location >= 0)
        glUniformMatrix3fv(location, 1, GL_FALSE, columnMajor9);
}

void Program::setUniformMatrix4(const std::string& name, const float* columnMajor16)
{
    use();
    if (const int location = getUniformLocation(name); location >= 0)
        glUniformMatrix4fv(location, 1, GL_FALSE, columnMajor16);
}

void Program::setUniformTexture(const std::string& name, int unit, const Texture* texture)
{
    use();
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture ? texture->getName() : 0);
    // Unit 0 stays the active one: the renderer binds sprite textures there.
    glActiveTexture(GL_TEXTURE0);
    if (const int location = getUniformLocation(name); location >= 0)
        glUniform1i(location, unit);
}

} // namespace engine
