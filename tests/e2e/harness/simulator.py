"""The terminal simulator of the build, over TCP or over a serial pseudo-terminal, with its own
record store, and the log of the commands it served."""

import os
import re
import signal
import subprocess
import threading

from .processes import wait_for


class SimulatorError(Exception):
    pass


class Simulator:
    """`executable` plays terminal `number`. `records` are (person, "yyyy-mm-dd hh:mm:ss") pairs
    stored before it starts; `faults` are --fault values; `serial` makes it serve a
    pseudo-terminal instead of TCP."""

    def __init__(self, processes, executable, workdir, number, records=(), serial=False, batch=None,
                 faults=(), generate=None, add_during_download=()):
        self.store = os.path.join(workdir, "terminal-store.txt")
        with open(self.store, "w", encoding="ascii", newline="\n") as store:
            for person, moment in records:
                store.write(f"{person};{moment}\n")
        argv = [executable, "--number", str(number), "--store", self.store]
        if serial:
            argv += ["--serial", os.path.join(workdir, "ttyTC400")]
        else:
            argv += ["--listen", "127.0.0.1:0"]
        if batch is not None:
            argv += ["--batch", str(batch)]
        if generate is not None:
            argv += ["--generate", str(generate)]
        for fault in faults:
            argv += ["--fault", fault]
        for person, moment in add_during_download:
            argv += ["--add-during-download", f"{person};{moment}"]
        self._errors = open(os.path.join(workdir, "simulator-stderr.txt"), "w")
        self._process = processes.start(argv, stdout=subprocess.PIPE, stderr=self._errors,
                                        text=True, bufsize=1)
        self._lines = []
        self._lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()
        announced = wait_for(self._announcement, timeout=15)
        if not announced:
            raise SimulatorError("the simulator did not say where it listens: "
                                 + self._read_errors())
        self.port = self.serial_path = None
        if serial:
            self.serial_path = announced
        else:
            self.port = int(announced.rsplit(":", 1)[1])

    def _read(self):
        for line in self._process.stdout:
            with self._lock:
                self._lines.append(line.rstrip("\n"))

    def _announcement(self):
        if self._process.poll() is not None:
            raise SimulatorError("the simulator ended at start: " + self._read_errors())
        with self._lock:
            for line in self._lines:
                match = re.match(r"(listening|serial) (\S+)$", line)
                if match:
                    return match.group(2)
        return None

    def _read_errors(self):
        self._errors.flush()
        with open(self._errors.name) as errors:
            return errors.read().strip()

    def environment(self, com_port=None):
        """What the program needs in its environment to reach this simulator: the TCP port, or
        the device behind COM `com_port`."""
        if self.port is not None:
            return {"TC400_PORT": str(self.port)}
        return {f"TC400_COM{com_port}": self.serial_path}

    def commands(self):
        """The commands served so far, without their times: "connect", "download 3"..."""
        with self._lock:
            lines = list(self._lines)
        return [re.sub(r"^\d\d:\d\d:\d\d\.\d{3} ", "", line) for line in lines
                if re.match(r"^\d\d:\d\d:\d\d\.\d{3} ", line)]

    def answer_at_once(self):
        """Every request from now on is answered at once, whatever delay-ms said (SIGUSR1): for a
        scenario that has had what it needed a slow terminal for."""
        self._process.send_signal(signal.SIGUSR1)

    def wait_command(self, command, timeout=20):
        return wait_for(lambda: command in self.commands(), timeout)

    def records(self):
        """The records the terminal still holds, as (person, moment) pairs."""
        with open(self.store, encoding="ascii") as store:
            return [tuple(_split_record(line)) for line in store.read().splitlines() if line]


def _split_record(line):
    person, moment = line.split(";", 1)
    return int(person), moment
