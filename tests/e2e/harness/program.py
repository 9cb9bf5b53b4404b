"""A fresh program folder, laid out as the main application installs it, and the program run from
it."""

import os
import shutil
import subprocess

PROGRAM_NAME = "comunicador"
# What the build puts beside the program that is not the program's own data.
BUILD_FILES = {PROGRAM_NAME, "libtc400.so", "tc400-ponte", "tc400-terminal"}


class ProgramFolder:
    """`root`/app is a copy of the build's program folder; `root`/cfglan.ini holds `language`
    (bytes) when given."""

    def __init__(self, root, app_source, language=None):
        self.root = root
        self.app = os.path.join(root, "app")
        shutil.copytree(app_source, self.app, symlinks=True)
        if language is not None:
            with open(os.path.join(root, "cfglan.ini"), "wb") as file:
                file.write(language)

    @property
    def executable(self):
        return os.path.join(self.app, PROGRAM_NAME)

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
        """Every file of the folder that the build did not put there, with its bytes."""
        return {name: self.read(name) for name in sorted(os.listdir(self.app))
                if name not in BUILD_FILES}


class Program:
    """The program started with `arguments` (argv after the program's name) from a working
    folder that is not the program folder, so that it must find its folder by itself."""

    def __init__(self, processes, folder, arguments, env, workdir):
        self.arguments = list(arguments)
        self._stdout_path = os.path.join(workdir, "program-stdout.txt")
        self._stderr_path = os.path.join(workdir, "program-stderr.txt")
        cwd = os.path.join(workdir, "elsewhere")
        os.makedirs(cwd, exist_ok=True)
        with open(self._stdout_path, "wb") as out, open(self._stderr_path, "wb") as err:
            self.process = processes.start([folder.executable, *self.arguments], cwd=cwd, env=env,
                                           stdout=out, stderr=err, stdin=subprocess.DEVNULL)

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
        with open(self._stderr_path, "rb") as err:
            return err.read().decode("utf-8", "replace")

    def stdout(self):
        with open(self._stdout_path, "rb") as out:
            return out.read().decode("utf-8", "replace")
