#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
#   ./test.sh [CTEST ARGS]             the program as it ships, in build/
#   ./test.sh --sanitize [CTEST ARGS]  built with AddressSanitizer and
#                                      UndefinedBehaviorSanitizer, in build-sanitize/
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"
sumbly_install_missing
if [ "${1:-}" = --sanitize ]; then
    shift
    SUMBLY_BUILD="$SUMBLY_ROOT/build-sanitize"
    # Unoptimised with debug information: quicker to build, clearer reports;
    # the benchmarks are left out.
    sumbly_build -DSUMBLY_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DSUMBLY_BENCH=OFF
    # Leaks are not looked for: LeakSanitizer needs ptrace, which sandboxes may refuse.
    export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:${ASAN_OPTIONS:-}"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
else
    sumbly_build
fi
cd "$SUMBLY_BUILD"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@"
