#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "nelkac/Diagnostic.h"

namespace nk::content {

/// How one output is made from its inputs.
enum class Recipe { Workbook, SvgToPng, SvgToJpeg, Music, Sound, Bundle, Copy };

/// A short stable name for the recipe, part of every output's hash.
std::string_view RecipeName(Recipe recipe);

/// One file of the data folder and what it is made from.
struct Job {
    std::string output;  ///< Relative to the data folder, '/'-separated.
    Recipe recipe = Recipe::Copy;
    std::vector<std::filesystem::path> inputs;  ///< Absolute paths, in a stable order.
    /// The pixel size to draw a picture at; 0 draws it at its own size.
    int width = 0;
    int height = 0;
    /// The folder a bundle's entries are named from; empty for other recipes.
    std::filesystem::path root;
};

/// Everything a content folder turns into, sorted by output, and the problems met
/// while looking (files that map to no output, or two sources with one output).
struct Plan {
    std::vector<Job> jobs;
    std::vector<Diagnostic> problems;
};

/// The fonts every data folder carries, taken from the system's font packages.
std::vector<std::filesystem::path> DefaultFonts();

/// Walks the content folder and decides what each source becomes:
///   tables/<Workbook path>/<Table>.tsv  -> Sheets/<Workbook path>.nkc
///   art/**.svg                          -> same path as .png (.jpg under a Wallpapers
///                                          folder or for names ending in .jpg.svg)
///   art/**/Wallpapers/**/name.sizes     -> name_WxH.jpg for each "WxH" line, drawn from
///                                          name.svg beside it at that size
///   audio/Music/**.abc                  -> Audio/Music/**.nka
///   audio/Sounds/**.sfx                 -> Audio/Sounds/**.nka
///   bundles/<Bundle>/**                 -> Bundles/Android/<Bundle>, one file holding them all
///   any other file                      -> copied (art/ and audio/ keep their mapping)
/// plus each font copied to Fonts/. Hidden files and the folder's CMakeLists.txt are skipped.
Plan PlanBuild(const std::filesystem::path& source, const std::vector<std::filesystem::path>& fonts);

}  // namespace nk::content
