#!/usr/bin/env bash
# Installs, builds, lays out a fresh demo installation in demo/ and starts Oskaro on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-packages.sh
bash tools/build.sh
rm -rf demo
build/bin/tovira-demo demo
TOVIRA_PLATFORM_ROOT="$PWD/demo/platform" exec demo/Tovira/Oskaro.exe
