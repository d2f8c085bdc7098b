#!/usr/bin/env bash
# A longer libFuzzer run of one target: scripts/fuzz.sh <target> [seconds]
# Builds with clang in build-fuzz/, then fuzzes with the target's corpus as seed.
set -euo pipefail
target=${1:?usage: scripts/fuzz.sh <target> [seconds]}
seconds=${2:-300}
root=$(cd "$(dirname "$0")/.." && pwd)
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DRZ_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build-fuzz" --target "$target" -j"$(nproc)"
mkdir -p "$root/build-fuzz/corpus-$target"
"$root/build-fuzz/fuzz/$target" -max_total_time="$seconds" "$root/build-fuzz/corpus-$target" "$root/fuzz/corpus/$target"
