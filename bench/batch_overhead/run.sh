#!/usr/bin/env bash
# Stamps two batches with orvelle-cli and runs the same encoder commands back to back
# without it, in alternating rounds, and the same batches with the window one at a time and
# with "Files at once" left Automatic; prints the wall-time ratios, the extra milliseconds per
# file, what learning a file's frame rate costs with a process and in process, and the peak
# memory of orvelle-cli. Usage: bench/batch_overhead/run.sh [ROUNDS]  (at least 3)
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/setup.sh >/dev/null
command -v python3 >/dev/null || apt-get install -y --no-install-recommends python3
python3 bench/batch_overhead/bench.py build/src/orvelle-cli build/bench/inspect_bench \
    build/bench/window_batch_bench "${1:-3}"
