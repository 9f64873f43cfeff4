"""Compares orvelle-cli with the bare encoder commands it runs (see run.sh).

Usage: bench.py ORVELLE_CLI INSPECT_BENCH WINDOW_BENCH [ROUNDS]
"""
import os
import shlex
import statistics
import shutil
import subprocess
import sys
import tempfile
import time

CLI = os.path.abspath(sys.argv[1])
INSPECT = os.path.abspath(sys.argv[2])
WINDOW = os.path.abspath(sys.argv[3])
ROUNDS = max(3, int(sys.argv[4])) if len(sys.argv) > 4 else 3
# The window's "Files at once": one at a time, and its own choice, which should never be slower.
WINDOW_VARIANTS = [("window, 1 at once", "1"), ("window, Automatic", "0")]
# Each batch with the ratio to the plain loop that each way of running should stay under.
BATCHES = [("12 x 1 s 320x240", 12, 1, "320x240", {"orvelle-cli": 1.05, "--jobs 2": 0.80}),
           ("4 x 10 s 1280x720", 4, 10, "1280x720", {"--jobs 2": 0.90})]
LOOK = ["--kind", "0", "--text", "Bench 10:30", "--position", "Lower-right",
        "--font", "DejaVu Sans", "--size", "24", "--color", "FFFFFF", "--box", "000000"]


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


def process_probe_ms(clips):
    """The per-file cost of the old way: one "ffmpeg -i FILE" process per file."""
    per_file = []
    for _ in range(5):
        start = time.monotonic()
        for clip in clips:
            subprocess.run(["ffmpeg", "-i", clip], stdin=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        per_file.append((time.monotonic() - start) / len(clips) * 1000)
    return min(per_file), statistics.median(per_file)


def in_process_ms(clips):
    """The per-file cost of opening the file in process, as the run does now."""
    result = subprocess.run([INSPECT, *clips], capture_output=True, text=True, check=True)
    best, median = result.stdout.split()
    return float(best), float(median)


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
    process = subprocess.Popen([CLI, *arguments], cwd=folder, stdin=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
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


def run_window(files_at_once, clips, outputs):
    """Stamps the clips with the window program; returns its seconds and files at once."""
    result = subprocess.run([WINDOW, files_at_once, *clips], capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit("the window's run failed: " + result.stderr)
    for output in outputs:
        os.remove(output)
    seconds, at_once = result.stdout.split()
    return float(seconds), int(at_once)


def accepts_jobs():
    usage = subprocess.run([CLI, "--help"], capture_output=True, text=True).stdout
    return "--jobs" in usage


def figures(times):
    return min(times), statistics.median(times)


def main():
    variants = [("orvelle-cli", [])]
    if accepts_jobs():
        variants.append(("--jobs 2", ["--jobs", "2"]))
    peak_kb = 0
    print(f"{ROUNDS} alternating rounds; times are min / median")
    for title, count, seconds, size, targets in BATCHES:
        folder = tempfile.mkdtemp(prefix="orvelle-bench-")
        try:
            clips = make_clips(folder, count, seconds, size)
            names = [os.path.basename(c) for c in clips]
            dry = subprocess.run([CLI, "--dry-run", *LOOK, *names], cwd=folder,
                                 capture_output=True, text=True, check=True)
            commands = [split_command_line(line) for line in dry.stdout.splitlines()]
            outputs = [command[-1] for command in commands]

            # Take turns, so neither gains from a warmer cache or a quieter machine.
            bare_times = []
            ours = {name: [] for name, _ in variants}
            windows = {name: [] for name, _ in WINDOW_VARIANTS}
            at_once = {}
            for _ in range(ROUNDS):
                bare_times.append(run_bare(commands))
                for name, extra in variants:
                    elapsed, peak = run_cli([*extra, *LOOK, *names], folder, outputs)
                    ours[name].append(elapsed)
                    peak_kb = max(peak_kb, peak)
                for name, files_at_once in WINDOW_VARIANTS:
                    elapsed, at_once[name] = run_window(files_at_once, clips, outputs)
                    windows[name].append(elapsed)
            bare_min, bare_median = figures(bare_times)
            print(f"{title}:")
            print(f"  plain loop of the encoder commands: {bare_min:.2f} / {bare_median:.2f} s")
            for name, times in ours.items():
                our_min, our_median = figures(times)
                extra_ms = (our_median - bare_median) / count * 1000
                target = f" (target at most {targets[name]:.2f})" if name in targets else ""
                print(f"  {name}: {our_min:.2f} / {our_median:.2f} s, "
                      f"ratio {our_min / bare_min:.3f} / {our_median / bare_median:.3f}{target}, "
                      f"extra per file {extra_ms:.0f} ms (median)")
            one_min, one_median = figures(windows[WINDOW_VARIANTS[0][0]])
            for name, times in windows.items():
                our_min, our_median = figures(times)
                print(f"  {name} ({at_once[name]} at most at work): {our_min:.2f} / "
                      f"{our_median:.2f} s, ratio to the plain loop "
                      f"{our_median / bare_median:.3f}, to the window one at a time "
                      f"{our_median / one_median:.3f} (median)")
            auto_median = figures(windows[WINDOW_VARIANTS[1][0]])[1]
            print(f"  window Automatic / one at a time: {auto_median / one_median:.3f} "
                  f"(target at most 1.00)")
            before = process_probe_ms(clips)
            after = in_process_ms(clips)
            print(f"  probe per file: process 'ffmpeg -i' {before[0]:.1f} / {before[1]:.1f} ms, "
                  f"in process {after[0]:.1f} / {after[1]:.1f} ms")
        finally:
            shutil.rmtree(folder)
    print(f"peak memory of orvelle-cli itself: {peak_kb / 1024:.1f} MB (target under 60 MB)")


if __name__ == "__main__":
    # A settings folder of its own: only the options above decide the look.
    with tempfile.TemporaryDirectory(prefix="orvelle-bench-config-") as config:
        os.environ["XDG_CONFIG_HOME"] = config
        main()
