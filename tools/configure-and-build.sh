#!/usr/bin/env bash
# Configures and builds the project into a build folder.
# Usage: tools/configure-and-build.sh <build-dir> [extra cmake arguments...]
# ORVO_BUILD_TARGETS (space-separated) limits the build to those targets.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$1"; shift
cmake -S "$root" -B "$build_dir" -G Ninja "$@"
targets=()
for t in ${ORVO_BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
