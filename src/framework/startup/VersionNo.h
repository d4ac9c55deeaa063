#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace nk {

class Text;

/// Shows the build text of the data folder ("version.txt") as "Version: " and the text.
class VersionNo : public Component {
public:
    static constexpr const char* kFile = "version.txt";

    static void Describe(Schema<VersionNo>& schema);

protected:
    /// Fills the text; a missing file (logged by the data folder) shows "Version: " alone.
    void OnStart() override;

private:
    Ref<Text> _text;
};

/// A debug panel that shows a command and its log. It is shown when a command is logged.
class CommandLog : public Component {
public:
    Ref<Text> textHeader;
    Ref<Text> textLog;

    /// Puts the command's name and log on the panel, logs `log` as an error and
    /// activates the panel's object.
    void LogCommand(const std::string& commandName, const std::string& log);

    static void Describe(Schema<CommandLog>& schema);
};

}  // namespace nk
