#!/usr/bin/env bash
# A longer libFuzzer run of one target: scripts/fuzz.sh <target> [seconds] [libFuzzer options...]
# Builds with clang in build-fuzz/, then fuzzes with the target's corpus as seed. The fuzzer takes
# the target's own options first, one a line in fuzz/<target>.options when there is such a file
# (a -max_len for seeds too large to mutate quickly, a -timeout so that a hang is reported within
# a run), then the options after the seconds as they are, which win over the target's. Every
# sanitizer report stops the run and leaves its input as a crash file, as in the sanitizer suite;
# options given in ASAN_OPTIONS or UBSAN_OPTIONS are kept, but cannot make a report go on.
set -euo pipefail
target=${1:?usage: scripts/fuzz.sh <target> [seconds]}
seconds=${2:-300}
shift $(( $# < 2 ? $# : 2 ))
root=$(cd "$(dirname "$0")/.." && pwd)
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DRZ_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build-fuzz" --target "$target" -j"$(nproc)"
mkdir -p "$root/build-fuzz/corpus-$target"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}halt_on_error=1"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}halt_on_error=1:print_stacktrace=1"
defaults=()
[[ -f "$root/fuzz/$target.options" ]] && mapfile -t defaults < "$root/fuzz/$target.options"
"$root/build-fuzz/fuzz/$target" -max_total_time="$seconds" "${defaults[@]}" "$@" "$root/build-fuzz/corpus-$target" "$root/fuzz/corpus/$target"
