#!/usr/bin/env bash
# How the stamped video compares with its source: sources shaped as real footage (camera and
# phone clips, HEVC with HLG and HDR10, AV1, 4:4:4, an odd size, a fragmented MP4, an MPEG
# program stream, broadcast MPEG-2) are stamped with the old command line (x264 ultrafast
# CRF 23 for .mp4, "-q:v 1" for the rest) and with this build's default (--quality
# like-source, or the quality given), and each result is measured: SSIM against the source
# above the stamp, size against the source's, and the encoding's processor time against a
# reference's.
# The reference is the old command, or, with BASELINE_CLI=PATH (an orvelle-cli of another
# build), that build's own command for the same file.
# Usage: bench/fidelity/run.sh [SECONDS] [QUALITY]     (default 4 s, like-source)
# Targets for like-source: SSIM >= 0.97, size <= 1.5x the source's, time <= 1.6x the
# reference's (against the old command: 1.6x for .mp4 sources, 1.0x for the others).
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/setup.sh >/dev/null
seconds=${1:-4}
quality=${2:-like-source}
cli=$PWD/build/src/orvelle-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Private settings: the stamp's look is the same on every machine.
export XDG_CONFIG_HOME=$work/config
# The AV1 encoder's library keeps to errors on the error stream.
export SVT_LOG=1
mkdir -p "$work/src" "$work/old" "$work/new"

gen() { ffmpeg -v error -nostdin -y "$@"; }
audio=(-f lavfi -i "sine=frequency=440:duration=$seconds")
# Noisy camera footage: moving pattern with grain, 12 Mb/s.
gen -f lavfi -i "testsrc2=size=1920x1080:rate=25,noise=alls=12:allf=t+u" "${audio[@]}" \
    -t "$seconds" -pix_fmt yuv420p -c:v libx264 -preset veryfast -b:v 12M -maxrate 12M \
    -bufsize 24M -c:a aac -b:a 128k "$work/src/camera.mp4"
# A phone clip: little grain, 1 Mb/s.
gen -f lavfi -i "testsrc2=size=1920x1080:rate=30,noise=alls=3:allf=t" "${audio[@]}" \
    -t "$seconds" -pix_fmt yuv420p -c:v libx264 -preset veryfast -b:v 1M -maxrate 1M \
    -bufsize 2M -c:a aac -b:a 96k "$work/src/phone.mp4"
gen -f lavfi -i "testsrc2=size=1920x1080:rate=25,noise=alls=6:allf=t" "${audio[@]}" \
    -t "$seconds" -pix_fmt yuv420p -c:v libx265 -preset ultrafast -b:v 4M \
    -x265-params log-level=error -tag:v hvc1 -c:a aac "$work/src/hevc.mov"
gen -f lavfi -i "testsrc2=size=1280x720:rate=25,noise=alls=6:allf=t" "${audio[@]}" \
    -t "$seconds" -pix_fmt yuv420p -c:v libvpx-vp9 -deadline realtime -cpu-used 8 -b:v 2M \
    -c:a libopus "$work/src/web.webm"
gen -f lavfi -i "testsrc2=size=640x480:rate=25,noise=alls=6:allf=t" "${audio[@]}" \
    -t "$seconds" -c:v mpeg4 -q:v 4 -c:a libmp3lame "$work/src/old.avi"
gen -f lavfi -i "testsrc2=size=1920x1080:rate=25,noise=alls=6:allf=t" "${audio[@]}" \
    -t "$seconds" -pix_fmt yuv420p -c:v mpeg2video -b:v 15M -maxrate 15M -bufsize 9M \
    -flags +ilme+ildct -top 1 -c:a mp2 "$work/src/broadcast.ts"
# A phone's clip in a dim room: heavy grain at 1 Mb/s.
gen -f lavfi -i "testsrc2=size=1920x1080:rate=30,noise=alls=14:allf=t" "${audio[@]}" \
    -t "$seconds" -pix_fmt yuv420p -c:v libx264 -preset veryfast -b:v 1M -maxrate 1M \
    -bufsize 2M -c:a aac -b:a 96k "$work/src/phone-noisy.mp4"
# A phone's HEVC clip at 12.7 Mb/s.
x265=(-c:v libx265 -preset fast -x265-params log-level=error -tag:v hvc1)
gen -f lavfi -i "testsrc2=size=1920x1080:rate=30,noise=alls=8:allf=t" "${audio[@]}" \
    -t "$seconds" -pix_fmt yuv420p "${x265[@]}" -b:v 12700k -c:a aac "$work/src/phone-hevc.mp4"
# A phone's 10-bit HLG clip.
gen -f lavfi -i "testsrc2=size=1920x1080:rate=30,noise=alls=6:allf=t" "${audio[@]}" \
    -t "$seconds" -pix_fmt yuv420p10le -color_primaries bt2020 -color_trc arib-std-b67 \
    -colorspace bt2020nc "${x265[@]}" -b:v 10M -c:a aac "$work/src/phone-hlg.mp4"
# HDR10: PQ with its mastering display and light levels in the stream.
gen -f lavfi -i "testsrc2=size=1920x1080:rate=24,noise=alls=6:allf=t" "${audio[@]}" \
    -t "$seconds" -pix_fmt yuv420p10le -color_primaries bt2020 -color_trc smpte2084 \
    -colorspace bt2020nc -c:v libx265 -preset fast -tag:v hvc1 -b:v 8M -x265-params \
    "log-level=error:master-display=G(13250,34500)B(7500,3000)R(34000,16000)WP(15635,16450)L(10000000,50):max-cll=1000,400" \
    -c:a aac "$work/src/hdr10.mp4"
