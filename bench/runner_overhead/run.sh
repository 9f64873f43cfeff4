#!/usr/bin/env bash
# Usage: bench/runner_overhead/run.sh [COUNT]
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/setup.sh >/dev/null
build/bench/runner_overhead "${1:-200}"
