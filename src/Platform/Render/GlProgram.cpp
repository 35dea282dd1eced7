/*
 * Builds a GL program from two shader sources, turning a compile or link failure into an exception
 * that carries the driver's log. The constructor leaves no GL object behind when it throws,
 * because the destructor does not run for an object that was never completed.
 */
#include "Platform/Render/GlProgram.h"

#include "Platform/Render/Gl.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace Platform {

namespace {

std::string ShaderLog(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, zero-initialised, so that an empty log still reads as a terminated
    // string.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum stage, const std::string& source)
{
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        const std::string log = ShaderLog(shader);
        glDeleteShader(shader);
        throw std::runtime_error("OpenGL: a shader does not compile: " + log);
    }
    return shader;
}

} // namespace

GlProgram::GlProgram(const std::string& vertexSource, const std::string& fragmentSource)
{
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    _id = glCreateProgram();
    glAttachShader(_id, vertex);
    glAttachShader(_id, fragment);
    glLinkProgram(_id);
    // Shaders attached to a program are only marked for deletion; GL frees them together with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::vector<char> text(1024);
        glGetProgramInfoLog(_id, static_cast<GLsizei>(text.size()), nullptr, text.data());
        // Deleted by hand, after its log has been read.
        glDeleteProgram(_id);
        throw std::runtime_error(std::string("OpenGL: the shaders do not link: ") + text.data());
    }
}

GlProgram::~GlProgram() { glDeleteProgram(_id); }

void GlProgram::Use() const { glUseProgram(_id); }

int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(_id, name); }

} // namespace Platform
