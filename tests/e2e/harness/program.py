"""A fresh program folder, laid out as the main application installs it, and the program run from
it."""

import os
import resource
import shutil
import signal
import subprocess


class ProgramFolder:
    """`root`/app is a copy of the build's program folder; `root`/cfglan.ini holds `language`
    (bytes) when given. `platform` names the program in it."""

    def __init__(self, root, app_source, platform, language=None):
        self.root = root
        self.app = os.path.join(root, "app")
        self.platform = platform
        # Not the journal that earlier runs of the build's own folder left there.
        shutil.copytree(app_source, self.app, symlinks=True,
                        ignore=shutil.ignore_patterns(*JOURNAL_FILES))
        # What the build put there (the program, its libraries, plugins): not the program's data.
        self._build_files = set(os.listdir(self.app))
        if language is not None:
            with open(os.path.join(root, "cfglan.ini"), "wb") as file:
                file.write(language)

    @property
    def executable(self):
        return os.path.join(self.app, self.platform.program)

    def write(self, name, content):
        with open(os.path.join(self.app, name), "wb") as file:
            file.write(content)

    def remove(self, name):
        os.remove(os.path.join(self.app, name))

    def make_folder(self, name):
        """A folder where the program expects a file of that name."""
        os.mkdir(os.path.join(self.app, name))

    def link(self, name, target):
        os.symlink(target, os.path.join(self.app, name))

    def read(self, name):
        """The bytes of the file, or None when it does not exist."""
        try:
            with open(os.path.join(self.app, name), "rb") as file:
                return file.read()
        except FileNotFoundError:
            return None

    def data_files(self):
        """Every file of the folder that the build did not put there, with its bytes; the journal
        of runs, which every run appends to, is read on its own (journal_lines)."""
        return {name: self.read(name) for name in sorted(os.listdir(self.app))
                if name not in self._build_files and name not in JOURNAL_FILES}

    def journal_lines(self):
        """The journal's lines (the rotated file's first), each cut into its fields, without the
        columns' names; every line must end with CR LF."""
        lines = []
        for name in reversed(JOURNAL_FILES):
            data = self.read(name)
            if not data:
                continue
            assert data.endswith(b"\r\n"), f"{name} ends inside a line: {data[-40:]!r}"
            # The byte order mark that starts the file, for spreadsheets.
            data = data.removeprefix(b"\xef\xbb\xbf")
            for line in data[:-2].split(b"\r\n"):
                assert b"\n" not in line and b"\r" not in line, f"a broken line in {name}"
                fields = line.decode("utf-8").split("\t")
                if fields[0] != "momento":
                    lines.append(fields)
        return lines


# The journal of runs and the file it rotates to.
JOURNAL_FILES = ("comunicador.log", "comunicador.log.1")


def _limits_files(size):
    def limit():
        # As a shell or a service sets it: the signal at its default, which the program must
        # ignore itself.
        signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
        resource.setrlimit(resource.RLIMIT_FSIZE,
                           (size, resource.getrlimit(resource.RLIMIT_FSIZE)[1]))
    return limit


class Program:
    """The program started with `arguments` (argv after the program's name) from a working
    folder that is not the program folder, so that it must find its folder by itself."""

    def __init__(self, processes, folder, arguments, env, workdir, file_size_limit=None):
        """`file_size_limit`: the files the program writes stop growing there, as on a disk that
        fills up (a write beyond fails; the signal the system sends with it is the program's to
        ignore)."""
        self.arguments = list(arguments)
        self._stdout_path = os.path.join(workdir, "program-stdout.txt")
        self._stderr_path = os.path.join(workdir, "program-stderr.txt")
        cwd = os.path.join(workdir, "elsewhere")
        os.makedirs(cwd, exist_ok=True)
        with open(self._stdout_path, "wb") as out, open(self._stderr_path, "wb") as err:
            self.process = processes.start(
                folder.platform.command(folder.executable, self.arguments), cwd=cwd, env=env,
                stdout=out, stderr=err, stdin=subprocess.DEVNULL,
                preexec_fn=None if file_size_limit is None else _limits_files(file_size_limit))
        self._encoding = folder.platform.stderr_encoding

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process.poll() is None

    def wait(self, timeout):
        """The exit status, or None if the program is still running after `timeout` seconds."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def stderr(self):
        """Standard error as text, its lines ended by LF whatever the platform ends them with."""
        with open(self._stderr_path, "rb") as err:
            return err.read().decode(self._encoding, "replace").replace("\r\n", "\n")

