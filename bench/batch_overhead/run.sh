#!/usr/bin/env bash
# Stamps two batches with orvelle-cli and runs the same encoder commands back to back
# without it; prints the wall-time ratio, the extra milliseconds per file and the peak
# memory of orvelle-cli. Usage: bench/batch_overhead/run.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/setup.sh >/dev/null
command -v python3 >/dev/null || apt-get install -y --no-install-recommends python3
python3 bench/batch_overhead/bench.py build/src/orvelle-cli
