/*
 * Opens the SDK library on demand, looks up its entries and keeps both in one shared state.
 * Entry() goes through Open(), and SetFile() resets the state and raises the generation, by which
 * each FunctionTable and CallOrLog notice the change.
 */
#include "services/sdk/NativeLibrary.h"

#include "engine/base/Log.h"

#include <dlfcn.h>

#include <map>

#ifndef NELKA_SDK_LIBRARY
#define NELKA_SDK_LIBRARY "liborvantasdk.so"
#endif

namespace nk::ovsdk {
namespace {

struct LibraryState {
    std::string file = NELKA_SDK_LIBRARY;
    void* handle = nullptr;
    // Starts at 1 because FunctionTable and CallOrLog start their own copies at 0, so the first
    // use counts as new.
    unsigned generation = 1;
    // std::less<> lets Entry() search by `const char*` without building a string.
    std::map<std::string, void*, std::less<>> entries;
};

LibraryState& State() {
    static LibraryState state;
    return state;
}

void* Open() {
    LibraryState& state = State();
    // A failed open leaves the handle null, so the next call tries again; an empty file name is
    // not tried.
    if (!state.handle && !state.file.empty())
        state.handle = dlopen(state.file.c_str(), RTLD_NOW | RTLD_LOCAL);
    return state.handle;
}

}  // namespace

void NativeLibrary::SetFile(std::string file) {
    LibraryState& state = State();
    // Naming the same file again keeps the handle, the entries and the generation.
    if (file == state.file)
        return;
    state.file = std::move(file);
    state.handle = nullptr;  // the old one stays loaded: entries handed out may still be used
    state.entries.clear();
    ++state.generation;
}

const std::string& NativeLibrary::File() {
    return State().file;
}

void* NativeLibrary::Entry(const char* name) {
    LibraryState& state = State();
    if (auto found = state.entries.find(name); found != state.entries.end())
        return found->second;
    void* library = Open();
    void* entry = library ? dlsym(library, name) : nullptr;
    if (!entry)
        throw NotSupportedError("Unable to find method for p/invoke: '" + std::string(name) + "'");
    state.entries.emplace(name, entry);
    return entry;
}

unsigned NativeLibrary::Generation() {
    return State().generation;
}

bool NativeLibrary::IsPresent() {
    return Open() != nullptr;
}

void CallOrLog(std::string_view what, const std::function<void()>& call) {
    try {
        call();
    } catch (const NotSupportedError& error) {
        static unsigned reportedFor = 0;
        // After one report for generation 1, later misses stay quiet until SetFile makes it 2.
        if (reportedFor == NativeLibrary::Generation())
            return;
        reportedFor = NativeLibrary::Generation();
        Log::Info("SDK: {} is not available ({}); no analytics or promotions are sent", NativeLibrary::File(),
                  error.what());
    } catch (const std::exception& error) {
        Log::Warning("SDK: {} failed: {}", what, error.what());
    }
}

}  // namespace nk::ovsdk
