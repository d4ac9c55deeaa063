/*
 * Keeps settings in a map in memory and moves them to and from one XML file. Construction clears
 * leftover temporaries and then loads; a file that fails to read or parse is moved aside, and if
 * even that fails, `_blocked` bars later saving. The setters go through Set, which raises
 * `_changed` only for a real difference, and Flush writes nothing unless it is raised. Flush
 * lowers it again only after its last step has succeeded. The map and the flags carry no locking,
 * so use from several threads needs it outside.
 */
#include "engine/storage/Preferences.h"

#include "engine/base/Log.h"
#include "engine/storage/FileOps.h"

#include <fcntl.h>
#include <unistd.h>
#include <pugixml.hpp>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <optional>

namespace nk {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRoot = "preferences";
constexpr const char* kTextTag = "text";
constexpr const char* kIntTag = "int";
constexpr const char* kFloatTag = "float";
// With every number up to this one taken, SetAside gives up and blocks saving.
constexpr int kMaxSetAsideNumber = 999;
// No end-of-line or whitespace normalisation: texts must come back byte for byte.
constexpr unsigned kParseFlags = pugi::parse_escapes;

/// A load fault with the byte offset it was found at.
struct Fault {
    ptrdiff_t offset;
    std::string message;
};

int LineAt(const std::string& text, ptrdiff_t offset) {
    offset = std::clamp<ptrdiff_t>(offset, 0, static_cast<ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12x" is refused, as are an empty text and a number out
    // of the type's range.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

template <typename Number>
std::string FormatNumber(Number value) {
    char buffer[64];
    // Gives the shortest form that reads back to the same float, such as "0.1" for 0.1f. The
    // buffer is long enough for any int or float, so the result's error needs no check.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

/// Renames without ever replacing an existing file; 0 or the errno value.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // EINVAL stands for a file system without the flag, ENOSYS for a kernel without the call. Any
    // other error is a real answer, above all EEXIST, on which SetAside tries the next number.
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // File systems without the flag: a hard link fails if the name is taken.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return errno;
    }
    return ::unlink(from.c_str()) == 0 ? 0 : errno;
}

/// Floats compare by bits: NaN equals itself and -0 differs from 0.
template <typename Variant>
bool SameValue(const Variant& a, const Variant& b) {
    // std::get below throws on a variant of another kind, so the kinds must match first. Int 3 and
    // float 3 therefore count as different.
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* x = std::get_if<float>(&a)) {
        return std::bit_cast<uint32_t>(*x) == std::bit_cast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}

/// The system's text for a failed save, with what a full disk means for the player.
std::string SaveFailure(int error) {
    std::string text = fileops::ErrnoText(error);
    if (error == ENOSPC || error == EDQUOT)
        text += " (the disk is full: the last good save is kept, and saving resumes once there is room)";
    return text;
}

// Serialize hands keys and texts to pugixml as C strings, which end at the first NUL. Set and
// SetText use this check to keep out what would be cut short.
bool HasNul(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

}  // namespace

Preferences::Preferences(fs::path file) : _file(std::move(file)) {
    RemoveStaleTemporaries();
    Load();
}

void Preferences::RemoveStaleTemporaries() const {
    // A process killed while flushing leaves its temporary file behind; the store
    // itself is whole (the rename never happened), so the leftover is only litter.
    std::error_code error;
    // Must match the name Flush gives its new copy: the target's name, ".tmp-" and six characters.
    std::string prefix = _file.filename().string() + ".tmp-";
    // With the error code passed in, a folder that does not exist yet gives an empty loop, not an
    // exception.
    for (const auto& entry : fs::directory_iterator(_file.parent_path(), error)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && entry.is_regular_file(error))
            fs::remove(entry.path(), error);
    }
}

void Preferences::Load() {
    std::string text;
    int readError = fileops::ReadAll(_file, text);
    // ENOTDIR means that something in the path used as a folder is a file; that counts as missing
    // too. `_changed` stays false, so nothing is written until a value is set.
    if (readError == ENOENT || readError == ENOTDIR) {
        return;
    }
    if (readError != 0) {
        SetAside(fmt::format("cannot be read: {}", fileops::ErrnoText(readError)));
        return;
    }

    pugi::xml_document doc;
    // load_buffer parses its own copy, so `text` stays as read and LineAt can count lines in it.
    pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_utf8);
    std::optional<Fault> fault;
    if (!parsed) {
        fault = Fault{parsed.offset, parsed.description()};
    } else if (pugi::xml_node root = doc.document_element(); std::string_view(root.name()) != kRoot) {
        fault = Fault{root.offset_debug(), fmt::format("the root element is not <{}>", kRoot)};
    } else {
        for (pugi::xml_node entry : root.children()) {
            // Loose text between the entries is skipped, not treated as a fault.
            if (entry.type() != pugi::node_element) {
                continue;
            }
            std::string_view tag = entry.name();
            pugi::xml_attribute key = entry.attribute("key");
            pugi::xml_attribute value = entry.attribute("value");
            // Stays empty for an unknown tag, a missing attribute or an unreadable number, and one
            // such entry faults the whole file.
            std::optional<Value> decoded;
            if (!key || !value) {
                decoded.reset();
            } else if (tag == kTextTag) {
                decoded = std::string(value.value());
            } else if (tag == kIntTag) {
                if (auto number = ParseNumber<int>(value.value())) {
                    decoded = *number;
                }
            } else if (tag == kFloatTag) {
                if (auto number = ParseNumber<float>(value.value())) {
                    decoded = *number;
                }
            }
            if (!decoded) {
                fault = Fault{entry.offset_debug(), fmt::format("entry <{}> is malformed", tag)};
                break;
            }
            // When a key appears twice, the later entry wins.
            _values.insert_or_assign(key.value(), std::move(*decoded));
        }
    }
    if (fault) {
        // Entries read before the fault go too, so the store holds either the whole file or
        // nothing.
        _values.clear();
        SetAside(fmt::format("cannot be parsed: line {}: {}", LineAt(text, fault->offset), fault->message));
    }
}

