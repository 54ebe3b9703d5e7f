#!/usr/bin/env bash
# Orbelle.scr is a 64-bit Windows GUI module.
source "$E2E_LIB"
info=$(file -b "$ORBELLE_SCR")
[[ $info == *"PE32+ executable (GUI) x86-64"* ]] || fail "not a PE32+ GUI x86-64 module: $info"
pass "$info"
