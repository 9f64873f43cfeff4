#!/usr/bin/env bash
# Makes a tree of 100,000 files in 10,000 folders and scans it.
# Usage: bench/scan/run.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/setup.sh >/dev/null
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
echo "making the tree in $tree ..."
for a in $(seq -w 0 99); do
  for b in $(seq -w 0 99); do
    dir="$tree/d$a/e$b"
    mkdir -p "$dir"
    touch "$dir"/clip{0..4}.mp4 "$dir"/note{0..4}.txt
  done
done
# Drop the page cache's advantage for whichever runs first: walk the tree once.
find "$tree" > /dev/null
build/bench/scan_bench "$tree"
