#!/usr/bin/env bash
# Fresh machine to running ORVO: installs what is needed, builds in release
# mode, installs the VST3 for the current user and renders a short demo
# through the installed plug-in with one of its factory presets.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${ORVO_BUILD_DIR:-$root/build}"
program="${ORVO_DEMO_PROGRAM:-4}"
demo="$build_dir/orvo-demo.wav"

"$root/tools/setup.sh"
"$root/tools/configure-and-build.sh" "$build_dir" -DCMAKE_BUILD_TYPE=Release
"$root/tools/install.sh" "$build_dir"
"$build_dir/host/orvo_host" "$HOME/.vst3/ORVO.vst3" --program "$program" --seconds 8 --out "$demo"
echo "Demo rendered through the installed plug-in: $demo"
