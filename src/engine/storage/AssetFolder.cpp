#include "engine/storage/AssetFolder.h"

#include "engine/base/Log.h"
#include "engine/storage/FileOps.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace nk {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFileScheme = "file://";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

/// Undoes %XX escapes; nothing when an escape is malformed.
std::optional<std::string> PercentDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both digits must lie within the text: "%4" at the end gives -1 here and is refused, not
        // copied as it stands.
        int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
        int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // "%2F" gives 2 * 16 + 15 = 47, a slash. The result is not decoded again, so "%2541"
        // becomes "%41" and not "A".
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

/// Whether the text opens with an address scheme such as "http:".
bool HasScheme(std::string_view text) {
    size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    return std::all_of(text.begin(), text.begin() + colon, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

// Compares whole path components, not characters: with the root "/data", "/data/a" is inside but
// "/database/a" is not. Both paths must already be in resolved form, as links and ".." are not
// handled here.
bool IsInside(const fs::path& path, const fs::path& root) {
    auto [rootEnd, pathEnd] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    // A trailing separator of the root shows up as an empty last component.
    return rootEnd == root.end() || (std::next(rootEnd) == root.end() && rootEnd->empty());
}

std::string WantedBy(std::string_view wantedBy) {
    return wantedBy.empty() ? std::string() : fmt::format(" (wanted by {})", wantedBy);
}

std::optional<std::string> ReadChecked(const AssetFolder& folder, std::string_view asset,
                                       std::string_view wantedBy) {
    auto path = folder.Resolve(asset);
    if (!path) {
        Log::Warning("asset '{}' refused: it does not name a file inside the data folder '{}'{}", asset,
                     folder.Root().string(), WantedBy(wantedBy));
        return std::nullopt;
    }
    std::string bytes;
    // A directory can pass Resolve, so it is turned into an error code here and takes the same
    // warning path as a failed read.
    int error = fs::is_directory(*path) ? EISDIR : fileops::ReadAll(*path, bytes);
    if (error != 0) {
        Log::Warning("asset '{}' cannot be read from '{}': {}{}", asset, path->string(),
                     fileops::ErrnoText(error), WantedBy(wantedBy));
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

AssetFolder::AssetFolder(const fs::path& root) {
    std::error_code error;
    fs::path absolute = fs::absolute(root, error);
    // The root is resolved the same way as the candidates in Contained, or a link in its own path
    // would make every asset look outside. The weak form also accepts a folder that does not exist
    // yet.
    _root = fs::weakly_canonical(error ? root : absolute, error);
    if (error) {
        _root = absolute.lexically_normal();
    }
}

std::optional<fs::path> AssetFolder::Resolve(std::string_view asset) const {
    if (asset.empty() || asset.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    if (asset.starts_with(kFileScheme)) {
        // Decoding comes before the checks, so an escaped slash or "%00" is judged as the
        // character it stands for.
        auto decoded = PercentDecode(asset.substr(kFileScheme.size()));
        // Only the empty host is accepted: "file:///path".
        if (!decoded || !decoded->starts_with('/') || decoded->find('\0') != std::string::npos) {
            return std::nullopt;
        }
        return Contained(fs::path(*decoded));
    }
    if (HasScheme(asset)) {
        return std::nullopt;
    }
    fs::path relative(asset);
    // Any ".." is refused, even in "a/../b", which would stay inside the root.
    if (relative.is_absolute() ||
        std::any_of(relative.begin(), relative.end(), [](const fs::path& part) { return part == ".."; })) {
        return std::nullopt;
    }
    return Contained(_root / relative);
}

std::optional<fs::path> AssetFolder::Contained(const fs::path& candidate) const {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(candidate, error);
    // The root itself counts as inside, so it needs its own test. A missing file still gets a
    // path, and its absence shows only when it is read.
    if (error || !IsInside(resolved, _root) || resolved == _root) {
        return std::nullopt;
    }
    return resolved;
}

std::optional<std::vector<uint8_t>> AssetFolder::ReadBytes(std::string_view asset,
                                                           std::string_view wantedBy) const {
    auto text = ReadChecked(*this, asset, wantedBy);
    if (!text) {
        return std::nullopt;
    }
    return std::vector<uint8_t>(text->begin(), text->end());
}

std::optional<std::string> AssetFolder::ReadText(std::string_view asset, std::string_view wantedBy) const {
    return ReadChecked(*this, asset, wantedBy);
}

}  // namespace nk
