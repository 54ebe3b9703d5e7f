#!/usr/bin/env bash
# Preview mode: /p puts the animated child window into another process's window
# (the Display control panel's monitor picture, played by a helper program) and
# ends with 0 when that window goes away; without a usable window it returns 1.
source "$E2E_LIB"
: "${HELPER_PREVIEW_PARENT:?HELPER_PREVIEW_PARENT must name preview_parent.exe}"
shared_display

PARENT_PID=
PARENT_OUT=$E2E_TMP/parent.out
trap '[ -n "$PARENT_PID" ] && kill "$PARENT_PID" 2>/dev/null; cleanup' EXIT

# Starts the helper (client width, height, seconds until it reports and closes)
# and sets PARENT_HWND to the decimal handle it prints.
start_parent() {
  wine "$HELPER_PREVIEW_PARENT" "$@" </dev/null >"$PARENT_OUT" 2>/dev/null &
  PARENT_PID=$!
  local i
  for i in $(seq 1 100); do
    PARENT_HWND=$(head -n1 "$PARENT_OUT" | tr -d '\r')
    [[ $PARENT_HWND =~ ^[0-9]+$ ]] && return 0
    sleep 0.1
  done
  fail "the helper window printed no handle"
}

# Waits up to $1 seconds for the helper to report and close (not in a $(...)
# subshell: only this shell can wait for its child).
wait_parent() {
  local limit=$1 i code=0
  for i in $(seq 1 $((limit * 10))); do
    kill -0 "$PARENT_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$PARENT_PID" 2>/dev/null && fail "the helper window did not close"
  wait "$PARENT_PID" || code=$?
  PARENT_PID=
  [ "$code" = 0 ] || fail "the helper window ended with $code"
}

# Runs the preview in a 320x240 helper window and expects the child window at
# that size and a clean end once the helper has destroyed its window.
# $1 is "/p" (the handle follows as its own argument) or "/p:" (joined to it).
expect_preview_in_parent() {
  start_parent 320 240 3
  local args
  if [[ $1 == *: ]]; then args=("$1$PARENT_HWND"); else args=("$1" "$PARENT_HWND"); fi
  scr_start "${args[@]}"
  wait_parent 15
  grep -q '^child WSSEPreviewWnd 320 240' <(tr -d '\r' <"$PARENT_OUT") ||
    fail "'${args[*]}': no 320x240 preview child; the helper saw: $(tail -n +2 "$PARENT_OUT" | tr -d '\r')"
  scr_wait 5
  [ "$SCR_CODE" = 0 ] || fail "'${args[*]}' returned $SCR_CODE after its parent went away"
  pass "'${args[*]}' fills its parent and ends with 0 when the parent is destroyed"
}

expect_preview_in_parent /p
expect_preview_in_parent /p:
expect_code 1 /p 0
expect_code 1 /p 12345
expect_no_scr_process
