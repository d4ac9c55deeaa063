/*
 * Fills two text displays: the build text, read from the data folder on start, and a debug panel,
 * rewritten by each LogCommand call. Text handles that lead to no object are skipped.
 */
#include "framework/startup/VersionNo.h"

#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "engine/storage/AssetFolder.h"
#include "engine/widgets/Text.h"

namespace nk {

void VersionNo::Describe(Schema<VersionNo>& schema) {
    schema.Field("text", &VersionNo::_text);
}

void VersionNo::OnStart() {
    std::string version;
    if (const auto* folder = GetWorld().GetService<const AssetFolder>())
        version = folder->ReadText(kFile).value_or("");
    // The file ends with a line break that is not part of the version.
    while (!version.empty() && (version.back() == '\n' || version.back() == '\r'))
        version.pop_back();
    // A file holding "1.2" and a line break shows as "Version: 1.2"; blanks inside or after the
    // version are kept.
    if (Text* text = _text.Get())
        text->SetText("Version: " + version);
}

void CommandLog::Describe(Schema<CommandLog>& schema) {
    schema.Field("textHeader", &CommandLog::textHeader).Field("textLog", &CommandLog::textLog);
}

void CommandLog::LogCommand(const std::string& commandName, const std::string& log) {
    if (Text* header = textHeader.Get())
        header->SetText(commandName);
    if (Text* text = textLog.Get())
        text->SetText(log);
    Log::Error("{}", log);
    // A panel that is already active is left alone, so SetActive runs only when it has to appear.
    if (!GetObject().IsActiveSelf())
        GetObject().SetActive(true);
}

}  // namespace nk
