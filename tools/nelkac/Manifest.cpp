/*
 * Keeps the record of a build as a text file of tab-separated lines in the data folder. Save
 * writes a header, the source, then one line for each output and each input file; Load takes the
 * same shapes and gives up the whole record at the first line it does not know. The two must
 * therefore change together.
 */
#include "nelkac/Manifest.h"

#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace nk::content {

namespace fs = std::filesystem;

namespace {

// Load compares this line exactly, so changing it makes manifests written with the old one read as
// empty.
constexpr std::string_view kHeader = "nelkac-manifest 1";
constexpr std::string_view kFileName = ".nelkac-manifest";

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '\t')) {
        fields.push_back(field);
    }
    return fields;
}

// True only when the whole text is the number: "12x" stops at the x and is refused, as is a value
// too large for the type.
template <typename Number>
bool ParseNumber(const std::string& text, Number& value, int base = 10) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

fs::path Manifest::PathIn(const fs::path& dataFolder) {
    return dataFolder / kFileName;
}

Manifest Manifest::Load(const fs::path& dataFolder) {
    Manifest manifest;
    std::ifstream in(PathIn(dataFolder));
    std::string line;
    if (!in || !std::getline(in, line) || line != kHeader) {
        return manifest;
    }
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = SplitTabs(line);
        if (fields.size() == 2 && fields[0] == "source") {
            manifest.source = fields[1];
        } else if (fields.size() >= 3 && fields[0] == "output") {
            // The fields are the tag, the key, the output and then its inputs; with exactly three
            // fields the input range is empty.
            manifest.outputs[fields[2]] = Output{fields[1], {fields.begin() + 3, fields.end()}};
        } else if (fields.size() == 5 && fields[0] == "file") {
            FileState state;
            if (!ParseNumber(fields[1], state.size) || !ParseNumber(fields[2], state.modified) ||
                !ParseNumber(fields[3], state.hash, 16)) {
                // Returns a fresh manifest instead of the half-filled one, so a caller does not
                // mistake part of a record for all of it.
                return Manifest{};
            }
            manifest.files[fields[4]] = state;
        } else {
            return Manifest{};
        }
    }
    return manifest;
}

void Manifest::Save(const fs::path& dataFolder) const {
    std::string text = fmt::format("{}\nsource\t{}\n", kHeader, source.string());
    for (const auto& [output, entry] : outputs) {
        text += fmt::format("output\t{}\t{}", entry.key, output);
        for (const std::string& input : entry.inputs) {
            text += '\t' + input;
        }
        text += '\n';
    }
    for (const auto& [file, state] : files) {
        text += fmt::format("file\t{}\t{}\t{:016x}\t{}\n", state.size, state.modified, state.hash, file);
    }
    const fs::path target = PathIn(dataFolder);
    // The text goes to a file beside the target and is renamed over it, so a failed write leaves
    // the previous manifest in place. concat changes the path it is called on, hence the copy.
    const fs::path temporary = fs::path(target).concat(".part");
    {
        // The block closes the stream before the rename. The explicit flush brings out errors of
        // buffered writes while they can still prevent it.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            throw std::runtime_error(fmt::format("{}: cannot be written", temporary.string()));
        }
    }
    fs::rename(temporary, target);
}

}  // namespace nk::content
