#!/usr/bin/env bash
# Runs one fuzz target of the fuzz build for longer than the smoke run:
#   fuzz/run.sh NAME [SECONDS] [JOBS]
# e.g. fuzz/run.sh tmx 600. Builds the fuzz build first; the corpus it grows
# stays in build/fuzz/fuzz/corpus_NAME, crashes land in build/fuzz/fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
name="$1"
seconds="${2:-600}"
jobs="${3:-1}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "fuzz_$name" content >/dev/null
ctest --preset fuzz -R "^fuzz_${name}_seeds$" >/dev/null
# The same options as the smoke run (its dictionary included), taken from CTest.
args=$(ctest --preset fuzz -R "^fuzz_${name}$" --show-only=json-v1 |
  python3 -c 'import json,sys; t=json.load(sys.stdin)["tests"][0]["command"]; print(" ".join(a for a in t[1:-1] if not a.startswith("-max_total_time")))')
cd build/fuzz/fuzz
# shellcheck disable=SC2086
parallel=()
# Several jobs write their output to fuzz-N.log in build/fuzz/fuzz.
((jobs > 1)) && parallel=(-jobs="$jobs" -workers="$jobs")
exec "./fuzz_$name" $args -max_total_time="$seconds" "${parallel[@]}" "corpus_$name"
