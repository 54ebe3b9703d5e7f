#!/usr/bin/env python3
"""Runs a command with a terminal as its standard input and types a line there, as a
person answers a password prompt: once the command has turned the terminal's echo off
(`read -s`), so that the answer is typed exactly when it would not show. The line is
read from the file ANSWER, so it is in no argument and no environment. The command's
standard output and error stay this program's; what the terminal itself shows (its
echo) is written to SCREEN. Exits with the command's status.

    answer_prompt.py ANSWER SCREEN COMMAND...
"""
import os
import pty
import select
import subprocess
import sys
import termios
import time

# A command that never turns the echo off is given up on, not typed to: the answer would
# show, and the test is to fail on a missing prompt, not hang.
PROMPT_WAIT_SECONDS = 120

answer_path, screen_path, command = sys.argv[1], sys.argv[2], sys.argv[3:]
with open(answer_path, "rb") as answer_file:
    answer = answer_file.readline().rstrip(b"\n")
master, terminal = pty.openpty()
child = subprocess.Popen(command, stdin=terminal)
started = time.monotonic()
answered = False
with open(screen_path, "wb") as screen:
    while True:
        if not answered and child.poll() is None:
            if not termios.tcgetattr(terminal)[3] & termios.ECHO:
                os.write(master, answer + b"\n")
                answered = True
            elif time.monotonic() - started > PROMPT_WAIT_SECONDS:
                child.kill()
                print(f"answer_prompt: no prompt with the echo off in {PROMPT_WAIT_SECONDS} s",
                      file=sys.stderr)
        ready, _, _ = select.select([master], [], [], 0.05)
        if ready:
            screen.write(os.read(master, 4096))
        elif child.poll() is not None:
            break
sys.exit(child.returncode)
