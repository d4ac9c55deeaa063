#pragma once

#include "engine/render/DrawList.h"

#include <GLES3/gl3.h>

#include <string>
#include <string_view>

namespace nk {

/// The vertex shader shared by every sprite program: framebuffer pixels in, clip space out.
extern const std::string_view SpriteVertexShader;
/// The fragment shader of one sprite material.
std::string SpriteFragmentShader(ShaderKind kind);

/// The full-screen pass that copies the offscreen frame to the screen with the shake.
extern const std::string_view EffectVertexShader;
extern const std::string_view EffectFragmentShader;

/// Compiles and links a program. Throws std::runtime_error carrying the compiler's or
/// linker's log, naming `name`.
GLuint BuildProgram(std::string_view vertexSource, std::string_view fragmentSource, std::string_view name);

std::string_view ToString(ShaderKind kind);

}  // namespace nk
