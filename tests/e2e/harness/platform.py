"""The build the scenarios run against, described in one place: the program's file name and those
of its terminal library and bridge, the encoding of its standard error, and how it is started.
Scenarios ask the description; none of them asks which platform it is."""

import os
import subprocess

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(
    __file__)))))


class Linux:
    """The Linux build, started directly."""

    name = "linux"
    program = "comunicador"
    library = "libtc400.so"
    bridge = "tc400-ponte"
    stderr_encoding = "utf-8"

    def open_world(self, workdir):
        """What every program of a scenario needs in its environment on this platform."""
        return {}

    def command(self, executable, arguments):
        return [executable, *arguments]

    def close_world(self, workdir):
        pass


class Windows:
    """The build for 64-bit Windows, run under wine64. Each scenario gets a private copy of the
    warm prefix (tools/windows/prefixo.sh, about a second): two scenarios sharing a prefix from
    two X servers have been seen to lose a message box, and a program that joins a prefix still
    busy with another's desktop may never show a window on its own display."""

    name = "windows"
    program = "comunicador.exe"
    library = "tc400.dll"
    bridge = "tc400-ponte.exe"
    # A Windows program writes its standard error in the ANSI code page (1252 under the C.UTF-8
    # locale the scenarios run in), its lines ended by CR LF.
    stderr_encoding = "cp1252"

    WINE64 = "/usr/lib/wine/wine64"
    PREFIX_SCRIPT = os.path.join(REPO, "tools", "windows", "prefixo.sh")
    # A copy is quick; the first one makes the warm prefix, which can take a quarter of an hour.
    COPY_TIMEOUT = 1800
    CLOSE_TIMEOUT = 180

    def open_world(self, workdir):
        prefix = self._prefix(workdir)
        subprocess.run(["bash", self.PREFIX_SCRIPT, "copia", prefix], check=True,
                       timeout=self.COPY_TIMEOUT)
        return {
            "WINEPREFIX": prefix,
            "WINEDEBUG": "-all",
            # No offer to install Mono or Gecko: nothing here needs them.
            "WINEDLLOVERRIDES": "mscoree,mshtml=",
        }

    def command(self, executable, arguments):
        # wine runs the program in the process it starts as, so the windows it shows carry this
        # process's id, as on Linux.
        return [self.WINE64, executable, *arguments]

    def close_world(self, workdir):
        subprocess.run(["bash", self.PREFIX_SCRIPT, "fecha", self._prefix(workdir)],
                       timeout=self.CLOSE_TIMEOUT, check=False)

    @staticmethod
    def _prefix(workdir):
        return os.path.join(workdir, "wine")


PLATFORMS = {"linux": Linux, "windows": Windows}
