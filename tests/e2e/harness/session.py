"""One scenario's world: its own X display, program folder, simulator and processes, and the
operator's moves and checks on them. Closing it ends every process it started."""

import os
import shutil
import subprocess
import time

from .display import IMAGEMAGICK_IMPORT, Display, normalise_text, reads_as, why_not_read
from .processes import Processes, wait_for
from .program import Program, ProgramFolder
from .simulator import Simulator
from .windows import Windows

# Every message box of the program carries the program's title.
BOX_CAPTION = "Comunicador"
# Hang guards only: how long a window may take to show, and a program to end after its cue.
SHOW_TIMEOUT = 20
END_TIMEOUT = 20
# A window that has just got the focus may not be painted yet.
PAINT_SECONDS = 0.3
# The text caret is drawn half of this time, hidden the other half.
CARET_BLINK_SECONDS = 1.0
CARET_READINGS = 4

ERROR, INFORMATION = "error", "information"


# How a text caret standing after the text reads. Under load the caret can stay drawn for every
# reading over a blink, so a reading with one of these after the expected text also matches.
CARET_GLYPHS = "|][Il!"


def with_caret(text):
    return [text + glyph for glyph in CARET_GLYPHS]


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Session:
    def __init__(self, config, workdir, name):
        """`config` has platform (a description from harness.platform), app (the build's program
        folder), simulator (the terminal simulator's executable), shots (where screenshots go)
        and window_manager_rc; `name` names the scenario's screenshots."""
        self.config = config
        self.workdir = workdir
        self.name = name
        self._shots_taken = 0
        self.processes = Processes()
        self.program = None
        self.simulator = None
        self.folder = None
        self.platform = config.platform
        self.display = Display(self.processes, os.path.join(workdir, "x"),
                               config.window_manager_rc)
        self.windows = Windows(self.display)
        self._world = self.platform.open_world(workdir)

    def close(self):
        self.processes.end_all()
        self.platform.close_world(self.workdir)

    # --- setting up -------------------------------------------------------------------------

    def lay_out(self, language=None, files=None):
        """A fresh program folder; `language` is the content of cfglan.ini, `files` maps names
        in the program folder to their bytes."""
        self.folder = ProgramFolder(os.path.join(self.workdir, "installed"), self.config.app,
                                    self.platform, language)
        for name, content in (files or {}).items():
            self.folder.write(name, content)
        return self.folder

    def start_simulator(self, number, **options):
        self.simulator = Simulator(self.processes, self.config.simulator, self.workdir, number,
                                   **options)
        return self.simulator

    def start(self, arguments, env=None, file_size_limit=None):
        """Runs the program from the laid-out folder (laying out a Portuguese one if none);
        `file_size_limit` as Program takes it."""
        if self.folder is None:
            self.lay_out()
        environment = dict(self.display.env)
        environment.update(self._world)
        environment.update(env or {})
        self.program = Program(self.processes, self.folder, arguments, environment, self.workdir,
                               file_size_limit)
        return self.program

    # --- seeing -----------------------------------------------------------------------------

    def window(self, caption, timeout=SHOW_TIMEOUT):
        """The program's visible window with this caption; fails when it does not show."""
        window = self.windows.wait(self.program.pid, caption, timeout)
        if not window:
            self._snapshot("window-not-shown")
        check(window, f"no window captioned {caption!r} showed; the program "
              f"{'runs' if self.program.running() else 'ended with ' + str(self.program.wait(0))}"
              f" with windows {self.windows.captions_of(self.program.pid)}; stderr: "
              f"{self.program.stderr().strip()!r}")
        check(self.windows.wait_active(window), f"the window {caption!r} did not get the focus")
        time.sleep(PAINT_SECONDS)
        self._shots_taken += 1
        self.shot(window, f"{self.name}-{self._shots_taken}")
        return window

    def _snapshot(self, name):
        """What the display and the program were doing when a check failed, kept with the
        scenario's folder: the whole screen, every window of the display, and where each
        thread of the program and of the window manager waits."""
        folder = os.path.join(self.workdir, name)
        os.makedirs(folder, exist_ok=True)
        try:
            self.display.x([IMAGEMAGICK_IMPORT, "-window", "root",
                            os.path.join(folder, "screen.png")], check=False)
            pid = self.program.pid
            states = [f"{window} {self.windows.caption(window)!r} "
                      f"{self.windows.map_state(window)}"
                      for window in self.windows.of_process(pid, only_visible=False)]
            tree = self.display.x(["xwininfo", "-root", "-tree"], check=False)
            with open(os.path.join(folder, "windows.txt"), "w") as out:
                out.write(f"visible: {self.windows.of_process(pid)}\n"
                          "the program's windows, visible or not:\n"
                          + "\n".join(states) + f"\n\n{tree}")
            _dump_threads(pid, os.path.join(folder, "program-threads.txt"))
            _dump_threads(self.display.window_manager_pid,
                          os.path.join(folder, "window-manager-threads.txt"))
        except (OSError, subprocess.SubprocessError):
            pass  # a snapshot is a help, never a second failure

    def shot(self, window, name):
        """Saves the window as shots/<name>.png."""
        return self.display.screenshot(window, os.path.join(self.config.shots, name + ".png"))

    def text_in(self, window, language="por", area=None, source=None):
        return self.display.text_in(window, language, area, source)

    def check_control_text(self, window, area, text, language="por", source=None):
        """The control drawn at `area` shows exactly `text`. A blinking text caret reads as one
        more character, so the control is read again over a blink before it fails (unless it is
        read from the screenshot `source`)."""
        readings = []
        for _ in range(CARET_READINGS):
            readings.append(self.text_in(window, language, area, source))
            if readings[-1] in (normalise_text(text), *with_caret(normalise_text(text))):
                return
            if source:
                break
            time.sleep(CARET_BLINK_SECONDS / CARET_READINGS)
        check(False, f"the control at {tuple(area)} reads {readings}, not {text!r}")

    def check_texts(self, window, texts, language="por", source=None):
        """Each of `texts` can be read in the window (or in its screenshot `source`)."""
        seen = self.text_in(window, language, source=source)
        for text in texts:
            check(reads_as(text, seen), "the window: " + why_not_read(text, seen))

    def answer_box(self, text, icon, shot=None, language="por"):
        """Waits for the program's message box, checks its text and icon (saving it also as
        shots/<shot>.png when given) and closes it with Return, as an operator answers OK."""
        box = self.window(BOX_CAPTION)
        if shot:
            self.shot(box, shot)
        seen = self.text_in(box, language)
        check(reads_as(text, seen), "the message box: " + why_not_read(text, seen))
        check(icon_of(self.display.image(box)) == icon,
              f"the message box {text!r} does not show the {icon} icon")
        self.windows.key("Return")
        check(self.windows.wait_gone(self.program.pid, box, END_TIMEOUT),
              f"the message box {text!r} did not close on Return")
        return box

    def watch_until_end(self, timeout, besides=()):
        """Waits for the program's end, noting the captions of every window it shows meanwhile
        but the windows `besides` (ids); returns (status, captions). Status None: it did not
        end in time."""
        seen = set()
        deadline = time.monotonic() + timeout
        while self.program.running() and time.monotonic() < deadline:
            for window in self.windows.of_process(self.program.pid):
                if window not in besides:
                    caption = self.windows.caption(window)
                    if caption is not None:
                        seen.add(caption)
            time.sleep(0.05)
        return self.program.wait(max(0.0, deadline - time.monotonic())), seen

    def expect_end(self, status, timeout=END_TIMEOUT, silent=True):
        """The program ends by itself with `status` (None: any status), showing no new window
        meanwhile if `silent`; returns the status. The window the operator has just closed
        may still be up while the program winds down (under wine, for a good while when the
        machine is busy): the windows already open are not new ones."""
        already_open = set(self.windows.of_process(self.program.pid))
        ended, seen = self.watch_until_end(timeout, besides=already_open)
        check(ended is not None, f"the program did not end within {timeout} s; windows: "
              f"{self.windows.captions_of(self.program.pid)}")
        check(status is None or ended == status, f"the program ended with status {ended}, not "
              f"{status}; stderr: {self.program.stderr().strip()!r}")
        if silent:
            check(not seen, f"the program showed {sorted(seen)} before it ended")
        return ended

    def expect_running(self, seconds=0.5):
        """The program is still running a moment later."""
        check(self.program.wait(seconds) is None,
              f"the program ended with status {self.program.wait(0)}")


