#pragma once

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace nk {

/// Keeps every shared library loaded so far in memory until the process ends. The GL
/// drivers leave memory to their own globals when a window closes and they unload;
/// the leak checker would blame that on the tests. Kept loaded, it stays reachable.
inline void KeepLoadedLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                static_cast<std::vector<std::string>*>(found)->push_back(info->dlpi_name);
            }
            return 0;
        },
        &names);
    for (const std::string& name : names)
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace nk