gen -f lavfi -i "testsrc2=size=1920x1080:rate=30,noise=alls=6:allf=t" "${audio[@]}" \
    -t "$seconds" -pix_fmt yuv420p -c:v libsvtav1 -preset 8 -b:v 3M -c:a libopus \
    "$work/src/av1.mkv"
gen -f lavfi -i "testsrc2=size=1280x720:rate=25,noise=alls=6:allf=t" "${audio[@]}" \
    -t "$seconds" -pix_fmt yuv444p -c:v libx264 -preset veryfast -b:v 4M -c:a aac \
    "$work/src/full-color.mp4"
gen -f lavfi -i "testsrc2=size=641x481:rate=25,noise=alls=6:allf=t" "${audio[@]}" \
    -t "$seconds" -c:v mpeg4 -q:v 4 -c:a libmp3lame "$work/src/odd-size.avi"
gen -f lavfi -i "testsrc2=size=1920x1080:rate=30,noise=alls=6:allf=t" "${audio[@]}" \
    -t "$seconds" -pix_fmt yuv420p -c:v libx264 -preset veryfast -b:v 6M -g 30 -c:a aac \
    -movflags frag_keyframe+empty_moov+default_base_moof "$work/src/action-fragmented.mp4"
gen -f lavfi -i "testsrc2=size=720x576:rate=25,noise=alls=6:allf=t" "${audio[@]}" \
    -t "$seconds" -pix_fmt yuv420p -c:v mpeg2video -b:v 6M -maxrate 8M -bufsize 1835k \
    -c:a mp2 -f vob "$work/src/camcorder.ps"

font=$(fc-match -f '%{file}' 'DejaVu Sans')
stamp="drawtext=fontfile=$font:text=2026-12-13 07\\\\:30\\\\:00:x=(w-tw):y=h-(1*lh):fontsize=24:fontcolor=0xFFFFFF"

# The processor time (user and system) a command's processes take: a second load on the
# machine changes it far less than the time on the clock.
TIMEFORMAT='%3U %3S'
cpu_seconds() { { time "$@" > /dev/null 2>&1; } 2>&1 | awk '{ print $1 + $2 }'; }
calc() { awk "BEGIN { print ($1) }"; }
# SSIM over the top 70 % of the picture, the stamp being at the bottom; the source is
# deinterlaced as both commands deinterlace it.
ssim() {
    ffmpeg -nostdin -i "$1" -i "$2" -filter_complex \
        "[0:v:0]yadif=deint=interlaced,crop=iw:ih*0.7:0:0[a];[1:v:0]crop=iw:ih*0.7:0:0[b];[a][b]ssim" \
        -f null - 2>&1 | sed -n 's/.* All:\([0-9.]*\).*/\1/p' | tail -n 1
}

printf '%-22s %-58s %6s %6s %6s  %s\n' source "encoder and settings" SSIM size time verdict
for path in "$work"/src/*; do
    name=$(basename "$path")
    ext=${name##*.}
    if [ "$ext" = mp4 ]; then
        old_options=(-crf 23 -vf "yadif=deint=interlaced,$stamp" -fps_mode passthrough -preset ultrafast)
        time_target=1.6
    else
        old_options=(-vf "yadif=deint=interlaced,$stamp" -fps_mode passthrough -q:v 1)
        time_target=1.0
    fi
    # A program stream's name says no container to the encoder.
    [ "$ext" = ps ] && old_options+=(-f vob)
    if [ -n "${BASELINE_CLI:-}" ]; then
        ref_line=$("$BASELINE_CLI" --dry-run --quality "$quality" --kind 0 \
            --text "2026-12-13 07:30:00" --color FFFFFF --font "DejaVu Sans" \
            --out "$work/old" "$path" 2>/dev/null)
        old_time=$(cpu_seconds sh -c "$ref_line")
        time_target=1.6
    else
        old_time=$(cpu_seconds ffmpeg -v error -nostdin -y -i "$path" "${old_options[@]}" \
            "$work/old/$name")
    fi
    reference=$(ls "$work/old/${name%.*}".* 2>/dev/null | head -n 1)

    line=$("$cli" --dry-run --quality "$quality" --kind 0 --text "2026-12-13 07:30:00" \
        --color FFFFFF --font "DejaVu Sans" --out "$work/new" "$path" 2>/dev/null)
    new_time=$(cpu_seconds sh -c "$line")
    # A source no muxer writes gets a .mkv name.
    result=$(ls "$work/new/${name%.*}".* 2>/dev/null | head -n 1)

    settings=$(echo "$line" | grep -o -- '-c:0 .* -fps_mode:0' | sed 's/ -fps_mode:0//;s/-c:0 //')
    value=$(ssim "$path" "$result")
    size=$(calc "$(stat -c %s "$result") / $(stat -c %s "$path")")
    time=$(calc "$new_time / $old_time")
    old_size=$(calc "$(stat -c %s "$reference") / $(stat -c %s "$path")")
    verdict=ok
    if [ "$quality" = like-source ]; then
        missed=()
        [ "$(calc "$value < 0.97")" = 1 ] && missed+=("SSIM")
        [ "$(calc "$size > 1.5")" = 1 ] && missed+=("size")
        [ "$(calc "$time > $time_target")" = 1 ] && missed+=("time>${time_target}x")
        [ ${#missed[@]} -eq 0 ] || verdict="missed: ${missed[*]}"
    fi
    printf '%-22s %-58s %6.3f %5.2fx %5.2fx  %s (reference: %.2fx size, SSIM %.3f, %.1f s of processor time)\n' \
        "$name" "$settings" "$value" "$size" "$time" "$verdict" "$old_size" \
        "$(ssim "$path" "$reference")" "$old_time"
done
