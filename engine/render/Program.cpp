/*
 * Compiles and links GL programs and keeps enough beside them to build them again in a new
 * context. The create functions all end in linkProgram, which gives a ready GL name, or logs a
 * reason and gives 0. Each uniform setter packs its argument into a Value for set, which stores it
 * by name and sends it if the program has that uniform. When the context goes, the GL name and
 * cached locations are dropped while sources and values stay; rebuildGraphics links again and
 * resends them. The renderer's projection goes through setProjection instead and is not stored
 * with the values.
 */
#include "engine/render/Program.h"

#include <algorithm>

#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/GL.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// a_position is a vec4 but the renderer supplies two floats; GL fills in z = 0 and w = 1, which
// lets the projection's translation apply.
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
    // Any "precision " in the text counts, even in a comment or on a single variable, and leaves
    // the source as it is. Vertex programs have a default float precision in the language.
    if (type != GL_FRAGMENT_SHADER || source.find("precision ") != std::string::npos)
        return source;
    const std::string line = "precision mediump float;\n";
    const auto start = source.find_first_not_of(" \t\r\n");
    // A #version line must stay first, so the precision line goes after its newline; leading
    // blanks are skipped to find it.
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
    // The length counts the closing zero, so 1 means an empty log.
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
        // The log is read before the shader is deleted, because it goes with it.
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

namespace {

// The linked program, or 0 (and a logged reason).
GLuint linkProgram(const std::string& vertexSource, const std::string& fragmentSource, const std::string& vertexName,
                   const std::string& fragmentName)
{
    const GLuint vertex = compileShader(GL_VERTEX_SHADER, vertexSource, vertexName);
    if (vertex == 0)
        return 0;
    const GLuint fragment = compileShader(GL_FRAGMENT_SHADER, fragmentSource, fragmentName);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Bound locations take effect at the next link, so these calls come before glLinkProgram. A
    // name the program does not use is ignored.
    glBindAttribLocation(program, Program::kAttributePosition, "a_position");
    glBindAttribLocation(program, Program::kAttributeColor, "a_color");
    glBindAttribLocation(program, Program::kAttributeTexCoord, "a_texCoord");
    glLinkProgram(program);
    // The linked program no longer needs its shaders. Detaching first lets the deletes free them
    // now rather than with the program.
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
        return 0;
    }
    return program;
}

} // namespace

