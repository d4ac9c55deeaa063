// A player's saved profile document, read as the game's profile (TMPlayerData) and as
// the general record it extends. FromString either throws LoadError naming the document
// (empty, not XML, another root) or returns what it could read, flagging a document
// damaged inside. Whatever it read must survive a save: the written document reads back
// whole and equal, and writing that again gives the same text.

#include "FuzzSupport.h"

#include "profile/PlayerProfileData.h"
#include "profile/TMPlayerData.h"

#include <memory>

namespace {

constexpr std::string_view kSource = "fuzz profile";

template <typename Data>
void ReadAndSave(std::string_view text) {
    using nk::fuzz::Check;
    const nk::PlayerProfileData::DataType type = [] { return std::make_shared<Data>(); };
    nk::PlayerProfileData::ReadResult read;
    try {
        read = nk::PlayerProfileData::FromString(text, type, kSource);
    } catch (const nk::LoadError& error) {
        nk::fuzz::CheckLoadError(error, kSource);
        return;
    }
    const auto* data = dynamic_cast<const Data*>(read.data.get());
    Check(data != nullptr, "the document was read into another type");

    const std::string saved = data->ToString();
    nk::PlayerProfileData::ReadResult again;
    try {
        again = nk::PlayerProfileData::FromString(saved, type, kSource);
    } catch (const nk::LoadError&) {
        nk::fuzz::Fail("a saved profile cannot be read back");
    }
    Check(again.complete, "a saved profile reads back damaged");
    const auto* reread = dynamic_cast<const Data*>(again.data.get());
    Check(reread != nullptr && *reread == *data, "a saved profile reads back different");
    Check(reread->ToString() == saved, "saving a profile read back gives another text");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    nk::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = nk::fuzz::AsText(data, size);
    ReadAndSave<nk::TMPlayerData>(text);
    ReadAndSave<nk::PlayerProfileData>(text);
    return 0;
}
