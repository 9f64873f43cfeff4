"""Closing a window as a window manager would, and waiting for its program to end."""
import subprocess
import sys

from Xlib import X, protocol


def close_and_wait(screen, window, program):
    protocols = screen.intern_atom("WM_PROTOCOLS")
    delete = screen.intern_atom("WM_DELETE_WINDOW")
    window.send_event(protocol.event.ClientMessage(
        window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0])))
    screen.flush()
    try:
        code = program.wait(timeout=30)
    except subprocess.TimeoutExpired:
        program.kill()
        sys.exit("the program did not end after its window was closed")
    if code != 0:
        sys.exit(f"the program ended with code {code}")
