/*
 * Turns material files into shared Material objects. ParseMaterial is strict: it reads the XML,
 * checks each attribute it knows and throws LoadError at the first problem. MaterialLibrary::Get
 * is lenient: it looks in its map, then reads and parses the file, and turns a LoadError into a
 * log line and the default material. Whatever Get ends up with is stored under the path, so later
 * requests for it skip the file.
 */
#include "engine/render/MaterialLibrary.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/scene/FieldCodec.h"

#include <pugixml.hpp>

#include <algorithm>

namespace nk {

namespace {

// Both lookups below scan this table, so a new ShaderKind needs a row here before data can name
// it. Names match exactly, case included.
constexpr std::pair<std::string_view, ShaderKind> kShaders[] = {
    {"Sprite", ShaderKind::Sprite},     {"Highlight", ShaderKind::Highlight}, {"Blink", ShaderKind::Blink},
    {"Ready", ShaderKind::Ready},       {"Burned", ShaderKind::Burned},       {"Sepia", ShaderKind::Sepia},
    {"Additive", ShaderKind::Additive}, {"Text", ShaderKind::Text},
};

int LineOf(std::string_view text, ptrdiff_t offset) {
    const auto end = text.begin() + std::clamp<ptrdiff_t>(offset, 0, ptrdiff_t(text.size()));
    return 1 + int(std::count(text.begin(), end, '\n'));
}

}  // namespace

std::optional<ShaderKind> ShaderByName(std::string_view name) {
    for (const auto& [known, shader] : kShaders) {
        if (known == name)
            return shader;
    }
    return std::nullopt;
}

std::string_view ShaderName(ShaderKind shader) {
    for (const auto& [known, kind] : kShaders) {
        if (kind == shader)
            return known;
    }
    // Reached for a value without a table row, such as ShaderKind::Count.
    return "?";
}

Material ParseMaterial(std::string_view text, const std::string& file, std::string name) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed)
        throw LoadError(file, LineOf(text, parsed.offset), parsed.description());
    const pugi::xml_node root = document.child("material");
    if (!root)
        throw LoadError(file, 1, "expected a <material> element");
    // Attribute errors below all report the line of the root element, even when the attribute
    // itself stands on a later line.
    const int line = LineOf(text, root.offset_debug());

    Material material;
    material.name = std::move(name);
    // A missing attribute reads as empty text, which matches no table row, so leaving out the
    // shader fails like a misspelt one.
    const std::string_view shader = root.attribute("shader").value();
    auto kind = ShaderByName(shader);
    if (!kind)
        throw LoadError(file, line, fmt::format("unknown shader '{}'", shader));
    material.shader = *kind;

    const std::string_view blend = root.attribute("blend").as_string("alpha");
    if (blend == "alpha") {
        material.blend = BlendMode::Alpha;
    } else if (blend == "additive") {
        material.blend = BlendMode::Additive;
    } else {
        throw LoadError(file, line, fmt::format("blend '{}' is neither alpha nor additive", blend));
    }

    if (auto params = root.attribute("params")) {
        const auto words = SplitWords(params.value());
        if (words.empty() || words.size() > 4)
            throw LoadError(file, line, "params takes one to four numbers");
        // Parameters that are not given keep the values Material starts with: "2 1" sets params[0]
        // and params[1] and leaves the other two alone.
        for (size_t i = 0; i < words.size(); ++i) {
            auto number = ParseNumber<float>(words[i]);
            if (!number)
                throw LoadError(file, line, fmt::format("param '{}' is not a number", words[i]));
            material.params[int(i)] = *number;
        }
    }
    if (auto fill = root.attribute("fill")) {
        auto number = ParseNumber<float>(fill.value());
        if (!number)
            throw LoadError(file, line, fmt::format("fill '{}' is not a number", fill.value()));
        material.fill = *number;
    }
    if (auto tint = root.attribute("tintColor")) {
        auto color = ParseColor(tint.value());
        if (!color)
            throw LoadError(file, line, fmt::format("tintColor '{}' is not a colour", tint.value()));
        material.tintColor = *color;
    }
    return material;
}

// The default exists before any lookup, which is what lets Get promise a non-null result.
MaterialLibrary::MaterialLibrary(const AssetSource& files) : _files(files) {
    auto plain = std::make_shared<Material>();
    plain->name = "Default";
    _default = std::move(plain);
}

MaterialRef MaterialLibrary::Get(std::string_view path) {
    if (path.empty())
        return _default;
    const std::string key(path);
    if (auto found = _materials.find(key); found != _materials.end())
        return found->second;

    // Starts from the default and replaces it only once parsing has succeeded, so each failing
    // branch below needs to do no more than log.
    MaterialRef material = _default;
    const std::string file = key + ".xml";
    if (!_files.Exists(file)) {
        Log::Error("material '{}' not found (no {})", key, file);
    } else if (auto bytes = _files.ReadBytes(file)) {
        try {
            const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
            material = std::make_shared<Material>(ParseMaterial(text, file, key));
        } catch (const LoadError& error) {
            Log::Error("{}", error.what());
        }
    } else {
        Log::Error("material file '{}' could not be read", file);
    }
    // Failures are stored too: a path whose file is missing maps to the default, logs no second
    // error and still counts in LoadedCount. A file that appears later is not noticed by this
    // library.
    _materials.emplace(key, material);
    return material;
}

}  // namespace nk
