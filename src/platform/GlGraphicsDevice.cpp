/*
 * Draws lists of triangles through OpenGL ES 3 and owns the GL textures, buffers, programs and
 * offscreen targets this takes. Render checks a list, uploads its vertices and indices, keeps a
 * copy of the rest as the last frame, then draws it and swaps. ReadPixels replays that kept frame
 * into a capture target, so it relies on the buffers still holding what the last Render uploaded.
 * Both go through DrawFrame, which refreshes stale mipmaps and then issues the commands, by way of
 * the scene target when the screen effect is on. Texture id 0 is a white pixel made at start-up
 * and stands in for ids that are not live.
 */
#include "platform/GlGraphicsDevice.h"

#include "engine/base/Log.h"
#include "engine/render/NullGraphicsDevice.h"
#include "platform/GlShaders.h"
#include "platform/SdlWindow.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace nk {
namespace {

// Two floats of position, two of texture coordinates, four colour bytes and one float of fill make
// 8 + 8 + 4 + 4 = 24 bytes. A changed struct stops the build here, before the attribute setup in
// CreateBuffers can drift from it.
static_assert(sizeof(DrawVertex) == 24, "the vertex layout below assumes packed 24-byte vertices");
constexpr GLsizei VertexStride = sizeof(DrawVertex);
constexpr uint32_t OpaqueWhite = 0xffffffffu;
constexpr uint8_t OpaqueAlpha = 255;
constexpr size_t RgbaBytes = 4;

// The values 0 to 3 must match the layout(location = ...) numbers in SpriteVertexShader, since
// nothing looks the attributes up by name.
enum Attribute : GLuint { Position, TexCoord, VertexColor, Fill };

// With a buffer bound, GL reads its pointer arguments as byte offsets into that buffer, so the
// cast makes an offset that is not dereferenced here.
const void* ByteOffset(size_t offset) {
    return reinterpret_cast<const void*>(offset);
}

size_t BytesPerTexel(TextureFormat format) {
    return format == TextureFormat::R8 ? 1 : RgbaBytes;
}
GLenum InternalFormat(TextureFormat format) {
    return format == TextureFormat::R8 ? GL_R8 : GL_RGBA8;
}
GLenum PixelFormat(TextureFormat format) {
    return format == TextureFormat::R8 ? GL_RED : GL_RGBA;
}

// Counts the levels of a full chain down to 1x1. A 256x64 texture gives bit_width(256) = 9, for
// widths 256, 128 and so on to 1.
GLsizei MipLevels(int width, int height) {
    return GLsizei(std::bit_width(unsigned(std::max(width, height))));
}

// Sets the parameters of whichever texture is bound to GL_TEXTURE_2D, so the caller binds first.
// Mipmap filters go just to textures with a full chain; magnifying has no mipmap modes.
void SetSampling(TextureOptions options) {
    GLint wrap = options.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    GLint magnify = options.smooth ? GL_LINEAR : GL_NEAREST;
    GLint minify = options.smooth ? (options.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR)
                                  : (options.mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
}

// glGetError hands back one recorded error per call, hence the loop.
void DrainErrors() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

// At least doubles when it must grow, so slowly rising sizes cause few changes. From 1000, a need
// of 1200 gives 2000 and a need of 5000 gives 5000; it does not shrink.
size_t Grown(size_t capacity, size_t needed) {
    return needed <= capacity ? capacity : std::max(needed, capacity * 2);
}

// Either the command's blend mode or its shader kind can ask for additive blending. The Additive
// kind shares the plain sprite's fragment code, so this test is what sets it apart.
bool IsAdditive(const DrawCommand& command) {
    return command.blend == BlendMode::Additive || command.shader == ShaderKind::Additive;
}

// Alpha: straight alpha over, with coverage accumulating in the target's alpha.
// Additive: the source weighted by its alpha is added; the target's alpha stays.
void SetBlend(bool additive) {
    if (additive) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        // The separate alpha factors make coverage build up: a source alpha of 0.5 over a target
        // alpha of 0.5 leaves 0.5 + 0.5 * 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

// Scissor boxes count rows from the bottom of the target.
void SetScissor(const ClipRect& clip, int targetHeight) {
    int width = std::max(clip.width, 0);
    int height = std::max(clip.height, 0);
    // Negative sizes were raised to 0 because glScissor rejects them. For a target 600 high, a
    // clip at y 100 with height 50 starts at row 600 - 150 = 450 from the bottom.
    glScissor(clip.x, targetHeight - (clip.y + height), width, height);
}

}  // namespace

GlGraphicsDevice::GlGraphicsDevice(SdlWindow& window) : _window(window) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString returns null when no context is current. The prefix test lets through any 3.x
    // version, as later ones keep the 3.0 functions.
    if (version == nullptr || !std::string_view(version).starts_with("OpenGL ES 3")) {
        throw std::runtime_error(fmt::format("The graphics driver offers no OpenGL ES 3 (it reports {}).",
                                             version ? version : "nothing"));
    }
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &_maxTextureSize);
    BuildPrograms();
    CreateBuffers();
    Log::Info("graphics: {} on {}", version, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

// The window's context must still be current here, as these deletes act on the current context.
// The white texture is in the map too and goes with the others.
GlGraphicsDevice::~GlGraphicsDevice() {
    for (auto& [id, texture] : _textures)
        glDeleteTextures(1, &texture.name);
    for (SpriteProgram& program : _programs)
        glDeleteProgram(program.program);
    glDeleteProgram(_effect.program);
    ReleaseTarget(_scene);
    ReleaseTarget(_capture);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteBuffers(1, &_indexBuffer);
    glDeleteVertexArrays(1, &_vertexArray);
    glDeleteVertexArrays(1, &_effectArray);
}

void GlGraphicsDevice::BuildPrograms() {
    for (size_t i = 0; i < _programs.size(); ++i) {
        // The array index is the kind's numeric value, and DrawCommands finds programs by the same
        // cast. The array has Count entries, so Count itself is not built.
        ShaderKind kind = ShaderKind(i);
        SpriteProgram& program = _programs[i];
        program.program = BuildProgram(SpriteVertexShader, SpriteFragmentShader(kind), ToString(kind));
        // A uniform that a shader does not use yields location -1, and GL ignores writes to -1.
        // That lets DrawCommands set the same uniforms whatever the program.
        program.viewSize = glGetUniformLocation(program.program, "u_viewSize");
        program.params = glGetUniformLocation(program.program, "u_params");
        program.phase = glGetUniformLocation(program.program, "u_phase");
        program.time = glGetUniformLocation(program.program, "u_time");
    }
    _effect.program = BuildProgram(EffectVertexShader, EffectFragmentShader, "screen effect");
    _effect.shake = glGetUniformLocation(_effect.program, "u_shake");
    _effect.time = glGetUniformLocation(_effect.program, "u_time");
    _effect.viewSize = glGetUniformLocation(_effect.program, "u_viewSize");
}

void GlGraphicsDevice::CreateBuffers() {
    glGenVertexArrays(1, &_vertexArray);
    glGenVertexArrays(1, &_effectArray);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    // The vertex array records the index buffer binding and, for each attribute, the vertex buffer
    // bound when its pointer is set. Both buffers must therefore be bound after the array and
    // before the pointers. Upload may replace the storage later, since the array refers to buffers
    // by name.
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glEnableVertexAttribArray(Position);
    glVertexAttribPointer(Position, 2, GL_FLOAT, GL_FALSE, VertexStride, ByteOffset(offsetof(DrawVertex, x)));
    glEnableVertexAttribArray(TexCoord);
    glVertexAttribPointer(TexCoord, 2, GL_FLOAT, GL_FALSE, VertexStride, ByteOffset(offsetof(DrawVertex, u)));
    glEnableVertexAttribArray(VertexColor);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(VertexColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, VertexStride,
                          ByteOffset(offsetof(DrawVertex, color)));
    glEnableVertexAttribArray(Fill);
    glVertexAttribPointer(Fill, 1, GL_FLOAT, GL_FALSE, VertexStride, ByteOffset(offsetof(DrawVertex, fill)));
    glBindVertexArray(0);

    uint32_t white = OpaqueWhite;
    // Id 0 is reserved for white: _nextId starts at 1, UpdateTexture rejects 0 and DestroyTexture
    // ignores it. TextureName depends on this entry being present.
    _textures.emplace(0, Allocate(1, 1, reinterpret_cast<const uint8_t*>(&white), {.mipmaps = false}));
}

TextureId GlGraphicsDevice::CreateTexture(int width, int height, const uint8_t* pixels,
                                          TextureOptions options) {
    // Passing the whole texture as its own region checks the size before any GL call is made.
    CheckTextureRegion(width, height, 0, 0, width, height);
    if (width > _maxTextureSize || height > _maxTextureSize) {
        throw std::runtime_error(
            fmt::format("a {}x{} texture exceeds the device's limit of {}", width, height, _maxTextureSize));
    }
    TextureId id = _nextId++;
    // The mark goes on the record stored in the map, not on a temporary, because RefreshMipmaps
    // looks there. Until then, the levels below the top hold no defined pixels.
    MarkMipmapsStale(_textures.emplace(id, Allocate(width, height, pixels, options)).first->second);
    return id;
}

GlGraphicsDevice::Texture GlGraphicsDevice::Allocate(int width, int height, const uint8_t* pixels,
                                                     TextureOptions options) {
    std::vector<uint8_t> blank;
    if (pixels == nullptr) {
        // glTexStorage2D leaves the pixels undefined, so a null pointer is replaced by zeros to
        // give a known start.
        blank.assign(size_t(width) * size_t(height) * BytesPerTexel(options.format), 0);
        pixels = blank.data();
    }
    // Errors left by earlier calls would otherwise be taken for a failure of this texture in the
    // check below.
    DrainErrors();
    Texture texture{0, width, height, options.format, options.mipmaps};
    glGenTextures(1, &texture.name);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glTexStorage2D(GL_TEXTURE_2D, options.mipmaps ? MipLevels(width, height) : 1,
                   InternalFormat(options.format), width, height);
    // Rows are tightly packed. Under GL's default alignment of 4, a one-byte-per-texel row 5 wide
    // would be read as 8 bytes and the image would skew.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, PixelFormat(options.format), GL_UNSIGNED_BYTE,
                    pixels);
    SetSampling(options);
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        glDeleteTextures(1, &texture.name);
        throw std::runtime_error(fmt::format("a {}x{} texture could not be made (GL error {:#x})", width,
                                             height, unsigned(error)));
    }
    return texture;
}

