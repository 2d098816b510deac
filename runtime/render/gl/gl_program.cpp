/*
 * Turns a pair of GLSL sources into a linked GL program. Each stage is adapted to the context,
 * compiled and checked, and then both are linked. A failure at any step frees what was made so far
 * and returns 0 with a one-line message. A current GL context is needed throughout.
 */
#include "runtime/render/gl/gl_program.h"

#include <epoxy/gl.h>

#include <string_view>
#include <vector>

namespace bl {

namespace {

// Every shader is written once, for GL 3.3 core. GLES 3.0 (WebGL 2) reads the same language
// but for its first line, and wants default precisions stated.
std::string sourceForContext(const char* source) {
#ifdef __EMSCRIPTEN__
    // Must match the source's opening exactly, newline included; a source that begins otherwise
    // passes through unchanged.
    constexpr std::string_view kDesktop = "#version 330 core\n";
    const std::string_view s(source);
    if (s.substr(0, kDesktop.size()) == kDesktop)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n" +
               std::string(s.substr(kDesktop.size()));
#endif
    return source;
}

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // Holds at least one zero, so an empty log still reads as an empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string line(text.data());
    if (auto nl = line.find('\n'); nl != std::string::npos) line.resize(nl);
    return line;
}

// The caller owns the returned shader and must delete it; on 0 there is nothing left to delete.
GLuint compileStage(GLenum stage, const char* source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const std::string text = sourceForContext(source);
    // Points into `text`, which must live until glShaderSource has copied it.
    const char* lines = text.c_str();
    glShaderSource(shader, 1, &lines, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader did not compile: " + infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

unsigned compileProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = compileStage(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return 0;
    GLuint fs = compileStage(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here and goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log belongs to the program, so it is read before the delete.
        error = "shader program did not link: " + infoLog(program, true);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace bl
