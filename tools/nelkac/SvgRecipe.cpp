// Renders SVG art to PNG or JPEG with librsvg, at the picture's own size or the job's.

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <librsvg/rsvg.h>

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <regex>
#include <stdexcept>

#include "nelkac/Diagnostic.h"
#include "nelkac/Recipes.h"

namespace nk::content {

namespace fs = std::filesystem;

namespace {

// Bounds each side of the document's own size, as checked in PixelSize.
constexpr int kMaxSidePixels = 8192;
constexpr const char* kJpegQuality = "90";

// These deleters let unique_ptr release the C libraries' objects on every way out, including the
// throws below.
struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct SurfaceDestroy {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoDestroy {
    void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};

using ErrorPointer = std::unique_ptr<GError, GErrorFree>;
using SurfacePointer = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;

// The returned string is a copy, so it stays valid after the error is freed.
std::string Describe(GError* error) {
    return error != nullptr ? error->message : "unknown error";
}

// librsvg draws some things wrongly without a word: a drop-shadow filter primitive
// erases its element, and CSS custom properties resolve to black. Art using either
// would look broken in the game, so the build refuses it.
void RejectUnsupportedFeatures(const std::string& text, const std::string& file) {
    // The character before "var" must not be part of a longer name: "fill:var(--a)" matches,
    // "myvar(" does not. Spaces before the bracket are allowed. Being static, the pattern is
    // compiled once.
    static const std::regex kCustomProperty(R"((^|[^A-Za-z0-9_-])var\s*\()");
    // Problems are collected over the whole text, so one build reports every affected line rather
    // than only the first.
    std::vector<Diagnostic> problems;
    int line = 1;
    size_t start = 0;
    // When no newline is left, end becomes the text's size and start moves one past it, which ends
    // the loop. A text ending in a newline gets one more pass over an empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string lineText = text.substr(start, end - start);
        if (lineText.find("feDropShadow") != std::string::npos) {
            problems.push_back({file, line,
                                "feDropShadow is drawn wrongly; build the shadow from "
                                "feGaussianBlur, feOffset and feMerge instead"});
        }
        if (std::regex_search(lineText, kCustomProperty)) {
            problems.push_back({file, line, "CSS var() is drawn as black; write the colour itself"});
        }
        start = end + 1;
        ++line;
    }
    if (!problems.empty()) {
        throw BuildFailure(std::move(problems));
    }
}

struct Size {
    int width;
    int height;
};

Size PixelSize(RsvgHandle* handle, const std::string& file) {
    double width = 0;
    double height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
        throw BuildFailure(Diagnostic{file, 0, "the <svg> element needs width and height in pixels"});
    }
    // Rounding comes before the range check: 63.5 becomes 64 and is accepted, while 0.4 becomes 0
    // and is refused.
    const Size size{static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))};
    if (size.width < 1 || size.height < 1 || size.width > kMaxSidePixels || size.height > kMaxSidePixels) {
        throw BuildFailure(Diagnostic{
            file, 0,
            fmt::format("size {}x{} is outside 1..{} pixels", size.width, size.height, kMaxSidePixels)});
    }
    return size;
}

// Draws the document, scaled into the given size, on a new surface that the caller owns. An opaque
// surface has no alpha channel, and it is the only layout CopyOpaquePixels can read.
SurfacePointer Render(RsvgHandle* handle, Size size, bool opaque, const std::string& file) {
    SurfacePointer surface(cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                                      size.width, size.height));
    std::unique_ptr<cairo_t, CairoDestroy> cairo(cairo_create(surface.get()));
    // A new surface starts as zeros, which shows as black without alpha. White goes down first so
    // that transparent parts of the art come out white in a JPEG.
    if (opaque) {
        cairo_set_source_rgb(cairo.get(), 1, 1, 1);
        cairo_paint(cairo.get());
    }
    const RsvgRectangle viewport{0, 0, static_cast<double>(size.width), static_cast<double>(size.height)};
    GError* raw = nullptr;
    if (!rsvg_handle_render_document(handle, cairo.get(), &viewport, &raw)) {
        // On failure librsvg hands over an error the caller must free. The message is copied into
        // the exception before the pointer goes out of scope.
        ErrorPointer error(raw);
        throw BuildFailure(Diagnostic{file, 0, "cannot be drawn: " + Describe(error.get())});
    }
    // Finishes any pending drawing, which cairo requires before the pixel memory is read directly,
    // as CopyOpaquePixels does.
    cairo_surface_flush(surface.get());
    return surface;
}

