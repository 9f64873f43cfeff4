"""Compares orvelle-cli with the bare encoder commands it runs (see run.sh)."""
import os
import resource
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

CLI = os.path.abspath(sys.argv[1])
BATCHES = [("12 x 1 s 320x240", 12, 1, "320x240"), ("4 x 10 s 1280x720", 4, 10, "1280x720")]


def make_clips(folder, count, seconds, size):
    clips = []
    for i in range(count):
        path = os.path.join(folder, f"clip{i:02d}.mp4")
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                        f"testsrc=size={size}:rate=25:duration={seconds}",
                        "-pix_fmt", "yuv420p", path], check=True)
        clips.append(path)
    return clips


def split_command_line(line):
    """Splits a dry-run line: it is written for a POSIX shell."""
    return shlex.split(line)


def probe_cost(clips):
    start = time.monotonic()
    for clip in clips:
        subprocess.run(["ffmpeg", "-i", clip], stderr=subprocess.DEVNULL)
    return (time.monotonic() - start) / len(clips)


def run_bare(commands):
    start = time.monotonic()
    for command in commands:
        subprocess.run(command, stdin=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    elapsed = time.monotonic() - start
    for command in commands:
        os.remove(command[-1])
    return elapsed


def run_cli(arguments, folder, outputs):
    """Runs orvelle-cli, sampling its own peak memory (VmHWM, encoder not included)."""
    start = time.monotonic()
    process = subprocess.Popen([CLI, *arguments], cwd=folder, stderr=subprocess.DEVNULL)
    peak_kb = 0
    while process.poll() is None:
        try:
            with open(f"/proc/{process.pid}/status") as status:
                for line in status:
                    if line.startswith("VmHWM:"):
                        peak_kb = max(peak_kb, int(line.split()[1]))
        except OSError:
            pass
        time.sleep(0.01)
    elapsed = time.monotonic() - start
    if process.returncode != 0:
        raise SystemExit("orvelle-cli failed")
    for output in outputs:
        os.remove(output)
    return elapsed, peak_kb


def main():
    peak_kb = 0
    for title, count, seconds, size in BATCHES:
        folder = tempfile.mkdtemp(prefix="orvelle-bench-")
        try:
            clips = make_clips(folder, count, seconds, size)
            names = [os.path.basename(c) for c in clips]
            args = ["--font", "DejaVu Sans", "--text", "Bench 10:30"]
            dry = subprocess.run([CLI, "--dry-run", *args, *names], cwd=folder,
                                 capture_output=True, text=True, check=True)
            commands = [split_command_line(line) for line in dry.stdout.splitlines()]
            outputs = [command[-1] for command in commands]

            # Alternate the two and keep the best of three of each, so neither gains from
            # a warmer cache.
            bare_times, our_times = [], []
            for _ in range(3):
                bare_times.append(run_bare(commands))
                elapsed, peak = run_cli([*args, *names], folder, outputs)
                our_times.append(elapsed)
                peak_kb = max(peak_kb, peak)
            bare, ours = min(bare_times), min(our_times)
            probe = probe_cost(clips)
            extra_ms = (ours - bare) / count * 1000
            print(f"{title}: bare encoder {bare:.2f} s, orvelle-cli {ours:.2f} s, "
                  f"ratio {ours / bare:.3f}, extra per file {extra_ms:.0f} ms "
                  f"(probe alone {probe * 1000:.0f} ms; target: probe + 15 ms)")
        finally:
            shutil.rmtree(folder)
    print(f"peak memory of orvelle-cli itself: {peak_kb / 1024:.1f} MB (target under 60 MB)")


if __name__ == "__main__":
    main()
