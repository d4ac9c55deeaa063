#!/usr/bin/env bash
# Plays a script with the outside services recorded and fails unless their calls, in order,
# are those of the expected journal. Scores are left out of the comparison: they belong to
# the levels' balance, not to the services.
# Usage: check-journal.sh DRIVER SDK_LIBRARY SCRIPT EXPECTED [DRIVER OPTIONS...]
set -euo pipefail
drive="$1"; library="$2"; script="$3"; expected="$4"; shift 4
journal="$(mktemp)"
trap 'rm -f "$journal"' EXIT
"$drive" --sdk-library "$library" --services-journal "$journal" "$@" "$script" > /dev/null
if ! diff -u "$expected" <(sed -E 's/score=[0-9]+/score=N/' "$journal"); then
  echo "the services heard otherwise than $expected expects (above: - expected, + heard)" >&2
  exit 1
fi
