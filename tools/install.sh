#!/usr/bin/env bash
# Installs ORVO for the current user, as an installer would: creates the
# preferences folder (the plug-in itself never creates folders).
set -euo pipefail

config_home="${XDG_CONFIG_HOME:-}"
case "$config_home" in
  /*) ;;
  *) config_home="$HOME/.config" ;;
esac
mkdir -p "$config_home/Corvane/ORVO"
echo "Preferences folder: $config_home/Corvane/ORVO"
