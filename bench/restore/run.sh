#!/usr/bin/env bash
# Usage: bench/restore/run.sh [ENTRIES]
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/setup.sh >/dev/null
build/bench/restore_bench "${1:-100000}"
