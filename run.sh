#!/usr/bin/env bash
# Sets up, builds and starts Veltrax: ./run.sh [analysis-file]
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRAX_BUILD_TESTS=OFF \
    -DVELTRAX_BUILD_BENCHMARKS=OFF > /dev/null
cmake --build build --target veltrax -j "$(nproc)"
exec ./build/src/app/veltrax "$@"
