"""Runs the program, waits for its window titled "Orvelle", closes it as a window manager
would, and checks that the program then ends cleanly."""
import subprocess
import sys
import time

from Xlib import display

from window_close import close_and_wait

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

    close_and_wait(screen, window, program)
    print(f"window {TITLE!r} found and closed; the program ended with code 0")


if __name__ == "__main__":
    main()
