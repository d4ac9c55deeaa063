#!/usr/bin/env bash
# Faults a player's machine can have, each met with a clear message and no saved progress
# lost: a disk that fills up during a day, a read-only user folder, a second copy of the game
# on the same saves, a file missing from the game's data, no audio output.
# Usage: faults.sh FAULT GAME DRIVER DATA_FOLDER
# Exits 77 (a skip) when the fault needs root and a mount that this machine refuses.
set -euo pipefail
fault="$1"; game="$2"; drive="$3"; data="$4"
here="$(cd "$(dirname "$0")" && pwd)"

# The disk and, for root, the read-only folder are mounts: made in a mount namespace of
# the test's own, which ends with it.
if [ "$fault" = full_disk ] || { [ "$fault" = read_only ] && [ "$(id -u)" -eq 0 ]; }; then
  if [ "$(id -u)" -ne 0 ]; then echo "skipped: $fault needs root for its mount" >&2; exit 77; fi
  if [ -z "${FAULTS_IN_NAMESPACE:-}" ]; then
    unshare -m true 2>/dev/null || { echo "skipped: no mount namespace can be made here" >&2; exit 77; }
    FAULTS_IN_NAMESPACE=1 exec unshare -m --propagation private "$0" "$@"
  fi
fi

work="$(mktemp -d)"
game_pid=""
cleanup() {
  [ -z "$game_pid" ] || kill -9 "$game_pid" 2>/dev/null || true
  umount "$work/user" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
user="$work/user"
log="$work/log"
mkdir -p "$user"

fail() { echo "FAIL ($fault): $*" >&2; [ -s "$log" ] && tail -n 30 "$log" >&2; exit 1; }
has() { grep -qF -- "$1" "$log"; }
expect_line() { has "$1" || fail "no line saying: $1"; }

# A player who has passed the first day with three stars, saved.
make_saves() { "$drive" --user-dir "$user" --autoplay 1_1 --seed 1 >"$work/saves.out" 2>"$log"; }
# The saves load in a new game and hold that day, and not the day played during the fault.
check_saves_kept() {
  [ -s "$user/preferences.xml" ] || fail "the preferences file is gone or empty"
  if compgen -G "$user/preferences.xml.tmp-*" >/dev/null; then fail "a temporary file was left beside the saves"; fi
  "$drive" --user-dir "$user" "$here/saves-kept.play" >"$work/kept.out" 2>"$log" ||
    fail "the saves made before the fault do not load as they were"
}

# The real game in an invisible window; its output goes to $log.
start_game() { SDL_VIDEODRIVER=offscreen "$game" --user-dir "$user" "$@" >"$log" 2>&1 & game_pid=$!; }
wait_for() {  # wait_for TEXT SECONDS: until the game's log holds TEXT
  for _ in $(seq $(($2 * 10))); do has "$1" && return 0; sleep 0.1; done
  return 1
}
# The game still runs, and a SIGTERM ends it cleanly.
end_game() {
  kill -0 "$game_pid" 2>/dev/null || fail "the game stopped by itself"
  kill -TERM "$game_pid"
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "the game exited with $status on SIGTERM"
}

# FILE, how it's met (start: the game's start; level: the first day), whether the game goes
# on, and the words its message must hold.
missing_case() {
  case "$1" in
    missing_picture) echo "Sprites/Loading/logo.png|start|goes on|picture 'Sprites/Loading/logo' not found (no .png or .jpg), wanted by scenes/Preloader.xml" ;;
    missing_music) echo "Audio/Music/Menu.nka|start|goes on|asset 'Audio/Music/Menu.nka' cannot be read from '%DATA%/Audio/Music/Menu.nka': No such file or directory (wanted by music 'Menu' of Sheets/SoundManager.nkc, which stays silent)" ;;
    missing_sound) echo "Audio/Sounds/coins.nka|level|goes on|asset 'Audio/Sounds/coins.nka' cannot be read from '%DATA%/Audio/Sounds/coins.nka': No such file or directory (wanted by sound" ;;
    missing_table) echo "Sheets/BalanceSheet.nkc|start|exits|the game can't go on: Sheets/BalanceSheet.nkc: the workbook is missing or unreadable (needed by" ;;
    missing_scene) echo "scenes/GUI.xml|start|exits|the game can't go on: no scene named 'GUI' (scenes/GUI.xml is missing)" ;;
    missing_level_table) echo "Sheets/Levels/1_1.nkc|level|exits|the game can't go on: Sheets/Levels/1_1.nkc: the workbook is missing or unreadable (needed by" ;;
    missing_level_scene) echo "scenes/01_louisiana_studio.xml|level|exits|the game can't go on: no scene named '01_louisiana_studio' (scenes/01_louisiana_studio.xml is missing)" ;;
    *) return 1 ;;
  esac
}

case "$fault" in
full_disk)
  mount -t tmpfs -o size=2m tmpfs "$user" 2>/dev/null || { echo "skipped: tmpfs mount refused" >&2; exit 77; }
  make_saves || fail "the first day could not be played and saved"
  # The disk fills up once the second day is under way; its end must be saved, and can't.
  "$drive" --user-dir "$user" --autoplay 1_2 --seed 1 >"$work/play.out" 2>"$log" &
  play=$!
  wait_for "level 1_2 started" 60 || fail "the second day never started"
  dd if=/dev/zero of="$user/filler" bs=4k 2>/dev/null || true
  wait "$play" || true
  grep -q '"ended": true' "$work/play.out" || fail "the game did not go on to the day's end: $(cat "$work/play.out")"
  expect_line "preferences not saved: writing '$user/preferences.xml (its new copy)' failed: No space left on device (the disk is full: the last good save is kept"
  has "preferences saved to" && fail "a save was reported although the disk is full"
  rm "$user/filler"
  check_saves_kept
  ;;
