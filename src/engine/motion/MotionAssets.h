#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace nk {

class AnimationClip;
class AnimatorGraph;
class MachineGraph;
class AssetFolder;
class AssetSource;

/// Where motion finds its data files: clips, animator graphs and state machine
/// graphs, by asset path ("animations/reel.graph.xml"), each parsed once and kept.
/// The application points it at the data folder at start-up; tests give it a reader
/// of their own.
///
/// A missing file is logged once and reads as null from then on; a malformed one
/// throws LoadError (with file and line) each time it is asked for.
class MotionAssets {
public:
    using Reader = std::function<std::optional<std::string>(std::string_view path)>;

    /// Replaces the reader and forgets everything cached.
    static void SetReader(Reader reader);
    /// Reads from `folder`'s root, until another reader replaces it.
    static void UseFolder(const AssetFolder& folder);
    static void UseSource(const AssetSource& source);

    static std::shared_ptr<const AnimationClip> Clip(std::string_view path);
    static std::shared_ptr<const AnimatorGraph> Graph(std::string_view path);
    static std::shared_ptr<const MachineGraph> Machine(std::string_view path);
    /// The clip's length in seconds, 0 when there is no such clip.
    static double ClipLength(std::string_view path);

    static void ClearCache();
};

}  // namespace nk
