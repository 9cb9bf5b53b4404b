"""A private X server (Xvfb on a free display) with a window manager, and what is read from it:
screenshots, pixels and the text shown in a window."""

import os
import re
import shlex
import shutil
import signal
import subprocess

from .processes import wait_for

SCREEN_WIDTH, SCREEN_HEIGHT = 1024, 768

# The stand-in `convert` that may come first in PATH is no ImageMagick; use the real one.
IMAGEMAGICK_IMPORT = "/usr/bin/import"
IMAGEMAGICK_CONVERT = "/usr/bin/convert"


# OCR misreads a character now and then: in the message font of Windows, an "f" as a "t" or a
# capital "A" as "à". A text reads as shown when at most one character in ten of it (rounded down)
# must be changed, added or dropped to find it in the reading: short texts read exactly, and two
# messages that differ by a word still read apart.
OCR_MISREADS_PER_CHARACTER = 1 / 10
# Background added around a picture before it is read, in pixels.
OCR_MARGIN = 20
# The processor time a picture's conversion or reading may take, in seconds: a few times what a
# reading takes. It bounds the work, not the wall clock, which a machine whose every core is busy
# stretches far past any guess; the scenario's own alarm guards against a hang.
PICTURE_PROCESSOR_SECONDS = 60


class DisplayError(Exception):
    pass


