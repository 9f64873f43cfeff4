#!/usr/bin/env bash
# Starts the real program on a virtual display, finds its window and closes it.
# Usage: smoke.sh PATH-TO-orvelle
set -euo pipefail
app=$1
here=$(cd "$(dirname "$0")" && pwd)
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME=$config
unset QT_QPA_PLATFORM
exec xvfb-run -a -s "-screen 0 1280x800x24" /usr/bin/python3 "$here/close_window.py" "$app"
