#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

/// The game's side of the maker's SDK, a native library loaded at run time. The game
/// reaches it only through this layer: typed values in, native calls out.
namespace nk::ovsdk {

/// The SDK library or one of its entries is not there, or a module of the SDK could not
/// start because of that.
class NotSupportedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The SDK library file and its exported entries. The library is opened on the first
/// entry asked for and kept open for the run. Main thread only.
class NativeLibrary {
public:
    /// The file handed to the system's loader: a path, or a bare file name looked for on
    /// the system's library path. Set before the first entry is asked for; by default
    /// the build's setting.
    static void SetFile(std::string file);
    static const std::string& File();

    /// The exported entry `name`, cached once found. Throws NotSupportedError ("Unable to
    /// find method for p/invoke: 'NAME'") when the library or the entry is missing; the
    /// next call looks again.
    static void* Entry(const char* name);

    /// Whether the library could be opened; opens it when it isn't yet.
    static bool IsPresent();

    /// Counts the library files set so far: what was fetched from an earlier one is stale.
    static unsigned Generation();
};

/// Runs `call`, one of the game's calls into the SDK, so that the SDK never disturbs the
/// code that raised the game event: a missing library is said once a run (once for each
/// library file tried), at the information level, and every later call passes quietly;
/// any other failure is logged as a warning naming `what` was being sent.
void CallOrLog(std::string_view what, const std::function<void()>& call);

/// A table of native functions that the library hands out through the entry
/// `entryName`, fetched on the first use. When that fails the module stays unusable:
/// each later use throws NotSupportedError naming the module and the first failure.
/// Setting another library file starts afresh.
template <typename Funcs>
class FunctionTable {
public:
    FunctionTable(const char* entryName, const char* moduleName)
        : _entryName(entryName), _moduleName(moduleName) {}

    /// The table; throws NotSupportedError as above. `onFetched` runs once per fetch.
    template <typename OnFetched>
    const Funcs& Get(OnFetched onFetched) {
        if (_generation != NativeLibrary::Generation()) {
            _generation = NativeLibrary::Generation();
            _funcs.reset();
            _failure.clear();
        }
        if (_funcs)
            return *_funcs;
        if (!_failure.empty())
            throw NotSupportedError("The SDK's " + std::string(_moduleName) +
                                    " could not start: " + _failure);
        try {
            using TableEntry = const Funcs* (*)();
            const Funcs* table = reinterpret_cast<TableEntry>(NativeLibrary::Entry(_entryName))();
            if (!table)
                throw NotSupportedError(std::string(_entryName) + " handed out no functions");
            _funcs = *table;
        } catch (const std::exception& error) {
            _failure = error.what();
            throw;
        }
        onFetched();
        return *_funcs;
    }

private:
    const char* _entryName;
    const char* _moduleName;
    unsigned _generation = 0;
    std::optional<Funcs> _funcs;
    std::string _failure;
};

}  // namespace nk::ovsdk
