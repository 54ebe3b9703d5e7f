#!/usr/bin/env bash
# The power rules in the real full-screen loop: a probe runs it over a stand-in
# content and delivers the system's power notifications to its window (display
# off, on again, battery saver, off again), logging what the loop asks of the
# system and every frame start on the loop's own clock. Everything is judged
# from those times and their order, none from the time this script waits. While
# the display is off the probe's processor time is measured over ten seconds. The
# run ends with a mouse move while the display is off.
source "$E2E_LIB"
shared_display
: "${HELPER_POWER_PROBE:?}"

# One run with the setting given (0 or 1); the log in $E2E_TMP/power_<setting>.log.
run_probe() {
  local log="$E2E_TMP/power_$1.log" i
  wine "$HELPER_POWER_PROBE" "$1" </dev/null >"$log" 2>&1 &
  SCR_PID=$!
  for i in $(seq 1 300); do
    grep -q 'ready for input' "$log" && break
    scr_alive || fail "the probe ended before the display went off again: $(cat "$log")"
    sleep 0.1
  done
  grep -q 'ready for input' "$log" || fail "the probe never got to the second display off: $(tail -20 "$log")"
  [ "$1" = 0 ] && check_dark_load
  # The first move the window sees only sets the origin; the next ends the run.
  # Moves go on until the run ends; the log tells which the window saw.
  local moves=0 x
  for x in 400 700 300 600 200; do
    scr_alive || break
    mouse_to "$x" $((x / 2))
    moves=$((moves + 1))
    sleep 0.3
  done
  scr_wait 10
  [ "$SCR_CODE" = 0 ] || fail "mouse moves while the display is off did not end the run (got $SCR_CODE): $(tail -8 "$log")"
  tr -d '\r' <"$log" >"$log.clean"
  mv "$log.clean" "$log"
  # Judged from what the window took from its queue: the second move it saw ended the run.
  local seen
  seen=$(awk '$2 == "ready" { on = 1 } on && $2 == "mouse"' "$log" | wc -l)
  [ "$seen" -le 2 ] || fail "the window took $seen mouse moves before the run ended: $(awk '$2 != "frame"' "$log" | tail -12)"
  echo "$moves mouse moves sent, $seen taken by the window"
}

# The processor time of a process so far, in clock ticks (user and system, all its threads).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# While the display is off the loop sleeps until a message comes: the probe's process uses
# under 2 % of one core over ten seconds (its own processor time, whatever else runs).
check_dark_load() {
  local before after
  before=$(cpu_ticks "$SCR_PID") || fail "no process $SCR_PID to measure"
  # It rendered frames before the dark: a process with no time at all is not the probe.
  [ "$before" -gt 0 ] || fail "process $SCR_PID has used no processor time: not the probe"
  sleep 10
  after=$(cpu_ticks "$SCR_PID") || fail "the probe ended while the display was off"
  awk -v used="$((after - before))" -v hz="$(getconf CLK_TCK)" 'BEGIN { exit !(used / hz < 0.02 * 10) }' ||
    fail "with the display off the probe used $((after - before)) ticks of $(getconf CLK_TCK) a second in 10 s"
  pass "display off: the probe used $((after - before)) clock ticks in 10 s (under 2 % of one core)"
}

# Times of the lines whose text (after the time) matches the pattern.
times_of() { awk -v p="$2" '{ t = $1; $1 = ""; sub(/^ /, ""); if ($0 ~ p) print t }' "$1"; }

check_run() {  # setting, expected execution state
  local log="$E2E_TMP/power_$1.log"
  local states
  states=$(awk '$2 == "exec" { print $3 }' "$log" | sort -u | tr '\n' ' ')
  [ "$states" = "$2 " ] || fail "with the setting $1 the run asked for the execution states '$states', expected only $2"

  # When the window had each display-off notification: the earlier of the script's note (made once the
  # handler returned) and the loop's decision; the display is back at the loop's decision to resume.
  # Battery saver counts from the loop's first decision under it.
  local off on saver second_off
  off=$(times_of "$log" '^(sent display off|decision paused=1)' | sed -n 1p)
  on=$(times_of "$log" '^decision paused=0' | awk -v off="$off" '$1 > off' | sed -n 1p)
  saver=$(times_of "$log" 'starts=15$' | sed -n 1p)
  second_off=$(times_of "$log" '^(sent display off|decision paused=1)' | awk -v on="$on" '$1 > on' | sed -n 1p)
  [ -n "$off" ] && [ -n "$on" ] && [ -n "$saver" ] && [ -n "$second_off" ] ||
    fail "the log lacks a power decision: $(grep -v ' frame$' "$log")"

  # The display off stops frame starts at once (within 100 ms), for all the dark time.
  awk -v off="$off" -v on="$on" '
    $2 == "frame" && $1 > off + 0.1 && $1 < on { late++ }
    END { exit late > 0 }' "$log" || fail "frames started while the display was off: $(cat "$log")"
  awk -v off="$off" -v on="$on" 'BEGIN { exit !(on - off >= 0.5) }' ||
    fail "the display was off for only $off..$on s: the check above proves nothing"
  awk -v on="$on" '$2 == "frame" && $1 > on { n++ } END { exit n < 5 }' "$log" ||
    fail "frames did not resume when the display came back: $(cat "$log")"
  # The flight goes on where it stood: the first animation step after the dark is a pass's, not the
  # dark interval's (which the pacer would cap at a tenth of a second).
  local step
  step=$(awk -v on="$on" '$2 == "update" && $1 >= on { print $3; exit }' "$log")
  [ -n "$step" ] || fail "no animation step after the display came back"
  awk -v s="$step" 'BEGIN { exit !(s < 0.05) }' || fail "the first animation step after the dark was $step s"

  # Battery saver: half the workers, at most fifteen frame starts a second (the log's six decimals
  # leave the spacing exact to 1e-5), and the status line says so.
  grep -q ' workers 3$' "$log" || fail "battery saver did not halve the content's six workers: $(grep workers "$log")"
  awk -v saver="$saver" -v end="$second_off" '
    $2 == "frame" && $1 > saver && $1 < end { if (last != "" && $1 - last < 1 / 15 - 1e-5) close_pair++; last = $1; n++ }
    END { exit close_pair > 0 || n < 10 }' "$log" ||
    fail "under battery saver frames started more often than 15 a second: $(awk -v s="$saver" '$1 > s' "$log" | head -30)"
  grep -q '^[0-9.]* status Route Probe | Battery saver' "$log" ||
    fail "the status line does not show battery saver: $(grep status "$log")"

  # The second display off ends frame starts too; the mouse move then ended the run.
  awk -v off="$second_off" '$2 == "frame" && $1 > off + 0.1 { late++ } END { exit late > 0 }' "$log" ||
    fail "frames started after the second display off"
}

run_probe 0
check_run 0 3
pass "setting off: display and system held (3); display off stops frames at once, display on resumes; battery saver halves workers and frames; a mouse move ends the dark run"

run_probe 1
check_run 1 0
pass "setting on: nothing held; the same pausing and battery saver"
