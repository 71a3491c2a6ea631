#!/usr/bin/env bash
# The edit box test that pastes the X11 selection (a middle click,
# Ctrl+Shift+Insert), run under a private X server: the offscreen platform
# of the other tests has no selection and skips it.
#
# Usage: x11_selection.sh PLATFORM_TESTS   (the platform_tests executable)
set -u
. "$(dirname "$0")/xsession.sh"
[ -x "${1:-}" ] || fail "usage: $0 PLATFORM_TESTS"
need_tools

start_x
output=$(QT_QPA_PLATFORM=xcb "$1" --gtest_filter='EditBox.APasteOfTheX11Selection*' 2>&1)
status=$?
echo "$output"
[ "$status" = 0 ] || fail "the test failed under X"
grep -q '^\[  PASSED  \] 1 test' <<<"$output" || fail "the test did not run under X"
! grep -q '^\[  SKIPPED \]' <<<"$output" || fail "the X server offered no selection"
