"""Runs a command with standard output a terminal whose output is stopped, as Ctrl+S stops it, and
nobody ever starts it again: every write to it waits for ever. Ends with the command's status.
    stopped_terminal.py COMMAND [ARG...]
"""
import os
import pty
import sys
import termios

primary, terminal = pty.openpty()
termios.tcflow(terminal, termios.TCOOFF)
child = os.fork()
if child == 0:
    os.close(primary)
    os.dup2(terminal, 1)
    os.close(terminal)
    os.execvp(sys.argv[1], sys.argv[1:])
os.close(terminal)
# The terminal's other end stays open, and unread, until the command has ended.
_, status = os.waitpid(child, 0)
code = os.waitstatus_to_exitcode(status)
sys.exit(code if code >= 0 else 128 - code)