read_only)
  make_saves || fail "the first day could not be played and saved"
  # The real game once, as a player starts it: it leaves its lock file behind.
  start_game
  wait_for "Now playing Menu" 20 || fail "the game never came up"
  end_game
  if [ "$(id -u)" -eq 0 ]; then
    mount --bind "$user" "$user" && mount -o remount,bind,ro "$user" || { echo "skipped: read-only mount refused" >&2; exit 77; }
  else
    chmod a-w "$user"
  fi
  "$drive" --user-dir "$user" --autoplay 1_2 --seed 1 >"$work/play.out" 2>"$log" || true
  grep -q '"ended": true' "$work/play.out" || fail "the game did not go on to the day's end"
  expect_line "preferences not saved: no file can be made in '$user':"
  [ "$(grep -c "no file can be made" "$log")" -eq 1 ] || fail "the read-only folder was reported more than once"
  # The lock left from before still keeps a second copy off these saves.
  start_game
  wait_for "Now playing Menu" 20 || fail "the game never came up on the read-only folder"
  SDL_VIDEODRIVER=offscreen timeout 20 "$game" --user-dir "$user" >"$work/second.log" 2>&1 && fail "a second copy started"
  grep -qF "another copy of the game is already running" "$work/second.log" ||
    fail "the second copy said: $(cat "$work/second.log")"
  end_game
  if [ "$(id -u)" -eq 0 ]; then umount "$user"; else chmod u+w "$user"; fi
  check_saves_kept
  ;;
second_copy)
  start_game
  wait_for "Now playing Menu" 20 || fail "the first copy never came up"
  if SDL_VIDEODRIVER=offscreen timeout 20 "$game" --user-dir "$user" >"$work/second.log" 2>&1; then
    fail "the second copy started"
  fi
  grep -qF "nelka: another copy of the game is already running on the saves in $user; close it first" "$work/second.log" ||
    fail "the second copy said: $(cat "$work/second.log")"
  end_game
  ;;
no_audio)
  # No sound server to reach, whatever this machine has.
  ALSOFT_DRIVERS=pulse PULSE_SERVER=unix:/nonexistent start_game
  wait_for "Now playing Menu" 20 || fail "the game never came up without sound"
  sleep 3
  [ "$(grep -c "sound is off: no audio output device could be opened" "$log")" -eq 1 ] ||
    fail "'sound is off' was not said exactly once"
  end_game
  ;;
missing_*)
  row="$(missing_case "$fault")" || { echo "unknown fault $fault" >&2; exit 2; }
  IFS='|' read -r file when outcome message <<<"$row"
  copy="$work/data"
  cp -a "$data" "$copy"
  [ -f "$copy/$file" ] || fail "the data folder has no $file to take away"
  rm "$copy/$file"
  message="${message//%DATA%/$copy}"
  # Saves as the game that meets the fault would leave them on the whole data: the real
  # game's start stores its window's size, the automatic player's its own player.
  if [ "$when" = start ]; then
    "$drive" --user-dir "$user" "$here/saves.play" >/dev/null 2>"$log" || fail "no saves could be made"
    start_game
    wait_for "Now playing Menu" 20 || fail "the game never came up"
    end_game
  else
    make_saves || fail "the first day could not be played and saved"
  fi
  cp "$user/preferences.xml" "$work/before.xml"
  if [ "$when" = start ]; then
    start_game --data-dir "$copy"
    for _ in $(seq 150); do kill -0 "$game_pid" 2>/dev/null || break; has "Now playing Menu" && sleep 3 && break; sleep 0.1; done
    if [ "$outcome" = "goes on" ]; then
      has "Now playing Menu" || fail "the game did not come up"
      end_game
    else
      if ! timeout 20 tail --pid="$game_pid" -f /dev/null; then
        kill -9 "$game_pid"
        fail "the game kept running without $file"
      fi
      status=0
      wait "$game_pid" || status=$?
      game_pid=""
      [ "$status" -ne 0 ] || fail "the game exited with 0"
      tail -n 1 "$log" | grep -qF "nelka: $message" || fail "the last line is not the reason: $(tail -n 1 "$log")"
    fi
  else
    # The automatic player reports the day in its last line, whatever its exit status.
    "$drive" --user-dir "$user" --data-dir "$copy" --autoplay 1_1 --seed 1 >"$work/play.out" 2>"$log" || true
    if [ "$outcome" = "goes on" ]; then
      grep -q '"ended": true, [^}]*"errors": 0,' "$work/play.out" || fail "the day did not go on to its end without error"
    else
      grep -q '"ended": true' "$work/play.out" && fail "the day was played although its file is missing"
    fi
  fi
  expect_line "$message"
  if [ "$outcome" = exits ]; then
    cmp -s "$user/preferences.xml" "$work/before.xml" || fail "the saves were touched"
  else
    [ "$(grep -cF -- "$message" "$log")" -eq 1 ] || fail "the missing file was reported more than once"
  fi
  ;;
*)
  echo "unknown fault $fault" >&2
  exit 2
  ;;
esac
echo "$fault: met as it should be"
