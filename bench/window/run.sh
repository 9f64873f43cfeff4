#!/usr/bin/env bash
# Usage: bench/window/run.sh [ENTRIES]
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/setup.sh >/dev/null
build/bench/window_bench "${1:-100000}"
