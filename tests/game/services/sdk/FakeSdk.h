#pragma once

#include "services/sdk/NativeLibrary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace nk::testing {

/// A library file that isn't there.
inline constexpr const char* kMissingSdk = "/nonexistent/libmissing-sdk.so";

/// Points the game's binding at a library that isn't there, as on this system.
struct MissingSdk {
    MissingSdk() { ovsdk::NativeLibrary::SetFile(kMissingSdk); }
};

/// The tests' stand-in for the maker's SDK library (tests/fakesdk), opened as the game opens
/// the real one, with its journal of calls. Using it points the game's binding at it and
/// clears the journal; the destructor points the binding at a library that isn't there.
class FakeSdk {
public:
    static constexpr const char* kWhole = NELKA_FAKE_SDK;
    static constexpr const char* kWithoutPromotion = NELKA_FAKE_SDK_PARTIAL;

    explicit FakeSdk(const char* file = kWhole) : _library(dlopen(file, RTLD_NOW | RTLD_LOCAL)) {
        EXPECT_NE(_library, nullptr) << file << ": " << dlerror();
        ovsdk::NativeLibrary::SetFile(file);
        Call<void (*)()>("FakeSdk_Reset")();
    }
    ~FakeSdk() { ovsdk::NativeLibrary::SetFile(kMissingSdk); }

    /// The calls since the last Clear, one a line.
    std::vector<std::string> Journal() const {
        std::vector<std::string> lines;
        std::istringstream text(Call<const char* (*)()>("FakeSdk_Journal")());
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }
    void Clear() const { Call<void (*)()>("FakeSdk_Reset")(); }
    void SetPromotionAnswer(bool answer) const { Call<void (*)(bool)>("FakeSdk_SetPromotionAnswer")(answer); }
    /// Closes the promotion last asked for, as the library does when the player closes it.
    bool ClosePromotion() const { return Call<bool (*)()>("FakeSdk_ClosePromotion")(); }
    bool Log(int level, const char* tag, const char* message) const {
        return Call<bool (*)(int, const char*, const char*)>("FakeSdk_Log")(level, tag, message);
    }
    void AnnounceGlobalId(const char* id) const {
        Call<void (*)(const char*)>("FakeSdk_AnnounceGlobalId")(id);
    }

private:
    template <typename Fn>
    Fn Call(const char* name) const {
        void* entry = _library ? dlsym(_library, name) : nullptr;
        if (!entry)
            throw std::runtime_error(std::string("the fake SDK has no ") + name);
        return reinterpret_cast<Fn>(entry);
    }

    void* _library;
};

}  // namespace nk::testing
