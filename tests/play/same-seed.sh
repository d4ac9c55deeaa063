#!/usr/bin/env bash
# Plays a level twice with one seed and fails unless both runs end alike (apart from
# the wall-clock time they took).
set -euo pipefail
drive="$1"; level="$2"; seed="$3"
run() { "$drive" --autoplay "$level" --seed "$seed" | tail -n 1 | sed 's/, *"wall_seconds": *[0-9.e+-]*//'; }
first="$(run)"
second="$(run)"
echo "$first"
if [ "$first" != "$second" ]; then
  echo "the second run differs: $second" >&2
  exit 1
fi
