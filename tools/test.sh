#!/usr/bin/env bash
# Installs what is needed, builds and runs the whole test suite.
# Usage: tools/test.sh [extra cmake arguments...]   (ORVO_BUILD_DIR picks the folder)
# The suites labelled "display" open windows: they run on a virtual screen of
# their own when xvfb-run is there (and skip without any display); the rest
# run with no display at all, whatever the caller's session has.
# ORVO_DISPLAY_ASAN_OPTIONS, when set, replaces ASAN_OPTIONS for the display
# suites (see .ci/run).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${ORVO_BUILD_DIR:-$root/build}"

"$root/tools/setup.sh"
"$root/tools/configure-and-build.sh" "$build_dir" "$@"

ctest_args=(--test-dir "$build_dir" --output-on-failure --timeout 300)
display_runner=()
if [ -n "${ORVO_DISPLAY_ASAN_OPTIONS:-}" ]; then display_runner=(env ASAN_OPTIONS="$ORVO_DISPLAY_ASAN_OPTIONS"); fi
if command -v xvfb-run >/dev/null; then display_runner+=(xvfb-run -a -s "-screen 0 1920x1080x24"); fi
status=0
env -u DISPLAY ctest "${ctest_args[@]}" --parallel "$(nproc)" --label-exclude display || status=$?
# One at a time: they share the screen and read back what it shows.
"${display_runner[@]}" ctest "${ctest_args[@]}" --label-regex display || status=$?
exit "$status"
