#!/usr/bin/env bash
# What each further stamp costs: a 1920x1080 clip of noisy camera-like footage is stamped at
# like-source quality with the first stamp alone (a running date and time), then with one and
# two further text stamps, with a picture (a logo with transparency at 12 % of the height) and
# with an SVG drawing of a logo with text in its place.
# Each set is timed ROUNDS times, round by round, in processor time (the encoder's and its
# threads'); the medians are compared with the first stamp alone.
# Usage: bench/stamps/run.sh [SECONDS] [ROUNDS]      (default 6 s, 3 rounds)
# Targets: each further text stamp and a picture stamp cost at most 10 % of the encode time.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/setup.sh >/dev/null
seconds=${1:-6}
rounds=${2:-3}
cli=$PWD/build/src/orvelle-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
ffmpeg -v error -nostdin -f lavfi -i "testsrc2=size=1920x1080:rate=25,noise=alls=12:allf=t+u" \
    -t "$seconds" -pix_fmt yuv420p -c:v libx264 -preset veryfast -b:v 12M -maxrate 12M \
    -bufsize 24M "$work/camera.mp4"
ffmpeg -v error -nostdin -f lavfi -i "color=c=green:s=400x200,format=rgba" \
    -vf "geq=r=0:g=200:b=40:a='if(lt(X,W/2),255,90)'" -frames:v 1 -update 1 "$work/logo.png"
cat > "$work/logo.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="400" height="200">
  <rect width="200" height="200" fill="#00c828"/>
  <text x="210" y="130" font-family="DejaVu Sans" font-size="90" fill="#00c828">CAM</text>
</svg>
SVG
first=(--kind 17 --position Lower-right --quality like-source --out "$work/out")
mkdir -p "$work/out"
python3 - "$cli" "$work" "$rounds" "${first[@]}" <<'PY'
import resource, statistics, subprocess, sys, time
cli, work, rounds, first = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
text = ["--and", "--kind", "0", "--text", "CAM 2", "--position", "Upper-left"]
name = ["--and", "--kind", "4", "--position", "Center-top"]
logo = ["--and", "--picture", work + "/logo.png", "--size", "12%", "--position", "Upper-right"]
drawing = ["--and", "--picture", work + "/logo.svg", "--size", "12%", "--position", "Upper-right"]
sets = [("first stamp alone", []), ("+ one text stamp", text),
        ("+ two text stamps", text + name), ("+ one picture stamp", logo),
        ("+ one SVG picture stamp", drawing)]
def once(extra):
    # Processor time of the encoder and its threads: other work on a shared machine
    # stretches the wall-clock time far more than this.
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run([cli] + first + extra + [work + "/camera.mp4"], check=True,
                   stderr=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
# Round by round through every set, so that other work on the machine weighs on each alike.
times = {label: [] for label, _ in sets}
for _ in range(rounds):
    for label, extra in sets:
        times[label].append(once(extra))
base = statistics.median(times[sets[0][0]])
print(f"1920x1080, like-source, processor time, median of {rounds} rounds")
print(f"  {sets[0][0]:<24} {base:6.2f} s")
for label, extra in sets[1:]:
    t = statistics.median(times[label])
    stamps = 2 if label.startswith("+ two") else 1
    per = (t - base) / base * 100 / stamps
    print(f"  {label:<24} {t:6.2f} s  {per:+5.1f} % per stamp (target <= 10 %)")
PY
