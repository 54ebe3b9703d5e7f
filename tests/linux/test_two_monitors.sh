#!/usr/bin/env bash
# Two monitors: the daemon runs a module on each, and the two share the
# machine's pool of render workers instead of each taking all of it. Both
# monitors show the zoom.
source "$(dirname "$0")/lib.sh"

start_two_monitor_display 960x540
start_daemon_and_activate --route 28  # a bright start on both monitors
mapfile -t modules < <(wait_for_modules 2)
[ "${#modules[@]}" = 2 ] || fail "the daemon runs ${#modules[@]} modules on two monitors"
sleep 2
for pid in "${modules[@]}"; do kill -0 "$pid" 2>/dev/null || fail "module $pid ended while active"; done

# A module's threads are its main thread and its render workers.
workers=0
for pid in "${modules[@]}"; do workers=$((workers + $(ls "/proc/$pid/task" | wc -l) - 1)); done
processors=$(nproc)  # the processors these processes may use, as the modules count them
pool=$((3 * processors / 4 > 1 ? 3 * processors / 4 : 1))
allowed=$((pool > 2 ? pool : 2))  # at least one worker each
((workers <= allowed)) || fail "the two modules run $workers workers; the pool for $processors processors is $pool"
pass "two modules, $workers render workers in all ($processors processors, a pool of $pool, at least one each)"

wait_for_picture "$TEST_TMP/both.png" 60 960x540+0+0 960x540+960+0
pass "both monitors show the zoom"
as_user xscreensaver-command -exit >/dev/null 2>&1
