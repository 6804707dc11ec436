#!/usr/bin/env bash
# Installs what is needed, builds and runs the whole test suite.
# Usage: tools/test.sh [extra cmake arguments...]   (ORVO_BUILD_DIR picks the folder)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${ORVO_BUILD_DIR:-$root/build}"

"$root/tools/setup.sh"
"$root/tools/configure-and-build.sh" "$build_dir" "$@"
ctest --test-dir "$build_dir" --parallel "$(nproc)" --output-on-failure --timeout 300
