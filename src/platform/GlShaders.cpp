/*
 * Holds the GLSL sources and turns them into linked programs. The sprite programs share one vertex
 * shader, and each fragment shader is a common prelude followed by the body picked for its kind.
 * The screen effect has its own pair, whose vertex shader works out the shake and whose fragment
 * shader just samples. BuildProgram compiles both stages, links them and cleans up its GL objects
 * on the failures it checks for before throwing.
 */
#include "platform/GlShaders.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace nk {

// Positions are in pixels with y running down, while clip space has y running up, hence the
// negated y. In an 800x600 view, (400, 0) becomes (0, -1) and then (0, 1), the middle of the top
// edge. The #version line has to come first in the source, so the literal opens with it directly.
const std::string_view SpriteVertexShader = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_fill;
uniform vec2 u_viewSize;
out vec2 v_uv;
out vec4 v_color;
out float v_fill;
void main() {
    vec2 ndc = a_position / u_viewSize * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
    v_fill = a_fill;
}
)";

namespace {

// Everything the material shaders share. Colours are straight alpha throughout.
constexpr std::string_view FragmentPrelude = R"(#version 300 es
precision highp float;
uniform sampler2D u_texture;
uniform vec4 u_params;
uniform float u_phase;
uniform float u_time;
in vec2 v_uv;
in vec4 v_color;
in float v_fill;
out vec4 o_color;
vec4 Base() { return texture(u_texture, v_uv) * v_color; }
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
)";

// Plain texture times vertex colour. FragmentBody gives it to the Additive kind as well, where the
// blend function makes the difference.
constexpr std::string_view SpriteBody = R"(
void main() { o_color = Base(); }
)";

// Moves each channel 35% of the way to white: 0.2 becomes 0.2 * 0.65 + 0.35 = 0.48. Alpha is kept,
// so the outline does not change.
constexpr std::string_view HighlightBody = R"(
const float Lift = 0.35;
void main() {
    vec4 c = Base();
    o_color = vec4(mix(c.rgb, vec3(1.0), Lift), c.a);
}
)";

// params.x scales the speed, and 0, the value of unset params, counts as 1. At speed 1 a full
// pulse takes 2π / 5, about 1.26 units of u_time, and the mix towards warm white swings between 0
// and 0.45.
constexpr std::string_view BlinkBody = R"(
const vec3 WarmWhite = vec3(1.0, 0.95, 0.82);
const float Strength = 0.45;
void main() {
    vec4 c = Base();
    float speed = u_params.x == 0.0 ? 1.0 : u_params.x;
    float pulse = 0.5 + 0.5 * sin(5.0 * u_time * speed);
    o_color = vec4(mix(c.rgb, WarmWhite, Strength * pulse), c.a);
}
)";

// The pulse follows u_phase rather than the clock, so whatever supplies the phase sets the rhythm.
// Phase -1 gives 30% gold and no added light; phase 1 gives 70% gold plus 0.12, which is why the
// result is capped at 1.
constexpr std::string_view ReadyBody = R"(
const vec3 Gold = vec3(1.0, 0.80, 0.25);
void main() {
    vec4 c = Base();
    float pulse = 0.5 + 0.5 * u_phase;
    vec3 lit = mix(c.rgb, Gold, 0.3 + 0.4 * pulse) + 0.12 * pulse;
    o_color = vec4(min(lit, vec3(1.0)), c.a);
}
)";

// Removes 85% of the colour, darkens what is left to 45% and mixes it half and half with charcoal.
// White ends as about (0.33, 0.29, 0.27), so even bright art looks scorched.
constexpr std::string_view BurnedBody = R"(
const vec3 Charcoal = vec3(0.20, 0.13, 0.08);
void main() {
    vec4 c = Base();
    vec3 grey = mix(c.rgb, vec3(Luma(c.rgb)), 0.85);
    o_color = vec4(mix(grey * 0.45, Charcoal, 0.5), c.a);
}
)";

// The fill says how far the sepia goes, from 0 for untouched to 1 for full. It is interpolated
// between vertices, so differing fills give a gradient. The red weights add up to 1.351, so white
// would pass 1 without the min.
constexpr std::string_view SepiaBody = R"(
void main() {
    vec4 c = Base();
    vec3 sepia = vec3(dot(c.rgb, vec3(0.393, 0.769, 0.189)),
                      dot(c.rgb, vec3(0.349, 0.686, 0.168)),
                      dot(c.rgb, vec3(0.272, 0.534, 0.131)));
    o_color = vec4(mix(c.rgb, min(sepia, vec3(1.0)), clamp(v_fill, 0.0, 1.0)), c.a);
}
)";

// Uses the texture's red channel as coverage and takes the colour from the vertex alone. Base()
// would not do for a one-channel texture, whose green and blue read as 0 and would tint the text
// red.
constexpr std::string_view TextBody = R"(
void main() { o_color = vec4(v_color.rgb, v_color.a * texture(u_texture, v_uv).r); }
)";

