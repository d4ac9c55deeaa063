// The data folder's settings file: ConfigFile::Parse either fills the map or throws
// LoadError naming the file and the line of a repeated key, keeping the entries before
// it. Every entry it keeps must be what its contract describes: a trimmed key holding
// no separator, comment or line end, and a value likewise.

#include "FuzzSupport.h"

#include "framework/sheets/ConfigFile.h"

#include <map>

namespace {

constexpr std::string_view kFile = "config.ini";

bool Trimmed(std::string_view text) {
    return text.empty() ||
           (text.front() != ' ' && text.front() != '\t' && text.back() != ' ' && text.back() != '\t');
}

bool Holds(std::string_view text, std::string_view characters) {
    return text.find_first_of(characters) != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    nk::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using nk::fuzz::Check;
    std::string_view text = nk::fuzz::AsText(data, size);
    std::map<std::string, std::string, std::less<>> entries;
    try {
        nk::ConfigFile::Parse(text, kFile, entries);
    } catch (const nk::LoadError& error) {
        nk::fuzz::CheckLoadError(error, kFile);
        Check(error.Line() > 0, "a repeated key is reported without its line");
    }
    for (const auto& [key, value] : entries) {
        Check(!key.empty() && Trimmed(key), "a key is empty or untrimmed");
        Check(!Holds(key, ":#\r\n"), "a key holds a separator, a comment or a line end");
        Check(Trimmed(value), "a value is untrimmed");
        Check(!Holds(value, ":#\r\n"), "a value holds a separator, a comment or a line end");
        Check(text.find(key) != std::string_view::npos, "a key that the text does not hold");
    }
    return 0;
}