void GlGraphicsDevice::UpdateTexture(TextureId id, int x, int y, int width, int height,
                                     const uint8_t* pixels) {
    // Id 0 is treated as not found, so the shared white pixel cannot be overwritten.
    auto found = id == 0 ? _textures.end() : _textures.find(id);
    if (found == _textures.end())
        throw std::invalid_argument(fmt::format("texture {} is not live", id));
    Texture& texture = found->second;
    CheckTextureRegion(texture.width, texture.height, x, y, width, height);
    if (pixels == nullptr)
        throw std::invalid_argument(fmt::format("no pixels given for texture {}", id));
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, PixelFormat(texture.format), GL_UNSIGNED_BYTE,
                    pixels);
    MarkMipmapsStale(texture);
}

// Keeps _staleTextures equal to the number of live textures whose flag is set. Testing the flag
// first means several updates before a draw count once.
void GlGraphicsDevice::MarkMipmapsStale(Texture& texture) {
    if (texture.mipmaps && !texture.staleMipmaps) {
        texture.staleMipmaps = true;
        ++_staleTextures;
    }
}

void GlGraphicsDevice::RefreshMipmaps(std::span<const DrawCommand> commands) {
    for (const DrawCommand& command : commands) {
        // Leaves at once when nothing is stale, the usual case when textures do not change. Stale
        // textures that no command names stay stale and keep their count.
        if (_staleTextures == 0)
            return;
        auto found = _textures.find(command.texture);
        if (found == _textures.end() || !found->second.staleMipmaps)
            continue;
        glBindTexture(GL_TEXTURE_2D, found->second.name);
        glGenerateMipmap(GL_TEXTURE_2D);
        found->second.staleMipmaps = false;
        --_staleTextures;
    }
}

