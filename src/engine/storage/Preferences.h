#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace nk {

/// The player's settings: a store of named texts, whole numbers and floats kept
/// in one XML file. Keys and texts may hold any characters except NUL. Numbers
/// are written without regard to the locale and floats read back bit for bit.
/// Changes live in memory until Flush, which replaces the file atomically.
class Preferences {
public:
    static constexpr std::string_view kFileName = "preferences.xml";

    /// Loads the store from `file`. A missing file gives an empty store. A file
    /// that can't be read or parsed is renamed to "<file>.broken-N" (N the first
    /// free number) with a logged warning naming it and the line at fault, and
    /// the store starts empty; the broken file is never overwritten.
    explicit Preferences(std::filesystem::path file);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// A text or key holding a NUL byte is refused with a logged error.
    void SetText(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);

    /// The stored value, or `fallback` when the key is missing or holds another
    /// kind of value. A whole number reads as a float too.
    std::string GetText(std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;

    /// Writes the store if it changed since it was loaded or last flushed: to a
    /// temporary file beside the target, synced, renamed over it, then the folder
    /// synced. Creates the folder if needed. On any failure the old file is left
    /// whole, the temporary removed, the error logged with path and reason (once
    /// while the same reason persists), and false returned; the values stay in
    /// memory so a later Flush can retry.
    bool Flush();

    /// From now on Flush writes nothing and returns false, silently: a game that can't go
    /// on must not save what it half-loaded over the player's good file.
    void StopWriting() { _stopped = true; }

    bool IsChanged() const { return _changed; }
    const std::filesystem::path& File() const { return _file; }

private:
    void RemoveStaleTemporaries() const;
    /// Logs `message` unless it was the last failure's too; returns false.
    bool Failed(std::string message);
    using Value = std::variant<std::string, int, float>;

    void Load();
    void SetAside(const std::string& reason);
    std::string Serialize() const;
    void Set(std::string_view key, Value value);

    std::filesystem::path _file;
    std::map<std::string, Value, std::less<>> _values;
    bool _changed = false;
    bool _blocked = false;
    bool _stopped = false;
    std::string _lastFailure;
};

}  // namespace nk
