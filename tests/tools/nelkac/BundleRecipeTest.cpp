/*
 * Writes a bundle with the content compiler's writer and reads it back through the engine's own
 * parser, so both sides must agree on the format.
 */
#include "nelkac/BundleRecipe.h"

#include <gtest/gtest.h>

#include "engine/storage/AssetBundle.h"

namespace nk::content {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(BundleWriter, TheGameReadsBackWhatItWrites) {
    std::string binary(300, '\0');
    // Steps of 7 wrap at 256, so the bytes take on every value, zero included.
    for (size_t i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 7);
    const std::vector<uint8_t> bytes =
        WriteBundle({{"notes/readme.txt", Bytes("hello")}, {"blob.bin", Bytes(binary)}, {"empty", {}}});
    const AssetBundle bundle = AssetBundle::Parse("pack", bytes, "pack");
    // Names come back sorted, whatever order they were written in.
    EXPECT_EQ(bundle.AllAssetNames(), (std::vector<std::string>{"blob.bin", "empty", "notes/readme.txt"}));
    const auto blob = bundle.Load("blob.bin");
    EXPECT_EQ(std::string(blob.begin(), blob.end()), binary);
    EXPECT_TRUE(bundle.Contains("empty"));

    EXPECT_THROW(WriteBundle({{"", Bytes("x")}}), std::runtime_error);
    EXPECT_THROW(WriteBundle({{"twice", {}}, {"twice", {}}}), std::runtime_error);
}

}  // namespace
}  // namespace nk::content
