#!/usr/bin/env bash
# Builds the fuzz targets with clang-14, AddressSanitizer, UndefinedBehaviorSanitizer
# and libFuzzer, runs each target's regression inputs, then fuzzes every target
# for the given time, all at once, one process (one core) each.
# Usage: tools/fuzz.sh [seconds per target, default 60] [target...]
#   (ORVO_FUZZ_BUILD_DIR picks the build folder, build-fuzz by default)
# Fails on any finding: a crash, a sanitizer report, a leak, an input that takes
# more than 10 s or more than 2 GB. A finding's input is left in
# <build>/fuzz-findings/<target>/; run the target's program on that file to see
# it again. What a run discovers is kept in <build>/fuzz-corpus/<target>/, so a
# later run starts from there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
build_dir="${ORVO_FUZZ_BUILD_DIR:-$root/build-fuzz}"

"$root/tools/setup.sh"
ORVO_BUILD_TARGETS=orvo_fuzzers "$root/tools/configure-and-build.sh" "$build_dir" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DORVO_FUZZ=ON -DBUILD_TESTING=OFF

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
options=(-timeout=10 -rss_limit_mb=2048)
logs="$build_dir/fuzz-logs"
mkdir -p "$logs"
# The targets' scratch folders: an input that crashes a target leaves its
# folder behind, here rather than in the system's temporary folder.
export TMPDIR="$build_dir/fuzz-tmp"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"

# Regression inputs first: each one once, then fuzzing from the seed corpus
# and whatever earlier runs found.
fuzz_target() {
  local name="$1" folder="$2" program="$3"
  local findings="$build_dir/fuzz-findings/$name" corpus="$build_dir/fuzz-corpus/$name"
  mkdir -p "$findings" "$corpus"
  # One at a time: libFuzzer stops at the first input that fails.
  local input failed=0
  : >"$logs/$name-regressions.log"
  for input in "$root/$folder"/regressions/*; do
    [ -e "$input" ] || continue
    if ! "$program" "${options[@]}" -artifact_prefix="$findings/" "$input" >>"$logs/$name-regressions.log" 2>&1; then
      echo "$name: regression input ${input#"$root/"} fails; see $logs/$name-regressions.log" >&2
      failed=1
    fi
  done
  [ "$failed" -eq 0 ] || return 1
  "$program" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/" \
    "$corpus" "$root/$folder/corpus" >"$logs/$name.log" 2>&1 || {
    echo "$name: finding; see $logs/$name.log and $findings/" >&2
    return 1
  }
}

pids=()
names=()
while IFS=: read -r name folder program; do
  [ -n "$name" ] || continue
  if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
  fuzz_target "$name" "$folder" "$program" &
  pids+=("$!")
  names+=("$name")
done <"$build_dir/fuzzers.txt"
if [ ${#pids[@]} -eq 0 ]; then
  echo "no such fuzz target: $*" >&2
  exit 2
fi

status=0
for i in "${!pids[@]}"; do
  name="${names[$i]}"
  if wait "${pids[$i]}"; then result=passed; else result=FAILED; status=1; fi
  # libFuzzer's last status line carries the executions and the coverage.
  last="$(grep -E '^#[0-9]+' "$logs/$name.log" 2>/dev/null | tail -n 1 || true)"
  echo "$name: $result ${last:-(no fuzzing)}"
done
exit "$status"
