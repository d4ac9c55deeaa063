#pragma once

#include "engine/storage/AssetBundle.h"
#include "framework/core/Singleton.h"

#include "engine/scene/Routine.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace nk {

/// Loads asset bundles from the data folder's "Bundles/Android/" folder when they are
/// first asked for, and keeps them by name for the rest of its life. A bundle is read
/// and checked on a worker thread and stored on the main thread; with the engine in its
/// repeatable mode the store always happens on the frame after the request.
///
/// A bundle that is missing or broken is logged (naming the file and the byte offset)
/// and remembered as absent, so it is not read again.
class AssetBundleManager final : public Singleton<AssetBundleManager> {
public:
    /// The data folder's path followed by "/Bundles/Android/"; empty until the first
    /// instance is created.
    static inline std::string PATH;

    /// The bundle stored under `name`, or null: while it loads (the first call starts
    /// the load; ask again on a later frame), and for good once its load failed.
    const AssetBundle* GetBundle(std::string_view name);
    /// Whether a load of the bundle is under way.
    bool IsLoading(std::string_view name) const { return _loading.find(name) != _loading.end(); }

protected:
    void OnCreate() override;

private:
    struct Read;

    Routine _LoadBundle(std::string name);
    std::shared_ptr<Read> StartRead(const std::string& name) const;
    bool Deterministic() const;

    std::map<std::string, std::shared_ptr<const AssetBundle>, std::less<>> _loadedBundles;
    std::set<std::string, std::less<>> _loading;
};

}  // namespace nk
