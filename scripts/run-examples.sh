#!/usr/bin/env bash
# Installs the dependencies, builds the tool and runs it on the topic scripts of examples/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target dialog-slm -j"$(nproc)"
out="$root/build/examples-out/"
status=0
for lang in enu frf; do
  "$root/build/src/driver/dialog-slm" "$lang" "$out" "$root/examples" || status=$?
done
echo "sentence files: $out"
ls -R "$out" 2>/dev/null || true
exit $status
