#!/usr/bin/env bash
# A minute of full-screen running, with a mirror window (emulated monitors) on a
# small screen so that many frames pass: the process's memory stays flat after
# warm-up. (Its GDI objects are checked in-process by the Windows soak test.)
source "$E2E_LIB"
own_display -screen 0 320x240x24

resident_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null; }

scr_start /emu:2
sleep 15
before=$(resident_kb "$SCR_PID")
[ -n "$before" ] || fail "cannot read the process's memory"
sleep 45
after=$(resident_kb "$SCR_PID")
scr_alive || fail "the run ended early"
scr_escape_and_expect_exit
growth=$((after - before))
echo "resident memory: ${before} kB after warm-up, ${after} kB a minute later"
[ "$growth" -lt 6144 ] || fail "memory grew by ${growth} kB"
pass "memory flat over a minute (${growth} kB)"
expect_no_scr_process
