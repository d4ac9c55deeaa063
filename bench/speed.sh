#!/usr/bin/env bash
# The game's speed and size figures, each on one line with its target and PASS or MISS:
# start-up, level load, memory, memory growth over many levels, the cost of a busy frame
# over its drawing alone, and the installed size. The game runs on Mesa's software GL, the
# window figures under Xvfb with the game's window at 1280x800: the game makes its window at
# most three quarters of the screen, so the screen is 1712x1072.
#   bench/speed.sh [BUILD_FOLDER]      (default: build)
# Exits 0 unless a step could not run; a MISS is a figure, not a failure.
set -u
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$repo/build}")
work=$(mktemp -d /tmp/nelka-speed-XXXXXX)
export LIBGL_ALWAYS_SOFTWARE=1
broken=0
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# figure NAME VALUE UNIT TARGET: one line; PASS when VALUE <= TARGET.
figure() {
    local verdict=MISS
    awk -v v="$2" -v t="$4" 'BEGIN { exit !(v <= t) }' && verdict=PASS
    printf '%-44s %10s %-4s (target %s) %s\n' "$1" "$2" "$3" "$4" "$verdict"
}
failed() { printf '%-44s could not run: %s\n' "$1" "$2"; broken=1; }
kib() { awk -v k="$1" '$1 == k":" { print $2 }' "/proc/$2/status"; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
# Waits up to $2 seconds for the file $1 to hold a line matching $3.
await() {
    local deadline=$((SECONDS + $2))
    until grep -q "$3" "$1" 2>/dev/null; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.02
    done
}

Xvfb -displayfd 3 -screen 0 1712x1072x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
await "$work/display" 10 . && export DISPLAY=:$(cat "$work/display") || failed "Xvfb" "no X server"

# 1. Start-up: the game logs its first frame once it is on the screen; the time is taken
#    here, from just before the process starts to the moment that line arrives.
starts=()
for run in 1 2 3; do
    start=$EPOCHREALTIME
    "$build/nelka" --user-dir "$work/user" 2> >(while IFS= read -r line; do
        echo "$EPOCHREALTIME $line"; done >"$work/start$run.log") &
    game=$!
    await "$work/start$run.log" 20 "first frame shown" &&
        starts+=($(awk -v s="$start" '/first frame shown/ { printf "%.3f", $1 - s; exit }' "$work/start$run.log"))
    kill "$game"; wait "$game" 2>/dev/null
done
if [ ${#starts[@]} -eq 3 ]; then
    figure "first picture, median of 3 (s)" "$(printf '%s\n' "${starts[@]}" | sort -n | sed -n 2p)" s 0.35
else
    failed "first picture" "no first frame logged"
fi

# 2. and 5. From the benchmarks: CPU time of a level's load (all threads) and a busy frame.
if "$build/nelka_bench" --benchmark_filter='LevelLoad|BusyFrame' --benchmark_format=json \
    >"$work/bench.json" 2>"$work/bench.log"; then
    jq -r '.benchmarks[] | select(.name | startswith("LevelLoad")) | "\(.label) \(.cpu_time)"' \
        "$work/bench.json" >"$work/levels"
    worst=$(sort -k2 -n "$work/levels" | tail -1)
    figure "level load, CPU, worst of $(awk '{ printf "%s ", $1 }' "$work/levels")(s)" \
        "$(awk -v ms="${worst#* }" 'BEGIN { printf "%.3f", ms / 1000 }')" s 0.2
    ratio=$(jq -r '[.benchmarks[] | select(.name | startswith("BusyFrame")) | .real_time] |
        if length == 2 then .[1] / .[0] else empty end' "$work/bench.json")
    [ -n "$ratio" ] && figure "busy frame / its drawing alone" "$(printf '%.2f' "$ratio")" x 1.2 ||
        failed "busy frame" "$(jq -r '[.benchmarks[].error_message] | unique | join("; ")' "$work/bench.json")"
else
    failed "benchmarks" "$(tail -1 "$work/bench.log")"
fi

# 3. Memory: the peak of the game after the title, the map and the first level's story. The
#    player (made by the driver) has seen the opening story, so Play on the title leads
#    through the map to the last level; Play is pressed until the level's music starts.
printf 'open-level 1_1\nquit\n' >"$work/player.play"
"$build/nelka-drive" --user-dir "$work/player" "$work/player.play" >/dev/null 2>&1
"$build/nelka" --user-dir "$work/player" 2>"$work/memory.log" &
game=$!
window=$(xdotool search --sync --onlyvisible --pid "$game" 2>/dev/null | head -1)
for try in $(seq 30); do
    xdotool mousemove --window "$window" 640 463 click 1 # Play
    await "$work/memory.log" 2 "Now playing Story" && break
done
if grep -q "Now playing Story" "$work/memory.log"; then
    sleep 3
    figure "peak memory after the map and a level (MiB)" "$(mib "$(kib VmHWM $game)")" MiB 170
else
    failed "peak memory" "the level never came"
fi
kill "$game"; wait "$game" 2>/dev/null

# 4. Growth: a level entered and left 50 times by the driver; the resident size is read
#    after the 5th and the 50th, while the driver waits for the file that says it was read.
for i in $(seq 50); do
    echo "open-level 1_1"
    echo "wait 3"
    if [ "$i" = 5 ] || [ "$i" = 50 ]; then
        echo "screenshot $work/loaded$i.png"
        echo "wait-until desktop-file read$i 60"
    fi
    printf '%s\n' "press Escape" "wait-until menu PauseMenu 5" "wait 1" "click Map" \
        "wait-until menu ConfirmationMenu 5" "wait 1" "click Yes" "wait-until menu LevelMenu 30" "wait 3"
done >"$work/growth.play"
"$build/nelka-drive" --user-dir "$work/growth" "$work/growth.play" >"$work/growth.log" 2>&1 &
driver=$!
declare -A resident
for i in 5 50; do
    until [ -f "$work/loaded$i.png" ] || ! kill -0 $driver 2>/dev/null; do sleep 0.02; done
    resident[$i]=$(kib VmRSS $driver)
    touch "$work/growth/Desktop/read$i"
done
if wait $driver && [ -n "${resident[50]}" ]; then
    # Noise: a page or two of the allocator's arenas either way; 2 MiB is well above it.
    figure "growth from load 5 to 50 ($(mib "${resident[5]}") MiB at 5) (MiB)" \
        "$(mib $((resident[50] - resident[5])))" MiB 2
else
    failed "growth over 50 loads" "the driver failed: $(grep -m1 -i 'fail\|error' "$work/growth.log")"
fi

# 6. Installed size.
if cmake --install "$build" --strip --prefix "$work/install" >/dev/null 2>"$work/install.log"; then
    figure "installed size (MiB)" "$(du -sm "$work/install" | cut -f1)" MiB 60
else
    failed "installed size" "$(tail -1 "$work/install.log")"
fi
exit $broken
