#!/usr/bin/env bash
# Time from a change of a choice in the window to the new preview shown, on a 1920x1080
# H.264 video of ten seconds made for the purpose, with the first stamp alone and with a
# further text stamp and a picture. Usage: bench/preview/run.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/setup.sh >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -v error -nostdin -f lavfi -i testsrc2=size=1920x1080:rate=30 -t 10 -pix_fmt yuv420p \
    -c:v libx264 -preset veryfast "$work/hd.mp4"
ffmpeg -v error -nostdin -f lavfi -i "color=c=green:s=400x200,format=rgba" \
    -vf "geq=r=0:g=200:b=40:a='if(lt(X,W/2),255,90)'" -frames:v 1 -update 1 "$work/logo.png"
build/bench/preview_bench "$work/hd.mp4" "${1:-21}" "$work/logo.png"
