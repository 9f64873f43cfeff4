"""Runs the program with a video on its command line and works it from the keyboard as a
user would: Alt+S starts stamping, Esc stops it, Return closes the message, and the window
is closed. Checks that the run really started on the video given, that the stop ended the
encoder and removed its unfinished output, and that the program then ends cleanly.

Usage: stamp_and_stop.py PROGRAM CLIP"""
import os
import subprocess
import sys
import time

from Xlib import X, XK, display
from Xlib.ext import xtest

from window_close import close_and_wait

TITLE = "Orvelle"


def windows_titled(window, found):
    try:
        if window.get_wm_name() == TITLE and window.get_attributes().map_state == X.IsViewable:
            found.append(window)
        for child in window.query_tree().children:
            windows_titled(child, found)
    except Exception:  # a window may vanish while the tree is walked
        pass
    return found


def wait_for(what, condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.05)
    sys.exit(f"timed out waiting for {what}")


def staged_prefix(output):
    """A result is written under a hidden name beside its final one until it is good."""
    return f".{os.path.basename(output)}.orvelle-"


def staged_files(output):
    folder = os.path.dirname(output)
    return [name for name in os.listdir(folder) if name.startswith(staged_prefix(output))]


def encoders_writing(output):
    found = 0
    for pid in os.listdir("/proc"):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                if staged_prefix(output).encode() in cmdline.read():
                    found += 1
        except OSError:
            pass
    return found


class Keyboard:
    def __init__(self, screen):
        self.screen = screen

    def code(self, name):
        return self.screen.keysym_to_keycode(XK.string_to_keysym(name))

    def press(self, *names):
        for name in names:
            xtest.fake_input(self.screen, X.KeyPress, self.code(name))
        for name in reversed(names):
            xtest.fake_input(self.screen, X.KeyRelease, self.code(name))
        self.screen.sync()


def focus(screen, window):
    window.set_input_focus(X.RevertToParent, X.CurrentTime)
    screen.sync()
    time.sleep(0.5)


def main():
    program_path, clip = sys.argv[1], sys.argv[2]
    stem, extension = os.path.splitext(clip)
    output = f"{stem}_Stamped{extension}"
    program = subprocess.Popen([program_path, clip])
    screen = display.Display()
    keys = Keyboard(screen)
    root = screen.screen().root

    main_window = wait_for("the window", lambda: (windows_titled(root, []) or [None])[0], 60)
    focus(screen, main_window)

    keys.press("Alt_L", "s")
    wait_for("an encoder to write the queued video's result",
             lambda: encoders_writing(output) == 1, 60)
    keys.press("Escape")
    wait_for("the encoder to end", lambda: encoders_writing(output) == 0, 30)
    wait_for("the unfinished result to go", lambda: not staged_files(output), 30)

    # The end message: a second window of the program, which Return closes.
    message = wait_for("the end message",
                       lambda: [w for w in windows_titled(root, []) if w.id != main_window.id],
                       30)[0]
    focus(screen, message)
    keys.press("Return")
    wait_for("the message to close",
             lambda: all(w.id == main_window.id for w in windows_titled(root, [])), 30)

    close_and_wait(screen, main_window, program)
    if not os.path.exists(clip) or os.path.exists(output) or staged_files(output):
        sys.exit("the source is gone or a result was left behind")
    print("started with Alt+S on the video given, stopped with Esc, closed; ended with code 0")


if __name__ == "__main__":
    main()
