#!/usr/bin/env bash
# Starts the real program on a virtual display: once it is only closed; once it is started
# with a video, which is stamped with Alt+S and stopped with Esc before the window is closed.
# Usage: smoke.sh PATH-TO-orvelle
set -euo pipefail
app=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The list is kept in the data folder: a private one, so no queue of the user is read or written.
# The program's runtime folder too, so nothing of the run stays behind.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

# The results go beside the source, and the clip is long enough to be stopped.
mkdir -p "$XDG_CONFIG_HOME/Kestrana"
printf '[Orvelle]\nOption8=False\nOption9=True\n' > "$XDG_CONFIG_HOME/Kestrana/Kestrana.ini"
ffmpeg -v error -nostdin -y -f lavfi -i testsrc=size=1280x720:rate=25 -frames:v 750 \
       -pix_fmt yuv420p -preset ultrafast "$work/clip.mp4"

xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  /usr/bin/python3 "$1/close_window.py" "$2" &&
  /usr/bin/python3 "$1/stamp_and_stop.py" "$2" "$3"' smoke "$here" "$app" "$work/clip.mp4"
