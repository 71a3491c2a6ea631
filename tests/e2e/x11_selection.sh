#!/usr/bin/env bash
# The edit box test that pastes the X11 selection (a middle click,
# Ctrl+Shift+Insert), run under a private X server: the offscreen platform
# of the other tests has no selection and skips it.
#
# Usage: x11_selection.sh PLATFORM_TESTS   (the platform_tests executable)
set -u
. "$(dirname "$0")/xsession.sh"
[ -x "${1:-}" ] || e2e_fail "usage: $0 PLATFORM_TESTS"
command -v Xvfb >/dev/null || e2e_fail "Xvfb is missing"
trap stop_all EXIT

start_x
output=$(QT_QPA_PLATFORM=xcb "$1" --gtest_filter='EditBox.APasteOfTheX11Selection*' 2>&1)
status=$?
echo "$output"
[ "$status" = 0 ] || e2e_fail "the test failed under X"
grep -q '^\[  PASSED  \] 1 test' <<<"$output" || e2e_fail "the test did not run under X"
! grep -q '^\[  SKIPPED \]' <<<"$output" || e2e_fail "the X server offered no selection"
