#!/usr/bin/env bash
# Builds the fuzz targets of the game's file readers (preset "fuzz": clang with
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) and fuzzes each target for
# SECONDS (default 600), seeded with its corpus tests/fuzz/corpus/TARGET. New inputs go
# to a temporary folder, never into the repository. Exits non-zero when a target finds
# a crash, a sanitizer report, a hang, a leak or runaway memory, and prints the file of
# the input that caused it.
#
#   tools/fuzz.sh [SECONDS] [TARGET...]
#
# TARGET is one of config, preferences, profile, scene, spreadsheet, workbook (default:
# all, one after another). FUZZ_WORKERS (1 or 2, default 1) fuzzes each target in that
# many processes; FUZZ_PARALLEL (default 1) runs that many targets side by side.
# FUZZ_OUT (default: a new temporary folder) keeps the new inputs, logs and finds.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

seconds=600
if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi
all=(config preferences profile scene spreadsheet workbook)
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=("${all[@]}")
for target in "${targets[@]}"; do
    if [[ ! " ${all[*]} " =~ " $target " ]]; then
        echo "fuzz.sh: no target '$target' (targets: ${all[*]})" >&2
        exit 2
    fi
done
workers=${FUZZ_WORKERS:-1}
parallel=${FUZZ_PARALLEL:-1}
if [[ ! $workers =~ ^[12]$ ]]; then
    echo "fuzz.sh: FUZZ_WORKERS must be 1 or 2" >&2
    exit 2
fi

export CCACHE_BASEDIR=$repo
cmake --preset fuzz >/dev/null
ninja -C build-fuzz -j4 nelka_fuzz_targets

out=${FUZZ_OUT:-$(mktemp -d -t nelka-fuzz-XXXXXX)}
mkdir -p "$out"
echo "fuzz.sh: new inputs, logs and finds go to $out"

# Inputs past these sizes say nothing new about the reader and slow every run down.
max_len() {
    case $1 in
        config) echo 4096 ;;
        *) echo 16384 ;;
    esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:intercept_tls_get_addr=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$repo/tests/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# The game's own scenes and templates seed the scene reader beside its corpus, read only; a
# dictionary of the element and attribute names they use leads the fuzzer to the classes
# and fields of the game, which it would hardly guess.
extra_seeds() {
    case $1 in
        scene) echo "$repo/content/scenes $repo/content/templates" ;;
    esac
}
scene_dictionary() {
    local dict=$1
    {
        grep -rhoE '<[A-Za-z_][A-Za-z0-9_]*' "$repo/content/scenes" "$repo/content/templates" | sort -u | sed 's/.*/"&"/'
        grep -rhoE ' [A-Za-z_][A-Za-z0-9_]*="' "$repo/content/scenes" "$repo/content/templates" | sort -u |
            sed 's/"$//; s/.*/"&\\""/'
    } >"$dict"
}

# libFuzzer's exit status for a find, of any kind; other failures are its own.
find_status=77

# Runs one target; its exit status is libFuzzer's.
fuzz_one() {
    local target=$1
    local dir=$out/$target
    mkdir -p "$dir/corpus" "$dir/finds" "$dir/tmp"
    local args=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len="$(max_len "$target")"
                -print_final_stats=1 -artifact_prefix="$dir/finds/" -error_exitcode=$find_status
                -timeout_exitcode=$find_status)
    [[ $workers -gt 1 ]] && args+=(-fork="$workers")
    if [[ $target == scene ]]; then
        scene_dictionary "$dir/scene.dict"
        args+=(-dict="$dir/scene.dict")
    fi
    # The readers that take files make them in TMPDIR; keep those off the disk.
    local scratch=$dir/tmp
    [[ -d /dev/shm && -w /dev/shm ]] && scratch=$(mktemp -d /dev/shm/nelka-fuzz-XXXXXX)
    echo "fuzz.sh: $target for $seconds s (log $dir/log)"
    local status=0
    (cd "$dir" && TMPDIR=$scratch "$repo/build-fuzz/fuzz_$target" "${args[@]}" \
        "$dir/corpus" "$repo/tests/fuzz/corpus/$target" $(extra_seeds "$target") >"$dir/log" 2>&1) || status=$?
    [[ $scratch == /dev/shm/* ]] && rm -rf "$scratch"
    grep -E "^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)" "$dir/log" |
        sed "s/^/fuzz.sh: $target /" || true
    if [[ $status -ne 0 && $status -ne $find_status ]]; then
        echo "fuzz.sh: $target did not run (exit $status); see $dir/log" >&2
    elif [[ $status -ne 0 ]]; then
        echo "fuzz.sh: $target FOUND A FAULT; see $dir/log" >&2
        for find in "$dir"/finds/*; do
            [[ -e $find ]] && echo "fuzz.sh: $target input: $find" >&2
        done
        echo "fuzz.sh: minimise with: build-fuzz/fuzz_$target -minimize_crash=1 -runs=20000 FILE" >&2
    else
        echo "fuzz.sh: $target clean; new inputs in $dir/corpus: $(find "$dir/corpus" -type f | wc -l)"
    fi
    return $status
}

failed=0
running=0
for target in "${targets[@]}"; do
    fuzz_one "$target" &
    running=$((running + 1))
    if [[ $running -ge $parallel ]]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
done
while [[ $running -gt 0 ]]; do
    wait -n || failed=1
    running=$((running - 1))
done
exit $failed