// Each kind needs a case here, or BuildPrograms fails at start-up with the exception below. Count
// is a size, not a material, and ends up there too.
std::string_view FragmentBody(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Sprite:
            return SpriteBody;
        case ShaderKind::Highlight:
            return HighlightBody;
        case ShaderKind::Blink:
            return BlinkBody;
        case ShaderKind::Ready:
            return ReadyBody;
        case ShaderKind::Burned:
            return BurnedBody;
        case ShaderKind::Sepia:
            return SepiaBody;
        case ShaderKind::Additive:
            return SpriteBody;
        case ShaderKind::Text:
            return TextBody;
        case ShaderKind::Count:
            break;
    }
    throw std::invalid_argument(fmt::format("no shader for kind {}", int(kind)));
}

GLuint Compile(GLenum stage, std::string_view source, std::string_view name) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.data();
    // A string_view need not end in a null character, so the length is passed along with the
    // pointer.
    GLint length = GLint(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        GLint logLength = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
        // The reported length can be 0, and the buffer is kept at one character or more so that
        // there is room for the terminator. Reading it through c_str() stops at that terminator
        // and leaves it out of the message.
        std::string log(size_t(std::max(logLength, 1)), '\0');
        glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(fmt::format("the {} {} shader does not compile: {}", name,
                                             stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log.c_str()));
    }
    return shader;
}

}  // namespace

// The shake moves the whole picture, so the vertices of the full-screen triangle carry it
// and each pixel costs one texture read. The strength comes in steps (two per brawl
// running); each step sways the picture a pixel and a half further on an 800-pixel-high
// frame, in proportion on others, up to a limit. Two slow swings per axis at unrelated
// rates make a rumble rather than a judder; their weights add up to 1, so the picture
// never moves further than its reach, and it is scaled up by just that much, so that no
// edge comes into view. Driven by the game's clock, the same run shakes the same way.
const std::string_view EffectVertexShader = R"(#version 300 es
uniform float u_shake;
uniform float u_time;
uniform vec2 u_viewSize;
out vec2 v_uv;
const float PixelsPerStep = 1.5;
const float MostSteps = 10.0;
const float ReferenceHeight = 800.0;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
    vec2 size = max(u_viewSize, vec2(1.0));
    float pixels = PixelsPerStep * clamp(u_shake, 0.0, MostSteps) * size.y / ReferenceHeight;
    vec2 reach = vec2(pixels) / size;
    float t = u_time;
    vec2 sway = vec2(0.65 * sin(t * 29.0) + 0.35 * sin(t * 17.0 + 1.3),
                     0.7 * (0.6 * sin(t * 23.0 + 0.7) + 0.4 * sin(t * 13.0 + 2.1)));
    v_uv = 0.5 + (corner - 0.5) * (1.0 - 2.0 * reach) + sway * reach;
}
)";

// u_scene is not set from the C++ side; a sampler starts at texture unit 0, where DrawEffect binds
// the scene. The shifted coordinates arrive ready-made from the vertex stage.
const std::string_view EffectFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D u_scene;
in vec2 v_uv;
out vec4 o_color;
void main() {
    o_color = texture(u_scene, v_uv);
}
)";

std::string SpriteFragmentShader(ShaderKind kind) {
    // The order matters: the prelude carries the #version line and declares the inputs, Base() and
    // Luma() that the bodies use.
    return std::string(FragmentPrelude) + std::string(FragmentBody(kind));
}

GLuint BuildProgram(std::string_view vertexSource, std::string_view fragmentSource, std::string_view name) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, name);
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    } catch (...) {
        // The vertex shader already exists when the fragment stage fails, and a raw GL name has no
        // destructor to release it.
        glDeleteShader(vertex);
        throw;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked for deletion and goes when its program does. Deleting here
    // therefore covers success and a failed link alike.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        GLint logLength = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
        std::string log(size_t(std::max(logLength, 1)), '\0');
        glGetProgramInfoLog(program, GLsizei(log.size()), nullptr, log.data());
        glDeleteProgram(program);
        throw std::runtime_error(fmt::format("the {} shaders do not link: {}", name, log.c_str()));
    }
    return program;
}

// Names a kind for the messages BuildProgram throws. Unlike FragmentBody it answers an unknown
// value with "?", so naming a kind does not raise an error of its own.
std::string_view ToString(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Sprite:
            return "sprite";
        case ShaderKind::Highlight:
            return "highlight";
        case ShaderKind::Blink:
            return "blink";
        case ShaderKind::Ready:
            return "ready";
        case ShaderKind::Burned:
            return "burned";
        case ShaderKind::Sepia:
            return "sepia";
        case ShaderKind::Additive:
            return "additive";
        case ShaderKind::Text:
            return "text";
        case ShaderKind::Count:
            break;
    }
    return "?";
}

}  // namespace nk
