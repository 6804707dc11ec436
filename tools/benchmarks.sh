#!/usr/bin/env bash
# Runs every benchmark program of a release build.
# Usage: tools/benchmarks.sh [build-dir]   (default: build/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-${ORVO_BUILD_DIR:-$root/build}}"
for program in dsp/orvo_dsp_benchmarks cvcl/orvo_cvcl_benchmarks kestrel/engine/orvo_kestrel_engine_benchmarks \
  kestrel/plugin/orvo_kestrel_plugin_benchmarks; do
  "$build_dir/$program" --benchmark_min_time=0.2
done
