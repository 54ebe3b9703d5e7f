#!/usr/bin/env bash
# The real XScreenSaver daemon starts "orbelle --root" as its only module:
# -activate shows the zoom, -deactivate ends the module within a second.
# What the overlay says is test_overlay.sh's to prove, on a still picture.
# The daemon refuses to start modules as root, so it runs as a plain user
# made for the test.
source "$(dirname "$0")/lib.sh"

user=orbelletest
id "$user" >/dev/null 2>&1 || useradd -M -s /usr/sbin/nologin "$user" || fail "cannot create user $user"
home=$TEST_TMP/home
mkdir "$home"
# The daemon's user must reach the program and every folder above it.
cp "$ORBELLE" "$TEST_TMP/orbelle"
chmod 755 "$TEST_TMP/orbelle"
cat >"$home/.xscreensaver" <<CONFIG
timeout:	0:30:00
lock:		False
mode:		one
selected:	0
splash:		False
fade:		False
unfade:		False
verbose:	True
programs:	$TEST_TMP/orbelle --root \n
CONFIG
chown -R "$user" "$home"

start_display 1280x720
as_user() { runuser -u "$user" -- env HOME="$home" DISPLAY="$DISPLAY" LANG=C "$@"; }
as_user xscreensaver --no-splash >"$TEST_TMP/daemon.log" 2>&1 &
HELPER_PIDS+=($!)
for _ in $(seq 50); do
  as_user xscreensaver-command -version >/dev/null 2>&1 && break
  sleep 0.2
done
as_user xscreensaver-command -activate >/dev/null || fail "-activate was refused"

module_pid=
for _ in $(seq 100); do
  module_pid=$(sed -nE 's/.*forked "[^"]*orbelle --root" in pid ([0-9]+).*/\1/p' "$TEST_TMP/daemon.log" | tail -1)
  [ -n "$module_pid" ] && break
  sleep 0.1
done
[ -n "$module_pid" ] || fail "the daemon did not start the module: $(tail -5 "$TEST_TMP/daemon.log")"
sleep 4
import -window root "$TEST_TMP/first.png"
sleep 1
import -window root "$TEST_TMP/second.png"
kill -0 "$module_pid" 2>/dev/null || fail "the module ended while active"
awk -v m="$(mean_of "$TEST_TMP/first.png")" 'BEGIN { exit !(m > 0.03) }' || fail "the screen is black"
share=$(difference_share "$TEST_TMP/first.png" "$TEST_TMP/second.png")
awk -v s="$share" 'BEGIN { exit !(s > 0.05) }' || fail "the picture stands still (share of differing pixels $share)"
pass "activated, the module zooms (mean $(mean_of "$TEST_TMP/first.png"), $share of the pixels changed in a second)"

start=$(date +%s%N)
as_user xscreensaver-command -deactivate >/dev/null || fail "-deactivate was refused"
# Ended, even if the daemon has not reaped it yet (a zombie).
running() { local state; state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $state != Z* ]]; }
while running "$module_pid"; do
  [ $(($(date +%s%N) - start)) -lt 3000000000 ] || fail "the module still runs 3 s after -deactivate"
  sleep 0.01
done
took=$((($(date +%s%N) - start) / 1000000))
[ "$took" -le 1000 ] || fail "the module took $took ms to end after -deactivate"
pass "deactivated, the module ended after $took ms"
as_user xscreensaver-command -exit >/dev/null 2>&1
