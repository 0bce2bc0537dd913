#!/usr/bin/env bash
# What ./play builds needs none of the tests' packages: the game configures and its build
# system has the game's targets with GoogleTest and Google Benchmark out of reach, as on a
# machine that tools/install-deps game made.
# Usage: game_alone.sh SOURCE_FOLDER
set -euo pipefail
source=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
# The options ./play gives a tree of its own.
options=$(grep -o -- '-DTROMBIX_TESTS=OFF -DTROMBIX_BENCH=OFF' "$source/play") ||
  { echo "FAIL: ./play does not leave out the tests and the benchmarks" >&2; exit 1; }
# shellcheck disable=SC2086
if ! cmake -S "$source" -B "$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo $options \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$tree/log" 2>&1; then
  cat "$tree/log" >&2
  echo "FAIL: the game alone does not configure without GoogleTest and Google Benchmark" >&2
  exit 1
fi
targets=$(cmake --build "$tree" --target help)
grep -q '\.\.\. trombix$' <<<"$targets" || { echo "FAIL: no target trombix" >&2; exit 1; }
if grep -qE '\.\.\. (test_|bench_)' <<<"$targets"; then
  echo "FAIL: the game alone has targets of tests or benchmarks" >&2
  exit 1
fi
echo PASS