void SavePng(cairo_surface_t* surface, const fs::path& made) {
    const cairo_status_t status = cairo_surface_write_to_png(surface, made.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(
            fmt::format("{}: cannot be written: {}", made.string(), cairo_status_to_string(status)));
    }
}

// Cairo keeps opaque pixels as native-endian 0x00RRGGBB words; a pixbuf wants R, G, B bytes.
void CopyOpaquePixels(cairo_surface_t* surface, Size size, GdkPixbuf* pixbuf) {
    const unsigned char* source = cairo_image_surface_get_data(surface);
    const int sourceStride = cairo_image_surface_get_stride(surface);
    guchar* target = gdk_pixbuf_get_pixels(pixbuf);
    const int targetStride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < size.height; ++y) {
        // Each row is found through its stride, because rows may be padded: three-byte pixels at
        // width 5 take 15 bytes, yet the next row may start later. The two images have different
        // strides.
        const auto* in = reinterpret_cast<const uint32_t*>(source + static_cast<size_t>(y) * sourceStride);
        guchar* out = target + static_cast<size_t>(y) * targetStride;
        for (int x = 0; x < size.width; ++x) {
            // The casts keep the low eight bits: for 0x00FF8040 the shifts by 16, 8 and 0 leave
            // FF, 80 and 40, stored as R, G, B.
            out[3 * x + 0] = static_cast<guchar>(in[x] >> 16);
            out[3 * x + 1] = static_cast<guchar>(in[x] >> 8);
            out[3 * x + 2] = static_cast<guchar>(in[x]);
        }
    }
}

// Expects a surface rendered as opaque. The pixbuf is made without alpha at eight bits a channel,
// which gives the three bytes per pixel that the copy writes.
void SaveJpeg(cairo_surface_t* surface, Size size, const fs::path& made) {
    std::unique_ptr<GdkPixbuf, ObjectUnref> pixbuf(
        gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, size.width, size.height));
    if (!pixbuf) {
        throw std::runtime_error(
            fmt::format("{}: out of memory for a {}x{} picture", made.string(), size.width, size.height));
    }
    CopyOpaquePixels(surface, size, pixbuf.get());
    GError* raw = nullptr;
    // Options are passed as pairs of strings ended by a null pointer, so the quality is text and
    // not a number.
    if (!gdk_pixbuf_save(pixbuf.get(), made.c_str(), "jpeg", &raw, "quality", kJpegQuality, nullptr)) {
        ErrorPointer error(raw);
        throw std::runtime_error(
            fmt::format("{}: cannot be written: {}", made.string(), Describe(error.get())));
    }
}

}  // namespace

void BuildSvg(const Job& job, const RecipeContext& context) {
    const fs::path& input = job.inputs.front();
    const std::string file = input.string();
    // Checked on the raw text before librsvg loads it, since rendering would raise no error for
    // these features.
    RejectUnsupportedFeatures(ReadFileText(input), file);

    GError* raw = nullptr;
    std::unique_ptr<RsvgHandle, ObjectUnref> handle(rsvg_handle_new_from_file(file.c_str(), &raw));
    if (!handle) {
        ErrorPointer error(raw);
        throw BuildFailure(Diagnostic{file, 0, "not a readable SVG: " + Describe(error.get())});
    }
    // One flag picks the surface layout, the file name and the writer, which have to agree.
    const bool jpeg = job.recipe == Recipe::SvgToJpeg;
    // A job's own size (a wallpaper's resolutions) draws the document into that viewport,
    // fitted as its root's viewBox and preserveAspectRatio say.
    const Size own = PixelSize(handle.get(), file);
    // Both sides must be positive for the job's size to count; a 0 in either falls back to the
    // document's own. That size is worked out in any case, so a document without a valid one is
    // refused even when the job sets another.
    const Size size = job.width > 0 && job.height > 0 ? Size{job.width, job.height} : own;
    const SurfacePointer surface = Render(handle.get(), size, jpeg, file);
    const fs::path made = context.scratch / (jpeg ? "picture.jpg" : "picture.png");
    if (jpeg) {
        SaveJpeg(surface.get(), size, made);
    } else {
        SavePng(surface.get(), made);
    }
    // Reached only after the picture is saved without an error, so a failed drawing never replaces
    // an existing output.
    CommitFile(made, context.output);
}

}  // namespace nk::content