void Preferences::SetAside(const std::string& reason) {
    for (int number = 1; number <= kMaxSetAsideNumber; ++number) {
        fs::path aside = _file;
        aside += fmt::format(".broken-{}", number);
        int error = RenameNoReplace(_file, aside);
        if (error == 0) {
            Log::Warning("preferences file '{}' {}; moved it to '{}' and starting with empty preferences",
                         _file.string(), reason, aside.string());
            return;
        }
        // Only a taken name is worth another number: with .broken-1 and .broken-2 present, the
        // file becomes .broken-3.
        if (error != EEXIST) {
            break;
        }
    }
    // The broken file could not be moved: leave it where it is, and never flush over it.
    Log::Error("preferences file '{}' {}, and it cannot be moved aside; preferences will not be saved",
               _file.string(), reason);
    // No method clears this again, so the store stays unsaved for the rest of its life.
    _blocked = true;
}

bool Preferences::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void Preferences::DeleteKey(std::string_view key) {
    if (auto found = _values.find(key); found != _values.end()) {
        _values.erase(found);
        _changed = true;
    }
}

void Preferences::DeleteAll() {
    // Must come before the clear. Emptying a store that is already empty leaves nothing new to
    // save.
    _changed = _changed || !_values.empty();
    _values.clear();
}

// The common path of the three setters. Setting an equal value leaves `_changed` alone and so
// causes no write; a value of another kind replaces the old one.
void Preferences::Set(std::string_view key, Value value) {
    if (HasNul(key)) {
        Log::Error("preference key holding a NUL byte refused");
        return;
    }
    auto found = _values.find(key);
    if (found == _values.end()) {
        _values.emplace(std::string(key), std::move(value));
        _changed = true;
    } else if (!SameValue(found->second, value)) {
        found->second = std::move(value);
        _changed = true;
    }
}

void Preferences::SetText(std::string_view key, std::string_view value) {
    if (HasNul(value)) {
        Log::Error("preference '{}': a text holding a NUL byte refused", key);
        return;
    }
    Set(key, std::string(value));
}

void Preferences::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

std::string Preferences::GetText(std::string_view key, std::string_view fallback) const {
    auto found = _values.find(key);
    const std::string* text = found == _values.end() ? nullptr : std::get_if<std::string>(&found->second);
    return text ? *text : std::string(fallback);
}

// Does not convert: a stored float gives `fallback`, although GetFloat accepts a stored int.
int Preferences::GetInt(std::string_view key, int fallback) const {
    auto found = _values.find(key);
    const int* number = found == _values.end() ? nullptr : std::get_if<int>(&found->second);
    return number ? *number : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    auto found = _values.find(key);
    if (found == _values.end()) {
        return fallback;
    }
    if (const float* number = std::get_if<float>(&found->second)) {
        return *number;
    }
    if (const int* number = std::get_if<int>(&found->second)) {
        // Beyond 2^24 a float cannot hold every int: 16777217 reads as 16777216.
        return static_cast<float>(*number);
    }
    return fallback;
}