class Display:
    """Starts Xvfb and openbox through `processes`; `home` is a private folder for their files;
    `size`, the screen's width and height in pixels (SCREEN_WIDTH by SCREEN_HEIGHT if not
    given)."""

    def __init__(self, processes, home, window_manager_rc, size=None):
        self.home = home
        runtime = os.path.join(home, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        read_end, write_end = os.pipe()
        try:
            # -displayfd lets the server pick a free display and tell which one.
            self._server = processes.start(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                 "{}x{}x24".format(*(size or (SCREEN_WIDTH, SCREEN_HEIGHT))), "-dpi", "96",
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write_end)
            write_end = None
            number = _read_line(read_end, timeout=15)
        finally:
            if write_end is not None:
                os.close(write_end)
            os.close(read_end)
        if not number:
            raise DisplayError("Xvfb did not report a display number")
        self.name = ":" + number
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "DISPLAY": self.name,
            "HOME": home,
            "XDG_RUNTIME_DIR": runtime,
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        }
        # The clock push is checked against this process's clock: same time zone for both. A
        # sanitizer build reads its options from the test's environment.
        for name in ("TZ", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                self.env[name] = os.environ[name]
        # openbox announces itself on the root window early in its start, then reads the events
        # that come meanwhile into a queue of its own, which it only looks at again when the
        # next event arrives: a program's first window, mapped in that gap, may stay unmapped.
        # It runs its --startup command at the very end of its start, before it waits for
        # events: from then on every window is taken at once.
        self._window_manager_started = os.path.join(home, "window-manager-started")
        self._window_manager = processes.start(
            ["openbox", "--sm-disable", "--config-file", window_manager_rc, "--startup",
             shlex.join(["touch", self._window_manager_started])], env=self.env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_for(self._window_manager_ready, timeout=15):
            raise DisplayError("openbox did not start on " + self.name)

    @property
    def window_manager_pid(self):
        return self._window_manager.pid

    def _window_manager_ready(self):
        if self._window_manager.poll() is not None:
            raise DisplayError("openbox ended at start")
        return os.path.exists(self._window_manager_started)

    def x(self, argv, check=True, timeout=15, binary=False):
        """Runs an X client (xdotool, xprop, xwininfo, import) on this display; returns stdout."""
        result = subprocess.run(argv, env=self.env, capture_output=True, timeout=timeout,
                                text=not binary)
        if check and result.returncode != 0:
            raise DisplayError(f"{' '.join(argv)} failed ({result.returncode}): "
                               f"{result.stderr if not binary else result.stderr.decode()}")
        return result.stdout

    def _grab(self, window, destination, binary=False):
        # The screen as the operator sees it, cut to the window's client area. Grabbing the
        # window itself can hang when the program closes it meanwhile; the root stays.
        out = self.x(["xwininfo", "-id", str(window)])
        field = lambda name: int(re.search(name + r":\s+(-?\d+)", out).group(1))
        area = "{}x{}+{}+{}".format(field("Width"), field("Height"),
                                    field("Absolute upper-left X"), field("Absolute upper-left Y"))
        return self.x([IMAGEMAGICK_IMPORT, "-window", "root", "-crop", area, "+repage", "-depth",
                       "8", destination], binary=binary)

    def screenshot(self, window, path):
        """Saves the window's client area as a PNG file."""
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self._grab(window, "png:" + path)
        return path

    def image(self, window):
        """The window's client area as an Image."""
        return Image.from_ppm(self._grab(window, "ppm:-", binary=True))

    def text_in(self, window, language="por", area=None, source=None):
        """The text that OCR reads in the window's client area, or in its `area` (x, y, width,
        height) taken as one line, on one line with blanks collapsed. `source`: a screenshot of
        the window taken earlier, read instead of the screen."""
        shot = source or os.path.join(self.home, "ocr-source.png")
        big = os.path.join(self.home, "ocr-big.png")
        if source is None:
            self.screenshot(window, shot)
        crop = [] if area is None else ["-crop", "{2}x{3}+{0}+{1}".format(*area), "+repage"]
        # A margin of the picture's own background: text close to the edge (the buttons' row of a
        # window) is otherwise left out of the page now and then, as a blinking caret elsewhere
        # in the window comes and goes.
        background = _picture_work([IMAGEMAGICK_CONVERT, shot, *crop, "-format",
                                    "%[pixel:p{0,0}]", "info:"]).strip()
        _picture_work([IMAGEMAGICK_CONVERT, shot, *crop, "-bordercolor", background, "-border",
                       str(OCR_MARGIN), "-resize", "400%", "-colorspace", "Gray", big])
        # Sparse text for a whole window; one line for a single control.
        layout = "11" if area is None else "7"
        return normalise_text(_picture_work(["tesseract", big, "-", "-l", language, "--psm",
                                             layout]))


def _picture_work(argv):
    """Runs ImageMagick or tesseract on one thread, bounded by the processor time it takes;
    returns its standard output. Both otherwise start a thread per core (OpenMP), which on a
    machine whose every core is busy wait on each other far longer than the work itself takes."""
    result = subprocess.run(["prlimit", f"--cpu={PICTURE_PROCESSOR_SECONDS}", "--", *argv],
                            env=dict(os.environ, OMP_THREAD_LIMIT="1"), capture_output=True,
                            text=True)
    if result.returncode != 0:
        raise DisplayError(f"{argv[0]} failed ({_ended(result.returncode)}): {result.stderr}")
    return result.stdout


def _ended(status):
    if status == -signal.SIGXCPU or status == 128 + signal.SIGXCPU:
        return f"over {PICTURE_PROCESSOR_SECONDS} s of processor time"
    return f"status {status}"


def normalise_text(text):
    """Collapses blanks and evens out the quote marks that OCR reads in several forms."""
    for curly in "‘’`´":
        text = text.replace(curly, "'")
    return " ".join(text.split())


def misreads(text, seen):
    """How many characters must be changed, added or dropped to find `text` somewhere in the
    reading `seen` (blanks and quote marks evened out first)."""
    text, seen = normalise_text(text), normalise_text(seen)
    # Edit distance where the match may start and end anywhere in `seen`.
    previous = [0] * (len(seen) + 1)
    for i, wanted in enumerate(text, 1):
        current = [i] + [0] * len(seen)
        for j, got in enumerate(seen, 1):
            current[j] = min(previous[j] + 1, current[j - 1] + 1,
                             previous[j - 1] + (wanted != got))
        previous = current
    return min(previous)


def misreads_allowed(text):
    return int(len(normalise_text(text)) * OCR_MISREADS_PER_CHARACTER)


def reads_as(text, seen):
    """`text` can be read in `seen`, within the tolerance of OCR."""
    return misreads(text, seen) <= misreads_allowed(text)


def why_not_read(text, seen):
    """The failure message of a text that does not read as shown: what was read, how far off,
    and the tolerance."""
    return (f"{text!r} is not read in {seen!r}: {misreads(text, seen)} characters differ, at most "
            f"{misreads_allowed(text)} may (one in {round(1 / OCR_MISREADS_PER_CHARACTER)}, "
            "rounded down)")


class Image:
    def __init__(self, width, height, rgb):
        self.width, self.height, self._rgb = width, height, rgb

    @classmethod
    def from_ppm(cls, data):
        # P6 header: magic, width, height, maximum value, each ended by one blank.
        fields, position = [], 0
        while len(fields) < 4:
            while data[position:position + 1].isspace():
                position += 1
            start = position
            while not data[position:position + 1].isspace():
                position += 1
            fields.append(data[start:position])
        if fields[0] != b"P6" or fields[3] != b"255":
            raise DisplayError("unexpected image format from import")
        width, height = int(fields[1]), int(fields[2])
        return cls(width, height, data[position + 1:position + 1 + width * height * 3])

    def pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self._rgb[offset:offset + 3])

    def count(self, predicate, left=0, top=0, width=None, height=None):
        """How many pixels of the rectangle satisfy predicate((r, g, b))."""
        right = self.width if width is None else min(self.width, left + width)
        bottom = self.height if height is None else min(self.height, top + height)
        return sum(1 for y in range(top, bottom) for x in range(left, right)
                   if predicate(self.pixel(x, y)))


def _read_line(fd, timeout):
    import select
    text = b""
    while not text.endswith(b"\n"):
        ready, _, _ = select.select([fd], [], [], timeout)
        if not ready:
            return None
        chunk = os.read(fd, 64)
        if not chunk:
            break
        text += chunk
    return text.decode().strip()


def tools_missing():
    """The programs the harness needs that are not installed."""
    needed = ["Xvfb", "openbox", "xdotool", "xprop", "xwininfo", "tesseract", "prlimit"]
    missing = [tool for tool in needed if not shutil.which(tool)]
    missing += [tool for tool in (IMAGEMAGICK_IMPORT, IMAGEMAGICK_CONVERT)
                if not os.access(tool, os.X_OK)]
    return missing
