"""The program's windows as an operator meets them: found by caption, clicked at the drawn position
of a control, typed into. Input goes through the X test extension (as a real keyboard and mouse),
never as synthetic events that a toolkit may ignore."""

import re
import time
from dataclasses import dataclass

from .processes import wait_for

# Time left for the program to handle an input before the next one; input is queued in order,
# so this only spares the program a burst it would never get from a person.
SETTLE_SECONDS = 0.15


@dataclass(frozen=True)
class Geometry:
    x: int
    y: int
    width: int
    height: int


class Windows:
    def __init__(self, display):
        self.display = display

    def of_process(self, pid, only_visible=True):
        """The top-level windows of the process, by id: the visible ones, or all of them."""
        visible = ["--onlyvisible"] if only_visible else []
        out = self.display.x(["xdotool", "search", "--all", *visible, "--pid", str(pid)],
                             check=False)
        return [int(line) for line in out.split()]

    def map_state(self, window):
        """IsViewable, IsUnMapped or IsUnviewable; None when the window is gone."""
        out = self.display.x(["xwininfo", "-id", str(window)], check=False)
        match = re.search(r"Map State: (\w+)", out)
        return match.group(1) if match else None

    def caption(self, window):
        out = self.display.x(["xprop", "-id", str(window), "-notype", "_NET_WM_NAME"],
                             check=False)
        match = re.search(r'= "(.*)"\s*$', out, re.S)
        return _unescape(match.group(1)) if match else None

    def captions_of(self, pid):
        return [self.caption(window) for window in self.of_process(pid)]

    def wait(self, pid, caption, timeout=20):
        """The visible window of the process with exactly this caption; None if none shows in
        time."""
        def find():
            for window in self.of_process(pid):
                if self.caption(window) == caption:
                    return window
            return None
        return wait_for(find, timeout, interval=0.1)

    def wait_gone(self, pid, window, timeout=20):
        return wait_for(lambda: window not in self.of_process(pid), timeout, interval=0.1)

    def geometry(self, window):
        """Position of the client area on the screen, and its size."""
        out = self.display.x(["xwininfo", "-id", str(window)])
        field = lambda name: int(re.search(name + r":\s+(-?\d+)", out).group(1))
        return Geometry(field("Absolute upper-left X"), field("Absolute upper-left Y"),
                        field("Width"), field("Height"))

    def active(self):
        out = self.display.x(["xdotool", "getactivewindow"], check=False).strip()
        return int(out) if out else None

    def wait_active(self, window, timeout=10):
        return wait_for(lambda: self.active() == window, timeout)

    def frame(self, window):
        """The window manager's frame around the window (the top-level below the root)."""
        current = window
        while True:
            out = self.display.x(["xwininfo", "-id", str(current), "-tree"])
            root = int(re.search(r"Root window id: (0x[0-9a-f]+)", out).group(1), 16)
            parent = int(re.search(r"Parent window id: (0x[0-9a-f]+)", out).group(1), 16)
            if parent == root:
                return current
            current = parent

    def click(self, window, x, y):
        """A left click at (x, y) of the window's client area."""
        self.display.x(["xdotool", "mousemove", "--window", str(window), str(x), str(y),
                        "click", "1"])
        time.sleep(SETTLE_SECONDS)

    def type(self, text):
        """Types text into the window that has the keyboard focus."""
        if not text:
            return
        self.display.x(["xdotool", "type", "--delay", "40", "--", text])
        time.sleep(SETTLE_SECONDS)

    def key(self, *keys):
        """Presses keys (xdotool names: Return, Tab, alt+F4...) in the focused window."""
        if not keys:
            return
        self.display.x(["xdotool", "key", "--delay", "60", "--", *keys])
        time.sleep(SETTLE_SECONDS)

    def click_close_button(self, window):
        """Clicks the close button that the window manager draws at the right end of the title
        bar."""
        frame = self.frame(window)
        outer = self.geometry(frame)
        inner = self.geometry(window)
        title_height = inner.y - outer.y
        self.click(frame, outer.width - title_height // 2 - 2, title_height // 2)


def _unescape(text):
    return re.sub(r"\\(.)", r"\1", text)
