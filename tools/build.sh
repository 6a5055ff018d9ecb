#!/usr/bin/env bash
# Configures and builds everything into build/. The configure output goes to build/configure.log,
# shown when configuring fails.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build
if ! cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >build/configure.log 2>&1; then
    cat build/configure.log >&2
    exit 1
fi
cmake --build build -j"$(nproc)"
