"""Kills the program with SIGKILL while it stamps, starts it again, and stamps the rest.

Checks that the list comes back with the stamped file still stamped and the file that was
being stamped marked "interrupted", that "Start Stamping" then asks and, answered with its
default ("Only the Rest"), stamps only that file, and that no hidden file is left behind.

Usage: kill_and_restore.py PROGRAM QUEUE_DUMP FIRST_CLIP SECOND_CLIP DATA_FOLDER"""
import glob
import os
import signal
import subprocess
import sys

from Xlib import display

from stamp_and_stop import (Keyboard, encoders_writing, focus, staged_files, wait_for,
                            windows_titled)
from window_close import close_and_wait


def stamped_name(clip):
    stem, extension = os.path.splitext(clip)
    return f"{stem}_Stamped{extension}"


def queue_file(data_folder):
    found = glob.glob(os.path.join(data_folder, "**", "queue"), recursive=True)
    return found[0] if found else None


def kept_queue(dump, data_folder):
    """The kept list as (status, path) pairs; nothing while there is none."""
    queue = queue_file(data_folder)
    if not queue:
        return None
    result = subprocess.run([dump, queue], capture_output=True, text=True)
    if result.returncode != 0:
        return None
    return [tuple(line.split("\t", 1)) for line in result.stdout.splitlines()]


def other_window(root, main_window, what):
    return wait_for(what, lambda: [w for w in windows_titled(root, [])
                                   if w.id != main_window.id], 120)[0]


def main():
    program_path, dump, first, second, data_folder = sys.argv[1:6]
    screen = display.Display()
    keys = Keyboard(screen)
    root = screen.screen().root

    # A first start: both clips queued, the first stamped, the second being stamped.
    program = subprocess.Popen([program_path, first, second])
    main_window = wait_for("the window", lambda: (windows_titled(root, []) or [None])[0], 60)
    focus(screen, main_window)
    keys.press("Alt_L", "s")
    wait_for("an encoder to write the second clip's result",
             lambda: encoders_writing(stamped_name(second)) == 1, 60)
    wait_for("the kept list to show the second clip being stamped",
             lambda: (kept_queue(dump, data_folder) or [])[1:] and
             kept_queue(dump, data_folder)[1][0].startswith("stamping"), 30)
    program.send_signal(signal.SIGKILL)
    program.wait(timeout=30)
    wait_for("the encoder to end with its program",
             lambda: encoders_writing(stamped_name(second)) == 0, 30)
    if not staged_files(stamped_name(second)):
        sys.exit("the kill left no hidden file, so the sweep would not be tested")
    first_result = os.stat(stamped_name(first)).st_mtime_ns

    # The next start: the list is back, the second clip interrupted.
    program = subprocess.Popen([program_path])
    main_window = wait_for("the window", lambda: (windows_titled(root, []) or [None])[0], 60)
    expected = [("stamped", first), ("interrupted", second)]
    wait_for("the restored list to be kept", lambda: kept_queue(dump, data_folder) == expected,
             30)

    # Start Stamping asks, and its default answer stamps only the rest.
    focus(screen, main_window)
    keys.press("Alt_L", "s")
    focus(screen, other_window(root, main_window, "the question"))
    keys.press("Return")
    wait_for("an encoder for the second clip",
             lambda: encoders_writing(stamped_name(second)) == 1, 60)
    focus(screen, other_window(root, main_window, "the end message"))
    keys.press("Return")
    wait_for("the message to close",
             lambda: all(w.id == main_window.id for w in windows_titled(root, [])), 30)
    close_and_wait(screen, main_window, program)

    if staged_files(stamped_name(second)) or staged_files(stamped_name(first)):
        sys.exit("a hidden file was left behind")
    if not os.path.exists(stamped_name(second)):
        sys.exit("the interrupted clip was not stamped")
    if os.stat(stamped_name(first)).st_mtime_ns != first_result:
        sys.exit("the clip stamped before the kill was stamped again")
    if kept_queue(dump, data_folder) != [("stamped", first), ("stamped", second)]:
        sys.exit(f"the kept list is {kept_queue(dump, data_folder)}")
    print("killed mid-run, restarted: list back, the interrupted clip stamped, nothing left")


if __name__ == "__main__":
    main()