Program* Program::createWithSources(const std::string& vertexSource, const std::string& fragmentSource,
                                    const std::string& vertexName, const std::string& fragmentName)
{
    const GLuint program = linkProgram(vertexSource, fragmentSource, vertexName, fragmentName);
    if (program == 0)
        return nullptr;
    // Made only after a successful link, so no Program starts out without a GL name.
    auto* result = new Program();
    result->_program = program;
    result->_vertexSource = vertexSource;
    result->_fragmentSource = fragmentSource;
    result->_vertexName = vertexName;
    result->_fragmentName = fragmentName;
    // The sampler always reads unit 0 unless a caller points it elsewhere.
    result->setUniform("u_texture", 0);
    // The caller gets no reference of its own and retains the program to keep it.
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

// Unlike releaseGraphics, this hands the name over instead of calling glDeleteProgram.
Program::~Program() { GraphicsResource::deleteOnMainThread(NameKind::Program, _program); }

void Program::releaseGraphics()
{
    if (_program)
        glDeleteProgram(_program);
    forgetGraphics();
}

void Program::forgetGraphics()
{
    // Locations belong to one link of one program, so the cache goes with the name. -2 makes
    // setProjection ask again; -1 would mean that the uniform is absent.
    _program = 0;
    _locations.clear();
    _projectionSent = false;
    _projectionLocation = -2;
}

bool Program::rebuildGraphics()
{
    _program = linkProgram(_vertexSource, _fragmentSource, _vertexName, _fragmentName);
    if (_program == 0)
        return false;
    // glUniform calls write to the program in use. This changes GL's current program;
    // Renderer::init clears its boundProgram after rebuilding.
    use();
    for (const auto& [name, value] : _values)
        if (const int location = getUniformLocation(name); location >= 0)
            send(location, value);
    return true;
}

void Program::set(const std::string& name, const Value& value)
{
    use();
    if (name == "u_projection")
        _projectionSent = false;   // the renderer's next draw sends its own again
    // Stored even when the program has no such uniform; send is then skipped, here and after a
    // rebuild.
    _values.insert_or_assign(name, value);
    if (const int location = getUniformLocation(name); location >= 0)
        send(location, value);
}

void Program::send(int location, const Value& value)
{
    const float* f = value.f.data();
    switch (value.kind) {
    case ValueKind::Int: glUniform1i(location, value.i); break;
    case ValueKind::Float1: glUniform1f(location, f[0]); break;
    case ValueKind::Float2: glUniform2f(location, f[0], f[1]); break;
    case ValueKind::Float3: glUniform3f(location, f[0], f[1], f[2]); break;
    case ValueKind::Float4: glUniform4f(location, f[0], f[1], f[2], f[3]); break;
    // GL_FALSE means column-major as given; ES 2.0 accepts no other value.
    case ValueKind::Matrix3: glUniformMatrix3fv(location, 1, GL_FALSE, f); break;
    case ValueKind::Matrix4: glUniformMatrix4fv(location, 1, GL_FALSE, f); break;
    }
}

void Program::use() const { glUseProgram(_program); }

void Program::setProjection(const std::array<float, 16>& columnMajor)
{
    // Asked once per link. Programs without u_projection keep -1 here and return at the next test.
    if (_projectionLocation == -2)
        _projectionLocation = getUniformLocation("u_projection");
    // Needs the program in use, since it does not call use() itself. With two programs taking
    // turns under one projection, each is sent the matrix on its first turn and skipped after
    // that.
    if (_projectionLocation < 0 || (_projectionSent && _projection == columnMajor))
        return;
    glUniformMatrix4fv(_projectionLocation, 1, GL_FALSE, columnMajor.data());
    _projection = columnMajor;
    _projectionSent = true;
}

int Program::getUniformLocation(const std::string& name) const
{
    if (const auto hit = _locations.find(name); hit != _locations.end())
        return hit->second;
    const int location = glGetUniformLocation(_program, name.c_str());
    // A -1 is cached as well, so an unknown name asks GL once per link.
    _locations.emplace(name, location);
    return location;
}

void Program::setUniform(const std::string& name, int value) { set(name, Value{ValueKind::Int, value}); }

// The 0 fills the unused integer field; the float goes to f[0] and the rest of f stays zero.
void Program::setUniform(const std::string& name, float value) { set(name, Value{ValueKind::Float1, 0, {value}}); }

void Program::setUniform(const std::string& name, const Vec2& value)
{
    set(name, Value{ValueKind::Float2, 0, {value.x, value.y}});
}

void Program::setUniform(const std::string& name, float x, float y, float z)
{
    set(name, Value{ValueKind::Float3, 0, {x, y, z}});
}

void Program::setUniform(const std::string& name, float x, float y, float z, float w)
{
    set(name, Value{ValueKind::Float4, 0, {x, y, z, w}});
}

void Program::setUniformMatrix3(const std::string& name, const float* columnMajor9)
{
    Value value{ValueKind::Matrix3};
    // Reads exactly nine floats; the other seven stay zero and are not sent.
    std::copy(columnMajor9, columnMajor9 + 9, value.f.begin());
    set(name, value);
}

void Program::setUniformMatrix4(const std::string& name, const float* columnMajor16)
{
    Value value{ValueKind::Matrix4};
    std::copy(columnMajor16, columnMajor16 + 16, value.f.begin());
    set(name, value);
}

void Program::setUniformTexture(const std::string& name, int unit, const Texture* texture)
{
    use();
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    // A null texture unbinds the unit. Only the unit number is stored among the values: after a
    // context rebuild the sampler points at the unit again, but the caller has to bind the
    // texture.
    glBindTexture(GL_TEXTURE_2D, texture ? texture->getName() : 0);
    // Unit 0 stays the active one: the renderer binds sprite textures there.
    glActiveTexture(GL_TEXTURE0);
    set(name, Value{ValueKind::Int, unit});
}

} // namespace engine
