"""Runs the program, waits for its window titled "Orvelle", closes it as a window manager
would, and checks that the program then ends cleanly."""
import subprocess
import sys
import time

from Xlib import X, display, protocol

TITLE = "Orvelle"


def find_window(window):
    try:
        if window.get_wm_name() == TITLE:
            return window
        for child in window.query_tree().children:
            found = find_window(child)
            if found is not None:
                return found
    except Exception:  # a window may vanish while the tree is walked
        return None
    return None


def main():
    program = subprocess.Popen([sys.argv[1]])
    screen = display.Display()
    window = None
    deadline = time.monotonic() + 60
    while window is None and time.monotonic() < deadline and program.poll() is None:
        time.sleep(0.2)
        window = find_window(screen.screen().root)
    if window is None:
        program.kill()
        sys.exit(f"no window titled {TITLE!r} appeared")

    protocols = screen.intern_atom("WM_PROTOCOLS")
    delete = screen.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event)
    screen.flush()
    try:
        code = program.wait(timeout=30)
    except subprocess.TimeoutExpired:
        program.kill()
        sys.exit("the program did not end after its window was closed")
    if code != 0:
        sys.exit(f"the program ended with code {code}")
    print(f"window {TITLE!r} found and closed; the program ended with code 0")


if __name__ == "__main__":
    main()
