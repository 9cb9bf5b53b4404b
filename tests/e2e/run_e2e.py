#!/usr/bin/env python3
"""Black-box scenarios of the program: the real executable in a fresh program folder, under its
own X server, driven with the mouse and keyboard, against the terminal simulator.

    run_e2e.py --app BUILD/app --shots BUILD/shots [group/name ...]
    run_e2e.py --platform windows --app build-windows/app --simulator build/app/tc400-terminal
               --shots build-windows/shots --jobs 2
    run_e2e.py --list

Each scenario gets its own display, folder and processes (under wine, its own prefix), and ends
all of them, pass or fail. A failed scenario's folder is kept under --keep (program stderr,
simulator log and store)."""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback
from concurrent.futures import ThreadPoolExecutor

# The scenarios run from the source tree: leave no compiled files in it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.display import tools_missing  # noqa: E402
from harness.platform import PLATFORMS  # noqa: E402
from harness.session import Failure, Session  # noqa: E402
from scenarios import col, conf, env, look, reports, start  # noqa: E402

GROUPS = {"start": start.CASES, "conf": conf.CASES, "col": col.CASES, "env": env.CASES,
          "look": look.CASES, "reports": reports.CASES}


class ScenarioTimeout(Failure):
    pass


def _on_alarm(signum, frame):
    raise ScenarioTimeout("the scenario did not finish within its time bound")


def _on_terminate(signum, frame):
    # CTest's own timeout, or an operator's interrupt: unwind, so every process gets ended.
    raise SystemExit(f"stopped by signal {signum}")


def all_cases():
    return [(group, case) for group, cases in GROUPS.items() for case in cases]


def play(group, case, config):
    name = f"{group}/{case.name}"
    workdir = tempfile.mkdtemp(prefix=f"e2e-{group}-{case.name}-")
    session = None
    started = time.monotonic()
    outcome = None
    try:
        signal.alarm(case.timeout)
        session = Session(config, workdir, f"{group}-{case.name}")
        case(session)
    except Failure as failure:
        outcome = str(failure)
    except Exception:  # a broken harness step fails the scenario, with its trace
        outcome = traceback.format_exc()
    finally:
        signal.alarm(0)
        if session is not None:
            details = _details(session) if outcome else ""
            session.close()
            outcome = outcome and outcome + details
    seconds = time.monotonic() - started
    if outcome:
        kept = os.path.join(config.keep, f"{group}-{case.name}")
        shutil.rmtree(kept, ignore_errors=True)
        shutil.copytree(workdir, kept, symlinks=True, ignore=_not_kept(config))
        with open(os.path.join(kept, "failure.txt"), "w") as failure:
            failure.write(f"{name} ({seconds:.1f} s): {outcome}\n")
        print(f"FAIL {name} ({seconds:.1f} s): {outcome}\n     kept in {kept}", flush=True)
    else:
        print(f"PASS {name} ({seconds:.1f} s)", flush=True)
    shutil.rmtree(workdir, ignore_errors=True)
    return not outcome


def _not_kept(config):
    """What a kept folder leaves out: the build's files in the program folder, the display's
    sockets, the wine prefix."""
    build_files = set(os.listdir(config.app))

    def ignored(folder, names):
        if os.path.basename(folder) == "app":
            return [name for name in names if name in build_files]
        return [name for name in names if name in ("runtime", "wine")]
    return ignored


def play_apart(case_names, arguments, jobs):
    """Plays each scenario in a runner process of its own, `jobs` at a time; each prints its own
    line. Returns how many passed."""
    common = [sys.executable, os.path.abspath(__file__), "--platform", arguments.platform,
              "--app", arguments.app, "--simulator", arguments.simulator,
              "--shots", arguments.shots, "--keep", arguments.keep]

    def one(name):
        result = subprocess.run(common + [name], stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True)
        lines = [line for line in result.stdout.splitlines()
                 if not re.match(r"\d+ passed, \d+ failed", line)]
        print("\n".join(lines), flush=True)
        return result.returncode == 0

    with ThreadPoolExecutor(max_workers=jobs) as pool:
        return sum(pool.map(one, case_names))


def _details(session):
    lines = []
    if session.program is not None:
        lines.append(f"program {session.program.arguments} stderr: "
                     f"{session.program.stderr().strip()!r}")
    if session.simulator is not None:
        lines.append(f"simulator commands: {session.simulator.commands()}")
    return "".join("\n     " + line for line in lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--platform", choices=sorted(PLATFORMS), default="linux",
                        help="the build under test (default: linux)")
    parser.add_argument("--app", help="the build's program folder")
    parser.add_argument("--simulator", help="the terminal simulator, a Linux program "
                        "(default: tc400-terminal in --app)")
    parser.add_argument("--shots", help="where screenshots go")
    parser.add_argument("--keep", help="where the folders of failed scenarios go "
                        "(default: beside --shots, in e2e-failed)")
    parser.add_argument("--jobs", type=int, default=1,
                        help="scenarios played at once, each in a process of its own")
    parser.add_argument("--list", action="store_true", help="print group/name of each scenario")
    parser.add_argument("cases", nargs="*", help="group/name or group (default: all)")
    arguments = parser.parse_args()

    if arguments.list:
        for group, case in all_cases():
            print(f"{group}/{case.name}")
        return 0
    if not arguments.app or not arguments.shots:
        parser.error("--app and --shots are needed to play scenarios")

    missing = tools_missing()
    if missing:
        print("missing tools: " + ", ".join(missing) + " (./run test installs them)")
        return 1

    platform = PLATFORMS[arguments.platform]()
    arguments.app = os.path.abspath(arguments.app)
    arguments.shots = os.path.abspath(arguments.shots)
    arguments.simulator = os.path.abspath(arguments.simulator
                                          or os.path.join(arguments.app, "tc400-terminal"))
    arguments.keep = os.path.abspath(arguments.keep
                                     or os.path.join(arguments.shots, "..", "e2e-failed"))
    selected = []
    for group, case in all_cases():
        if arguments.cases and group not in arguments.cases \
                and f"{group}/{case.name}" not in arguments.cases:
            continue
        if case.holds_on(platform):
            selected.append((group, case))
        else:
            print(f"SKIP {group}/{case.name}: only on {case.only_on}, {case.because}")
    if not selected:
        print("no scenario matches " + " ".join(arguments.cases))
        return 1

    started = time.monotonic()
    if arguments.jobs > 1 and len(selected) > 1:
        passed = play_apart([f"{group}/{case.name}" for group, case in selected], arguments,
                            arguments.jobs)
    else:
        config = argparse.Namespace(
            platform=platform, app=arguments.app, simulator=arguments.simulator,
            shots=arguments.shots, keep=arguments.keep,
            window_manager_rc=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                           "openbox-rc.xml"))
        signal.signal(signal.SIGALRM, _on_alarm)
        signal.signal(signal.SIGTERM, _on_terminate)
        signal.signal(signal.SIGINT, _on_terminate)
        passed = sum(play(group, case, config) for group, case in selected)
    failed = len(selected) - passed
    print(f"{passed} passed, {failed} failed ({time.monotonic() - started:.0f} s)")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