void GlGraphicsDevice::DestroyTexture(TextureId id) {
    if (id == 0)
        return;
    auto found = _textures.find(id);
    if (found == _textures.end()) {
        Log::Warning("destroying texture {}, which is not live", id);
        return;
    }
    glDeleteTextures(1, &found->second.name);
    // A texture destroyed while stale must leave the count too, or RefreshMipmaps would lose its
    // early exit for good.
    if (found->second.staleMipmaps)
        --_staleTextures;
    _textures.erase(found);
}

void GlGraphicsDevice::Render(const DrawList& list) {
    // Runs before anything changes, so a rejected list leaves the buffers and the kept frame as
    // they were.
    CheckDrawList(list);
    Upload(list);
    _last.width = list.width;
    _last.height = list.height;
    _last.clearColor = list.clearColor;
    _last.phase = list.phase;
    _last.time = list.time;
    _last.effect = list.effect;
    _last.commands = list.commands;
    _haveFrame = true;
    _lastDrawCalls = DrawFrame(_last, 0);
    ReportErrors("drawing a frame");
    _window.SwapBuffers();
}

void GlGraphicsDevice::Upload(const DrawList& list) {
    size_t vertexBytes = list.vertices.size() * sizeof(DrawVertex);
    size_t indexBytes = list.indices.size() * sizeof(uint32_t);
    _vertexCapacity = Grown(_vertexCapacity, vertexBytes);
    _indexCapacity = Grown(_indexCapacity, indexBytes);
    // Binding the vertex array also brings back its index buffer, which is why just the vertex
    // buffer is bound by hand below.
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // Fresh storage every frame (orphaning) lets the driver hand over a new block
    // instead of waiting for the GPU to finish reading the last frame's.
    if (vertexBytes > 0) {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertexCapacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertexBytes), list.vertices.data());
    }
    if (indexBytes > 0) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(_indexCapacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(indexBytes), list.indices.data());
    }
    glBindVertexArray(0);
}

