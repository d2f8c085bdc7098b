#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test suite.
# With RZ_SANITIZE=ON in the environment the build uses AddressSanitizer and UBSan (build-asan/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
sanitize=${RZ_SANITIZE:-OFF}
build="$root/build"
[ "$sanitize" = "ON" ] && build="$root/build-asan"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRZ_SANITIZE="$sanitize" -DRZ_TESTS=ON
cmake --build "$build" -j"$(nproc)"
cd "$build" && ctest --output-on-failure -j"$(nproc)"
