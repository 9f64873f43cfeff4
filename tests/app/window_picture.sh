#!/usr/bin/env bash
# The README's picture of the window: the real window on a virtual display, the sample
# videos queued, the stamp previewed; what the display shows of it is saved as PNG.
# Usage: window_picture.sh PATH-TO-window_picture PROGRAM-FOLDER PICTURE.png
# (from the project folder: tests/app/window_picture.sh build/tests/window_picture build/src docs/window.png)
set -euo pipefail
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
# The program's runtime folder too, so nothing of the run stays behind.
export XDG_RUNTIME_DIR=$config/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_CONFIG_HOME=$config
# Dates and times as a US English user sees them.
export LANG=en_US.UTF-8
unset LC_ALL LC_TIME
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x800x24" "$1" "$2" "$3"
