"""Every process a scenario starts goes through here, so that all of them can be ended at the end
of the scenario, whatever happened in it."""

import os
import signal
import subprocess
import time


class Processes:
    def __init__(self):
        self._started = []

    def start(self, argv, **kwargs):
        """Starts argv in a session of its own (so its children end with it); returns the Popen."""
        process = subprocess.Popen(argv, start_new_session=True, **kwargs)
        self._started.append(process)
        return process

    def end_all(self):
        """Ends every process still running, newest first: a polite signal, then a kill."""
        for process in reversed(self._started):
            _end(process)
        self._started.clear()


def _end(process, grace_seconds=2.0):
    if process.poll() is None:
        _signal_group(process, signal.SIGTERM)
        try:
            process.wait(timeout=grace_seconds)
        except subprocess.TimeoutExpired:
            _signal_group(process, signal.SIGKILL)
            process.wait(timeout=grace_seconds)
    else:
        # The leader is gone; anything it left in its session goes too.
        _signal_group(process, signal.SIGKILL)
    for stream in (process.stdin, process.stdout, process.stderr):
        if stream:
            stream.close()


def _signal_group(process, number):
    try:
        os.killpg(process.pid, number)
    except (ProcessLookupError, PermissionError):
        pass


def wait_for(condition, timeout, interval=0.05):
    """Polls condition() until it returns something true; returns that, or None on timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            return None
        time.sleep(interval)
