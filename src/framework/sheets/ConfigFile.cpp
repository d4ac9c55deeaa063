/*
 * Reads the settings file into a map of texts and answers lookups from it. Init fetches the text
 * through the world's AssetFolder service and hands it to Parse, which writes straight into the
 * map; operator[] then reads that map and turns an absent key into the default text. Lookups find
 * nothing until Init has run.
 */
#include "framework/sheets/ConfigFile.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/storage/AssetFolder.h"

#include <cctype>

namespace nk {

namespace {

std::string_view TrimBlanks(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

void ConfigFile::Parse(std::string_view text, std::string_view file,
                       std::map<std::string, std::string, std::less<>>& into) {
    int lineNumber = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // A "\r", a "\n" and the pair "\r\n" each end one line, so the line number in a LoadError
        // is the same whichever ending the file uses.
        start = end + (text.substr(end).starts_with("\r\n") ? 2 : 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#')
            continue;
        line = line.substr(0, line.find('#'));
        const size_t colon = line.find(':');
        const std::string_view key = TrimBlanks(line.substr(0, colon));
        if (key.empty())
            continue;  // a blank line, or an indented comment
        // The line "a" gives "default", "a:" gives an empty value and "a: b : c" gives "b".
        std::string value = kMissing;
        if (colon != std::string_view::npos) {
            std::string_view rest = line.substr(colon + 1);
            value = std::string(TrimBlanks(rest.substr(0, rest.find(':'))));
        }
        if (!into.emplace(std::string(key), std::move(value)).second)
            throw LoadError(std::string(file), lineNumber,
                            "the key '" + std::string(key) + "' appears twice");
    }
}

void ConfigFile::Init() {
    const AssetFolder* folder = GetWorld().GetService<const AssetFolder>();
    if (folder)
        PATH = folder->Root().generic_string() + "/";
    std::optional<std::string> text = folder ? folder->ReadText(kFileName) : std::nullopt;
    if (!text) {
        Log::Error("{} could not be read", kFileName);
        return;
    }
    // Without this a second Init would meet the keys of the first and Parse would throw for a
    // repeat.
    _config.clear();
    Parse(*text, kFileName, _config);
}

std::string ConfigFile::operator[](std::string_view key) const {
    // Parse stores keys as written, so only those in lower case can match here.
    std::string lowered(key);
    for (char& c : lowered)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    auto found = _config.find(lowered);
    return found != _config.end() ? found->second : std::string(kMissing);
}

}  // namespace nk
