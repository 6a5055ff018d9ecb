#!/usr/bin/env bash
# Installs, builds, lays out a fresh demo installation in demo/ and starts Oskaro on it, with the
# maker's web server publishing the demo's update on 127.0.0.1 while the demo runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-packages.sh
bash tools/build.sh
rm -rf demo
build/bin/tovira-demo demo
nginx -e stderr -p "$PWD/demo/web-server" -c nginx.conf &
web_server=$!
trap 'kill "$web_server" 2>/dev/null; wait "$web_server" 2>/dev/null || true' EXIT
TOVIRA_PLATFORM_ROOT="$PWD/demo/platform" demo/Tovira/Oskaro.exe
# Oskaro ends as it starts Updater, whose download still needs the web server.
while pgrep -f "$PWD/demo/Tovira/Updater.exe" >/dev/null; do sleep 1; done
