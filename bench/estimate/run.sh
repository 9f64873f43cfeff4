#!/usr/bin/env bash
# How true the time left is: 20 clips of mixed lengths stamped one at a time and two at once;
# prints the error of every estimate after the first quarter against the time that really
# remained. Usage: bench/estimate/run.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/setup.sh >/dev/null
export XDG_CONFIG_HOME
XDG_CONFIG_HOME=$(mktemp -d)
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT
for jobs in 1 2; do
    build/bench/estimate_bench "$jobs"
done