def _dump_threads(pid, path):
    """Each thread of the process with where it waits; its stacks too, when gdb is there."""
    with open(path, "w") as out:
        for task in sorted(os.listdir(f"/proc/{pid}/task")):
            with open(f"/proc/{pid}/task/{task}/stat") as stat:
                name, rest = stat.read().split("(", 1)[1].rsplit(")", 1)
            with open(f"/proc/{pid}/task/{task}/wchan") as wchan:
                out.write(f"{task} {name} state {rest.split()[0]} waits in {wchan.read()}\n")
        if shutil.which("gdb"):
            out.flush()
            subprocess.run(["gdb", "-batch", "-p", str(pid), "-ex", "thread apply all bt"],
                           stdout=out, stderr=subprocess.STDOUT, timeout=60)


def icon_of(image):
    """Which standard icon a message box shows, told by the colour of its left part: a red disc
    for a critical message, a blue one for an information."""
    left = min(image.width, 64)
    red = image.count(lambda p: p[0] > 150 and p[1] < 100 and p[2] < 100, width=left)
    blue = image.count(lambda p: p[2] > 150 and p[0] < 120 and p[2] - p[0] > 60, width=left)
    if red >= 30 and blue < 30:
        return ERROR
    if blue >= 30 and red < 5:
        return INFORMATION
    return None


def wait_file(folder, name, timeout=END_TIMEOUT):
    return wait_for(lambda: folder.read(name), timeout)
