"""The terminal side of a scenario: settings files that point the program at the simulator, the
simulator's records, and the export lines the program must make of them."""

import datetime
import socket

# Settings of terminal 12 as the settings window writes them: TCP-IP to the local simulator (its
# port comes from TC400_PORT), or Serial on COM3 (its device from TC400_COM3).
SETTINGS = {
    "tcp": b" 0 \r\n127.0.0.1\r\n\r\n",
    "serial": b" 1 \r\n\r\n3\r\n",
}
COM_PORT = 3
# How long the terminal library waits for an answer: short, so an unreachable terminal is
# given up quickly.
LIBRARY_TIMEOUT_MS = "3000"


def sample_records(count):
    """`count` records in order of clocking, starting with the field limits of the export line
    (person 0 and 2147483647, midnight, 23:59:59, a negative person number)."""
    limits = [
        (0, "2024-01-01 00:00:00"),
        (2147483647, "2024-12-31 23:59:59"),
        (1234, "2017-01-23 08:05:41"),
        (-5, "2025-02-28 12:30:00"),
    ]
    records = limits[:count]
    start = datetime.datetime(2025, 3, 1, 6, 0, 0)
    for i in range(count - len(records)):
        moment = start + datetime.timedelta(seconds=61 * i)
        records.append(((i * 7919) % 100000 + 1, moment.strftime("%Y-%m-%d %H:%M:%S")))
    return records


def export_line(person, moment, terminal):
    """The 46-character line of one record, with its CR LF."""
    day, time = moment.split(" ")
    year, month, date = day.split("-")
    hour, minute, _ = time.split(":")
    line = (("0" * 20 + str(person))[-20:] + f"{date}/{month}/{year}" + f"{hour}:{minute}" + "E"
            + f"{terminal:010d}")
    return line.encode("ascii") + b"\r\n"


def export_lines(records, terminal):
    return b"".join(export_line(person, moment, terminal) for person, moment in records)


def free_tcp_port():
    """A local port where nothing listens (it was free a moment ago)."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]
