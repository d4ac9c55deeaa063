/*
 * Brings an output folder up to date by comparing planned jobs with the manifest of the previous
 * run. Run first computes a key for each job on one thread and sorts the jobs into up to date and
 * stale. It then deletes outputs no longer planned, makes the stale ones on a thread pool and
 * saves a new manifest. The new manifest and the report are shared by the worker threads and are
 * changed under the mutex while the pool runs. Failures become diagnostics on the way, so one bad
 * job doesn't stop the others.
 */
#include "nelkac/Builder.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "engine/base/Error.h"
#include "nelkac/Hash.h"
#include "nelkac/Manifest.h"
#include "nelkac/Plan.h"
#include "nelkac/Recipes.h"

namespace nk::content {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kScratchFolder = ".nelkac-scratch";

// Slow recipes start first so that the pool's threads finish close together.
int CostRank(Recipe recipe) {
    // A lower rank starts earlier; recipes not named here share the last rank.
    switch (recipe) {
        case Recipe::Music:
            return 0;
        case Recipe::SvgToJpeg:
        case Recipe::SvgToPng:
            return 1;
        case Recipe::Sound:
            return 2;
        default:
            return 3;
    }
}

// Runs task(i) for every i below count on `threads` threads, each taking the next index.
void RunOnPool(size_t count, int threads, const std::function<void(size_t)>& task) {
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // The atomic increment hands each index to exactly one thread, with no fixed split, so a
        // thread stuck on a slow job doesn't hold up the rest.
        for (size_t i = next++; i < count; i = next++) {
            // The task must not throw: an exception leaving a std::thread ends the process. Make
            // wraps its recipes in ProblemsOf for this.
            task(i);
        }
    };
    std::vector<std::thread> pool;
    // Never more threads than tasks: 3 tasks with 8 threads give 3. The calling thread is one of
    // them, so the loop starts at 1 and creates 2. With no tasks, the worker returns at once.
    const size_t size = std::min(count, static_cast<size_t>(std::max(threads, 1)));
    for (size_t t = 1; t < size; ++t) {
        pool.emplace_back(worker);
    }
    worker();
    for (std::thread& thread : pool) {
        thread.join();
    }
}

// Hashes of input files, read again only when their size or time changed.
class FileHashes {
public:
    explicit FileHashes(std::map<std::string, Manifest::FileState> known) : _known(std::move(known)) {}

    // Has no lock, so it must be called from one thread, as Run does before the pool starts. A
    // missing file throws, which ProblemsOf turns into a diagnostic.
    uint64_t Of(const fs::path& file) {
        const std::string name = file.string();
        Manifest::FileState state;
        state.size = fs::file_size(file);
        state.modified = fs::last_write_time(file).time_since_epoch().count();
        const auto cached = _known.find(name);
        // Size and time must both match the last run for the stored hash to be reused without
        // reading the file.
        if (cached != _known.end() && cached->second.size == state.size &&
            cached->second.modified == state.modified) {
            state.hash = cached->second.hash;
        } else {
            state.hash = HashFile(file);
        }
        // Only files asked for in this run are recorded, so inputs no longer used drop out of the
        // next manifest.
        _seen[name] = state;
        return state.hash;
    }

    std::map<std::string, Manifest::FileState> Seen() const { return _seen; }

private:
    std::map<std::string, Manifest::FileState> _known;
    std::map<std::string, Manifest::FileState> _seen;
};

std::string InputName(const fs::path& input, const fs::path& source) {
    // With source "/c", "/c/art/a.svg" becomes "art/a.svg", which keeps keys independent of where
    // the content folder lies. A file outside it, such as a font, would start with ".." and keeps
    // its full path.
    const fs::path relative = input.lexically_relative(source);
    return !relative.empty() && *relative.begin() != ".." ? relative.generic_string() : input.string();
}

std::vector<Diagnostic> ProblemsOf(const std::function<void()>& work, const Job& job) {
    // Returns an empty list on success. The handlers are tried in order, so the general one must
    // stay last, or it would take over failures that carry better details.
    try {
        work();
        return {};
    } catch (const BuildFailure& failure) {
        return failure.Problems();
    } catch (const LoadError& error) {
        return {FromLoadError(error)};
    } catch (const std::exception& error) {
        return {{job.inputs.empty() ? job.output : job.inputs.front().string(), 0, error.what()}};
    }
}

// Deletes a file and then each folder above it that became empty, up to the root.
void RemoveOutput(const fs::path& root, const std::string& output) {
    std::error_code ignored;
    fs::path path = root / output;
    fs::remove(path, ignored);
    // After "a/b/c.png" goes, "a/b" is removed if empty, then "a". A folder that can't be examined
    // counts as not empty, which ends the loop.
    for (path = path.parent_path(); path != root && fs::is_empty(path, ignored); path = path.parent_path()) {
        fs::remove(path, ignored);
    }
}

