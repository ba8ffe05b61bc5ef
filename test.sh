#!/usr/bin/env bash
# Sets up, builds and runs every test of Veltrax: ./test.sh [ctest arguments]
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRAX_BUILD_TESTS=ON \
    -DVELTRAX_BUILD_BENCHMARKS=ON -DVELTRAX_WERROR=ON > /dev/null
cmake --build build-test -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
cd build-test
ctest --output-on-failure -j "$(nproc)" "$@" 2>&1 | tee ctest.log | grep -v "^ *[0-9]*/[0-9]* Test *#[0-9]*: .* Passed" || true
# The summary line, and the exit status of the run.
grep -E "tests passed|tests failed" ctest.log
grep -q "100% tests passed" ctest.log
