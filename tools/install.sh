#!/usr/bin/env bash
# Installs ORVO for the current user, as an installer would: copies the VST3
# bundle into ~/.vst3 and creates the preferences folder (the plug-in itself
# never creates folders).
# Usage: tools/install.sh [build-dir]   (default: build/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-${ORVO_BUILD_DIR:-$root/build}}"

bundle="$build_dir/kestrel/plugin/ORVO_artefacts/Release/VST3/ORVO.vst3"
if [ ! -d "$bundle" ]; then
  echo "No release VST3 bundle at $bundle: build first (tools/run.sh)" >&2
  exit 1
fi
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/ORVO.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/ORVO.vst3"

config_home="${XDG_CONFIG_HOME:-}"
case "$config_home" in
  /*) ;;
  *) config_home="$HOME/.config" ;;
esac
mkdir -p "$config_home/Corvane/ORVO"
echo "Preferences folder: $config_home/Corvane/ORVO"