// The map is ordered by key, so the order in which values were set does not show in the file.
std::string Preferences::Serialize() const {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(kRoot);
    for (const auto& [key, value] : _values) {
        // The tag is the only record of the kind: int 3 and float 3 are both written as "3".
        const char* tag = std::holds_alternative<std::string>(value) ? kTextTag
                          : std::holds_alternative<int>(value)       ? kIntTag
                                                                     : kFloatTag;
        pugi::xml_node entry = root.append_child(tag);
        entry.append_attribute("key").set_value(key.c_str());
        std::string text = std::visit(
            [](const auto& v) -> std::string {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                    return v;
                } else {
                    return FormatNumber(v);
                }
            },
            value);
        entry.append_attribute("value").set_value(text.c_str());
    }
    StringWriter writer;
    doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return std::move(writer.out);
}

bool Preferences::Flush() {
    // Comes before the stopped and blocked checks, so those give false only when there is
    // something to write.
    if (!_changed) {
        return true;
    }
    if (_stopped) {
        return false;
    }
    if (_blocked) {
        return Failed(fmt::format("preferences not saved: the broken file '{}' could not be moved aside",
                                  _file.string()));
    }
    fs::path folder = _file.has_parent_path() ? _file.parent_path() : fs::path(".");
    std::error_code folderError;
    fs::create_directories(folder, folderError);
    if (folderError) {
        return Failed(fmt::format("preferences not saved: folder '{}' cannot be created: {}", folder.string(),
                                  folderError.message()));
    }

    // Placed in the target's folder because rename cannot cross file systems. mkostemp overwrites
    // the X's in this very string, so the later steps see the real name.
    std::string temporary = (folder / _file.filename()).string() + ".tmp-XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        int error = errno;
        return Failed(fmt::format("preferences not saved: no file can be made in '{}': {}", folder.string(),
                                  SaveFailure(error)));
    }
    // The common exit for failures between making the temporary and renaming it. The message names
    // the target in place of the temporary, whose random ending would make each message differ
    // from `_lastFailure` and so be logged at every retry.
    auto fail = [&](const char* step, int error, const std::string& path) {
        ::unlink(temporary.c_str());
        return Failed(
            fmt::format("preferences not saved: {} '{}' failed: {}", step,
                        path == temporary ? (folder / _file.filename()).string() + " (its new copy)" : path,
                        SaveFailure(error)));
    };

    std::string text = Serialize();
    if (int error = fileops::WriteAll(fd, text)) {
        ::close(fd);
        return fail("writing", error, temporary);
    }
    // The contents must reach the disk before the rename. Otherwise a crash could leave the file's
    // name on an empty or partial copy.
    if (::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        return fail("syncing", error, temporary);
    }
    // Unlike in the two steps above, there is no second close on failure, as the descriptor is
    // already given up.
    if (int error = fileops::Close(fd)) {
        return fail("closing", error, temporary);
    }
    // Until this call the old file is untouched; after it, anyone opening the name gets the
    // complete new one.
    if (::rename(temporary.c_str(), _file.c_str()) != 0) {
        return fail("renaming over", errno, _file.string());
    }
    // The temporary no longer exists here, so `fail` is not used. `_changed` stays true, which
    // makes the next Flush write the whole file again, not just sync the folder.
    if (int error = fileops::SyncFolder(folder)) {
        // The new file is in place but may not survive a crash; report, and sync again next time.
        return Failed(fmt::format("preferences saved to '{}' but syncing folder '{}' failed: {}",
                                  _file.string(), folder.string(), fileops::ErrnoText(error)));
    }
    _changed = false;
    // A message left from an earlier try means the log last spoke of a failure, so the recovery is
    // logged once.
    if (!_lastFailure.empty())
        Log::Info("preferences saved to '{}' again", _file.string());
    _lastFailure.clear();
    return true;
}

// Compares with the previous failure alone: reasons A, A, B, A are logged as A, B, A. A successful
// write in Flush clears the memory, so the same reason is logged anew after it.
bool Preferences::Failed(std::string message) {
    // A store that stays unwritable is retried now and then; it is reported when the
    // reason changes, not at every try.
    if (message != _lastFailure)
        Log::Error("{}", message);
    _lastFailure = std::move(message);
    return false;
}

}  // namespace nk
