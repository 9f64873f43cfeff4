#!/usr/bin/env bash
# Installs what is missing, builds, and opens the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ -x build/src/app/orvelle ]; then
  exec build/src/app/orvelle "$@"
fi
echo "Built. The main window is not part of this version yet."
