#!/usr/bin/env bash
# SIGTERM ends the game at once, saving, without the question a closed window would ask:
# the real game runs in an invisible window, is sent the signal once it is up, and must
# exit cleanly within a few seconds, having written its preferences.
set -euo pipefail
game="$1"
user="$(mktemp -d)"
log="$user/log"
trap 'rm -rf "$user"' EXIT
SDL_VIDEODRIVER=offscreen "$game" --user-dir "$user" >"$log" 2>&1 &
pid=$!
for _ in $(seq 100); do
  grep -q "Now playing Menu" "$log" && break
  sleep 0.1
done
grep -q "Now playing Menu" "$log" || { echo "the game never came up" >&2; cat "$log" >&2; kill -9 $pid; exit 1; }
kill -TERM $pid
for _ in $(seq 50); do
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
if kill -0 $pid 2>/dev/null; then
  echo "the game is still running 5 s after SIGTERM" >&2
  kill -9 $pid
  exit 1
fi
wait $pid || { echo "the game exited with $? after SIGTERM" >&2; cat "$log" >&2; exit 1; }
[ -s "$user/preferences.xml" ] || { echo "no preferences were written" >&2; exit 1; }
echo "ended cleanly on SIGTERM"
