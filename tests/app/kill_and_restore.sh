#!/usr/bin/env bash
# Starts the real program on a virtual display with two videos, kills it with SIGKILL while
# the second is being stamped, starts it again and stamps the rest.
# Usage: kill_and_restore.sh PATH-TO-orvelle PATH-TO-queue_dump
set -euo pipefail
app=$1
dump=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
unset QT_QPA_PLATFORM

# The results go beside the sources; the second clip is long enough to be killed in.
mkdir -p "$XDG_CONFIG_HOME/Kestrana"
printf '[Orvelle]\nOption8=False\nOption9=True\n' > "$XDG_CONFIG_HOME/Kestrana/Kestrana.ini"
ffmpeg -v error -nostdin -y -f lavfi -i testsrc=size=160x120:rate=25 -frames:v 10 \
       -pix_fmt yuv420p "$work/clip_1.mp4"
ffmpeg -v error -nostdin -y -f lavfi -i testsrc=size=1280x720:rate=25 -frames:v 750 \
       -pix_fmt yuv420p -preset ultrafast "$work/clip_2.mp4"

# Not exec: the trap has to run when the script ends.
xvfb-run -a -s "-screen 0 1280x800x24" /usr/bin/python3 "$here/kill_and_restore.py" \
    "$app" "$dump" "$work/clip_1.mp4" "$work/clip_2.mp4" "$XDG_DATA_HOME"
