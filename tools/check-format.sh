#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from the style in
# .clang-format; prints the files that do. Fix with: tools/check-format.sh --fix
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc' '*.c')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
clang-format --dry-run --Werror "${files[@]}"
echo "Format check passed: ${#files[@]} files follow .clang-format"
