// Compiling and linking a GLSL program; the renderers own the programs they make.
#pragma once

#include <string>

namespace bl {

// The linked program, or 0 with the compiler's or linker's first complaint in `error`.
unsigned compileProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace bl