// Draws a whole frame into the given framebuffer, 0 being the window's, and returns the number of
// command draws. Mipmaps are remade first because doing so changes the texture binding that
// DrawCommands tracks.
int GlGraphicsDevice::DrawFrame(const Frame& frame, uint32_t framebuffer) {
    const std::span<const DrawCommand> all(frame.commands);
    RefreshMipmaps(all);
    if (!frame.effect.enabled) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        return DrawCommands(frame, all, true);
    }
    // The effect covers the leading commands. With commandCount 30 and 100 commands, 30 go to the
    // scene and 70 are drawn over the result; a count past the end covers them all.
    const size_t shaken = std::min<size_t>(frame.effect.commandCount, all.size());
    PrepareTarget(_scene, frame.width, frame.height);
    glBindFramebuffer(GL_FRAMEBUFFER, _scene.framebuffer);
    int calls = DrawCommands(frame, all.first(shaken), true);
    // PrepareTarget and the scene pass leave other framebuffers bound, so the destination is bound
    // here. It needs no clear, because the effect's triangle overwrites each pixel.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    DrawEffect(frame);
    return calls + DrawCommands(frame, all.subspan(shaken), false);
}

int GlGraphicsDevice::DrawCommands(const Frame& frame, std::span<const DrawCommand> commands, bool clear) {
    glViewport(0, 0, frame.width, frame.height);
    // glClear obeys the scissor box, so a test left on would clear just part of the target.
    glDisable(GL_SCISSOR_TEST);
    if (clear) {
        glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, frame.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (frame.width <= 0 || frame.height <= 0 || commands.empty())
        return 0;

    glEnable(GL_BLEND);
    glBindVertexArray(_vertexArray);
    glActiveTexture(GL_TEXTURE0);
    // These locals mirror GL state to skip repeated calls. They start afresh on each call, since
    // the frame's values and the bindings may have changed in between.
    std::array<bool, size_t(ShaderKind::Count)> prepared{};
    const SpriteProgram* program = nullptr;
    // No texture here has name 0, so the first command always binds its own. The empty `additive`
    // likewise differs from true and false and forces the first SetBlend.
    uint32_t boundTexture = 0;
    std::optional<bool> additive;
    std::optional<ClipRect> scissor;
    int calls = 0;
    for (const DrawCommand& command : commands) {
        if (command.indexCount == 0)
            continue;
        const SpriteProgram& wanted = _programs[size_t(command.shader)];
        if (program != &wanted) {
            program = &wanted;
            glUseProgram(program->program);
            // Uniforms stay with their program, so the values shared by the frame are sent once
            // for each. Sprite, Text, Sprite switches programs three times but sends these twice.
            if (!prepared[size_t(command.shader)]) {
                prepared[size_t(command.shader)] = true;
                glUniform2f(program->viewSize, float(frame.width), float(frame.height));
                glUniform1f(program->phase, frame.phase);
                glUniform1f(program->time, frame.time);
            }
        }
        // Params belong to the command, so they are sent even when the program stays the same.
        glUniform4f(program->params, command.params.x, command.params.y, command.params.z, command.params.w);
        if (uint32_t name = TextureName(command.texture); name != boundTexture) {
            boundTexture = name;
            glBindTexture(GL_TEXTURE_2D, name);
        }
        if (additive != IsAdditive(command)) {
            additive = IsAdditive(command);
            SetBlend(*additive);
        }
        // An empty `scissor` means the test is off, as it is on entry. Moving from one clip to
        // another changes just the box.
        if (command.clip != scissor) {
            if (command.clip) {
                if (!scissor)
                    glEnable(GL_SCISSOR_TEST);
                SetScissor(*command.clip, frame.height);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            scissor = command.clip;
        }
        // firstIndex counts indices while GL wants bytes: index 6 is byte 24.
        glDrawElements(GL_TRIANGLES, GLsizei(command.indexCount), GL_UNSIGNED_INT,
                       ByteOffset(size_t(command.firstIndex) * sizeof(uint32_t)));
        ++calls;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    return calls;
}

void GlGraphicsDevice::DrawEffect(const Frame& frame) {
    glViewport(0, 0, frame.width, frame.height);
    // The scene holds accumulated alpha, and blending it would let the destination's old contents
    // show through.
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(_effect.program);
    glUniform1f(_effect.shake, frame.effect.zoom);
    glUniform1f(_effect.time, frame.time);
    glUniform2f(_effect.viewSize, float(frame.width), float(frame.height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _scene.texture);
    glBindVertexArray(_effectArray);
    // The bound array has no attributes. The vertex shader makes the corners from gl_VertexID: 0,
    // 1 and 2 give (-1,-1), (3,-1) and (-1,3), one triangle that covers the whole view.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

// Keeps a target of the right size, or builds a new one, because glTexStorage2D storage cannot be
// resized. After a rebuild framebuffer 0 is bound, so callers bind the one they want afterwards.
void GlGraphicsDevice::PrepareTarget(RenderTarget& target, int width, int height) {
    if (target.framebuffer != 0 && target.width == width && target.height == height)
        return;
    ReleaseTarget(target);
    target.width = width;
    target.height = height;
    glGenTextures(1, &target.texture);
    glBindTexture(GL_TEXTURE_2D, target.texture);
    // A size of 0 is an error to GL, so storage is at least 1x1. The requested size is what gets
    // remembered, so the same request matches next time.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, std::max(width, 1), std::max(height, 1));
    SetSampling({.wrap = TextureWrap::Clamp, .mipmaps = false, .smooth = true});
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        ReleaseTarget(target);
        throw std::runtime_error(fmt::format("an offscreen {}x{} target is not usable (status {:#x})", width,
                                             height, unsigned(status)));
    }
}

void GlGraphicsDevice::ReleaseTarget(RenderTarget& target) {
    if (target.framebuffer != 0)
        glDeleteFramebuffers(1, &target.framebuffer);
    if (target.texture != 0)
        glDeleteTextures(1, &target.texture);
    // Zeroed names make the next PrepareTarget build afresh and let a second release do nothing.
    target = {};
}

Image GlGraphicsDevice::ReadPixels() {
    if (!_haveFrame || _last.width <= 0 || _last.height <= 0)
        return {};
    PrepareTarget(_capture, _last.width, _last.height);
    // The returned count is dropped so that LastDrawCalls keeps describing the frame put on
    // screen.
    DrawFrame(_last, _capture.framebuffer);
    Image image(_last.width, _last.height);
    glBindFramebuffer(GL_FRAMEBUFFER, _capture.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ReportErrors("reading the frame back");
    // GL hands the rows over bottom first.
    size_t rowBytes = size_t(image.width) * RgbaBytes;
    std::vector<uint8_t> row(rowBytes);
    // Swaps rows from both ends towards the middle. With height 5, rows 0 and 4 then 1 and 3 trade
    // places, and row 2 stays.
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
        std::memcpy(row.data(), image.Pixel(0, top), rowBytes);
        std::memcpy(image.Pixel(0, top), image.Pixel(0, bottom), rowBytes);
        std::memcpy(image.Pixel(0, bottom), row.data(), rowBytes);
    }
    // Alpha is the fourth byte of each pixel, at 3, 7, 11 and so on. Blending or the clear colour
    // may have left it below 255.
    for (size_t i = 3; i < image.pixels.size(); i += RgbaBytes)
        image.pixels[i] = OpaqueAlpha;
    return image;
}

void GlGraphicsDevice::Finish() {
    glFinish();
}

uint32_t GlGraphicsDevice::TextureName(TextureId id) {
    auto found = _textures.find(id);
    if (found != _textures.end())
        return found->second.name;
    // insert reports whether the id is new, so a missing texture used in each frame is logged
    // once. CreateTexture does not hand an id out again after it is destroyed.
    if (_reportedMissing.insert(id).second) {
        Log::Warning("a draw command uses texture {}, which is not live; drawing it white", id);
    }
    return _textures.at(0).name;
}

void GlGraphicsDevice::ReportErrors(const char* during) {
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        Log::Error("OpenGL error {:#x} while {}", unsigned(error), during);
    }
}

}  // namespace nk
