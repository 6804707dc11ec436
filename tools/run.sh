#!/usr/bin/env bash
# Fresh machine to running ORVO: installs what is needed, builds in release
# mode, installs for the current user and runs the main job (for now the DSP benchmarks).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${ORVO_BUILD_DIR:-$root/build}"

"$root/tools/setup.sh"
"$root/tools/configure-and-build.sh" "$build_dir" -DCMAKE_BUILD_TYPE=Release
"$root/tools/install.sh"
"$build_dir/dsp/orvo_dsp_benchmarks" --benchmark_min_time=0.2
"$build_dir/cvcl/orvo_cvcl_benchmarks" --benchmark_min_time=0.2
"$build_dir/kestrel/engine/orvo_kestrel_engine_benchmarks" --benchmark_min_time=0.2
