/*
 * Dispatches each job to the builder for its recipe and holds the file helpers builders share.
 * Builders here first make their result in the scratch folder and then hand it to CommitFile, so a
 * failure on the way leaves the output path untouched.
 */
#include "nelkac/Recipes.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/storage/TableFile.h"

namespace nk::content {

namespace fs = std::filesystem;

namespace {

void BuildCopy(const Job& job, const RecipeContext& context) {
    const fs::path made = context.scratch / "copy";
    fs::copy_file(job.inputs.front(), made, fs::copy_options::overwrite_existing);
    CommitFile(made, context.output);
}

}  // namespace

std::string ReadFileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error(fmt::format("{}: cannot be read", file.string()));
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void CommitFile(const fs::path& made, const fs::path& output) {
    fs::create_directories(output.parent_path());
    // The rename puts the whole file in place in one step, replacing an older one. It works only
    // within one file system, which is why scratch must share the output's.
    fs::rename(made, output);
}

void WriteOutput(std::span<const uint8_t> bytes, const RecipeContext& context) {
    const fs::path made = context.scratch / "output";
    {
        std::ofstream out(made, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A failed open or write leaves the stream in a failed state, so this one check covers all
        // three steps. The enclosing block closes the file before it is moved.
        if (!out.flush()) {
            throw std::runtime_error(fmt::format("{}: cannot be written", made.string()));
        }
    }
    CommitFile(made, context.output);
}

void BuildWorkbook(const Job& job, const RecipeContext& context) {
    Workbook workbook;
    for (const fs::path& input : job.inputs) {
        workbook.tables.push_back(ParseTsv(ReadFileText(input), input.string()));
    }
    // Sorting by table name makes the order in the workbook independent of the order of the
    // inputs.
    std::sort(workbook.tables.begin(), workbook.tables.end(),
              [](const Table& a, const Table& b) { return a.name < b.name; });
    WriteOutput(WriteWorkbook(workbook), context);
}

void RunRecipe(const Job& job, const RecipeContext& context) {
    switch (job.recipe) {
        case Recipe::Workbook:
            return BuildWorkbook(job, context);
        case Recipe::SvgToPng:
        case Recipe::SvgToJpeg:
            return BuildSvg(job, context);
        case Recipe::Music:
            return BuildMusic(job, context);
        case Recipe::Sound:
            return BuildSound(job, context);
        case Recipe::Bundle:
            return BuildBundle(job, context);
        case Recipe::Copy:
            return BuildCopy(job, context);
    }
}

}  // namespace nk::content
