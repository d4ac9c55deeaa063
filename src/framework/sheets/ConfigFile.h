#pragma once

#include "framework/core/Singleton.h"

#include <map>
#include <string>
#include <string_view>

namespace nk {

class AssetFolder;

/// The small settings file "config.ini" of the data folder: lines "key:value", "#"
/// begins a comment, keys are looked up in lower case, a missing key reads "default".
class ConfigFile : public Singleton<ConfigFile> {
public:
    static constexpr const char* kFileName = "config.ini";
    static constexpr const char* kMissing = "default";
    /// The data folder's path followed by "/"; empty until the first Init.
    static inline std::string PATH;

    /// Reads the file from the world's data folder. An unreadable file logs an error
    /// and leaves the map empty. Throws LoadError naming file and line for a key that
    /// appears twice (the entries before it stay).
    void Init() override;

    /// The value of the key, lower-cased first; "default" when absent.
    std::string operator[](std::string_view key) const;

    /// Parses the text of a settings file into `into`. Lines that begin with "#", empty
    /// lines and lines whose key is empty are skipped; text after a "#" is a comment;
    /// the key is the text before the first ":", the value the text between the first
    /// and a second ":" (both trimmed), "default" without ":". Throws LoadError naming
    /// `file` and the line of a repeated key; entries before it are kept.
    static void Parse(std::string_view text, std::string_view file,
                      std::map<std::string, std::string, std::less<>>& into);

    const std::map<std::string, std::string, std::less<>>& Entries() const { return _config; }

private:
    std::map<std::string, std::string, std::less<>> _config;
};

}  // namespace nk