// Good for a single run: Run moves the report out and leaves the manifest filled.
class Builder {
public:
    explicit Builder(const BuildOptions& options)
        : _source(fs::absolute(options.source).lexically_normal()),
          _out(fs::absolute(options.out).lexically_normal()),
          _jobs(options.jobs > 0 ? options.jobs
                                 : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))),
          _fonts(options.fonts) {
        // A path ending in a slash has no file name after normalising; taking the parent gives
        // "/c/content" for "/c/content/", so both spellings yield the same source.
        if (!_source.has_filename()) {
            _source = _source.parent_path();
        }
    }

    BuildReport Run() {
        // Planning problems go into the report, but the jobs that were planned still run.
        Plan plan = PlanBuild(_source, _fonts);
        _report.errors = std::move(plan.problems);
        fs::create_directories(_out);
        const Manifest previous = Manifest::Load(_out);
        FileHashes hashes(previous.files);
        _next.source = _source;

        // Points into plan.jobs, so the plan must stay alive and unchanged until Make has
        // finished.
        std::vector<std::pair<const Job*, std::string>> stale;
        for (const Job& job : plan.jobs) {
            std::vector<Diagnostic> problems = ProblemsOf(
                [&] {
                    const std::string key = KeyOf(job, hashes);
                    const auto old = previous.outputs.find(job.output);
                    if (old != previous.outputs.end() && old->second.key == key &&
                        fs::exists(_out / job.output)) {
                        // The new manifest starts empty, so an output that is kept must be carried
                        // over, or the next run would make it again.
                        _next.outputs[job.output] = old->second;
                        ++_report.upToDate;
                    } else {
                        stale.emplace_back(&job, key);
                    }
                },
                job);
            Append(std::move(problems));
        }
        _next.files = hashes.Seen();
        // Runs before Make so that an old output file "a" is out of the way when a new output
        // needs a folder "a".
        RemoveOrphans(previous, plan);
        Make(stale);
        // Saved last, when the entries of all successful jobs are in.
        _next.Save(_out);
        std::sort(_report.built.begin(), _report.built.end());
        // Problems arrive in the order threads finish; files in name order read better.
        std::stable_sort(_report.errors.begin(), _report.errors.end(),
                         [](const Diagnostic& a, const Diagnostic& b) { return a.file < b.file; });
        return std::move(_report);
    }

private:
    std::string KeyOf(const Job& job, FileHashes& hashes) const {
        Hasher hasher;
        hasher.AddField(kCompilerVersion).AddField(RecipeName(job.recipe));
        for (const fs::path& input : job.inputs) {
            // Names are hashed along with contents, so renaming or reordering inputs changes the
            // key too.
            hasher.AddField(InputName(input, _source)).AddField(ToHex(hashes.Of(input)));
        }
        // Only jobs with a width add a size, for example "64x32".
        if (job.width > 0) {
            hasher.AddField(fmt::format("{}x{}", job.width, job.height));
        }
        return hasher.Hex();
    }

    void RemoveOrphans(const Manifest& previous, const Plan& plan) {
        // Holds views of the job's own strings, which outlive the set because the caller owns the
        // plan.
        std::set<std::string_view> planned;
        for (const Job& job : plan.jobs) {
            planned.insert(job.output);
        }
        for (const auto& [output, entry] : previous.outputs) {
            if (!planned.contains(output)) {
                RemoveOutput(_out, output);
                _report.removed.push_back(output);
            }
        }
    }

    void Make(std::vector<std::pair<const Job*, std::string>>& stale) {
        std::stable_sort(stale.begin(), stale.end(), [](const auto& a, const auto& b) {
            return CostRank(a.first->recipe) < CostRank(b.first->recipe);
        });
        const fs::path scratchRoot = _out / kScratchFolder;
        std::error_code ignored;
        // Clears what an interrupted run may have left behind.
        fs::remove_all(scratchRoot, ignored);
        RunOnPool(stale.size(), _jobs, [&](size_t i) {
            const Job& job = *stale[i].first;
            // Each job gets a scratch folder named after its index in the sorted list, so jobs
            // running together can't touch each other's files.
            const RecipeContext context{_out / job.output, scratchRoot / std::to_string(i)};
            std::vector<Diagnostic> problems = ProblemsOf(
                [&] {
                    fs::create_directories(context.scratch);
                    RunRecipe(job, context);
                },
                job);
            fs::remove_all(context.scratch, ignored);
            // Taken only after the recipe has finished, so the slow work runs in parallel and just
            // the bookkeeping waits.
            std::lock_guard lock(_mutex);
            if (problems.empty()) {
                std::vector<std::string> inputs;
                for (const fs::path& input : job.inputs) {
                    inputs.push_back(InputName(input, _source));
                }
                // Stores the key computed before the build. If an input changes in the meantime,
                // the next run computes a different key and makes the output again.
                _next.outputs[job.output] = Manifest::Output{stale[i].second, std::move(inputs)};
                _report.built.push_back(job.output);
            } else {
                // Takes away a partly written file or the result of an earlier run, so that no
                // outdated output stands in for the failed one.
                RemoveOutput(_out, job.output);
                Append(std::move(problems));
            }
        });
        fs::remove_all(scratchRoot, ignored);
    }

    // Doesn't lock by itself; a caller on a pool thread must already hold the mutex.
    void Append(std::vector<Diagnostic> problems) {
        _report.errors.insert(_report.errors.end(), std::make_move_iterator(problems.begin()),
                              std::make_move_iterator(problems.end()));
    }

    fs::path _source;
    fs::path _out;
    int _jobs;
    std::vector<fs::path> _fonts;
    Manifest _next;
    BuildReport _report;
    std::mutex _mutex;
};

}  // namespace

BuildReport Build(const BuildOptions& options) {
    return Builder(options).Run();
}

}  // namespace nk::content
