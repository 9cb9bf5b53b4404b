"""The measurements of ./run bench, each against a floor measured in the same run, and the table.

Called by bench/run.sh once the release build is there:
    python3 bench/mede.py --build build-release --out build/bench.md
Every process it starts is its own, ended by its process id.
"""

import argparse
import datetime
import json
import os
import re
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time

PAINT_RUNS = 30
COLLECTION_RUNS = 3
COLLECTION_SIZES = (100_000, 1_000_000)
# The program with the library in process, the program through the bridge; the floor (the library
# alone writing a run's bytes and putting them on disk); the library alone, for reference.
COLLECTORS = ("program", "bridge", "floor", "driver")
COLLECTOR_LABELS = {"program": "comunicador 12 COL",
                    "bridge": "comunicador 12 COL through the bridge (TC400_PONTE=1)",
                    "floor": "floor: library alone, writing 48 bytes a record, fsync "
                             "(tc400-driver --write)",
                    "driver": "library alone (tc400-driver), for reference"}
TERMINAL = 12

# Goals of the issue.
# First paint against the window's fonts floor: the bare window with a label in each font the
# window shows its texts in (points, "b" for bold, as its forms give them: the controls' 8.25 and
# the titles' 12 bold everywhere, the settings window's 11.25 bold heading, the collection's 9.75
# activity text). Each of those fonts is loaded, shaped and drawn once whatever else a window
# does, so the window's own content is its floor. The bare window and the text floor (one label
# in the application's font) stay in the table for reference.
PAINT_RATIO_GOAL = 1.10
WINDOW_FONTS = {"CONF": ("8.25", "12b", "11.25b"), "ENV": ("8.25", "12b"),
                "COL": ("8.25", "12b", "9.75")}
MEMORY_MARGIN_GOAL_MIB = 10
TRANSLATION_GOAL_US = 1000
# At the larger count: the whole program's rate, and the download phase against the floor.
WHOLE_RATE_GOAL = 1_000_000
# The waits a collection makes on purpose whatever the count, which no program can skip: the
# collection window's start timer (kEsperaParaComecarMs, src/collection/frmcoleta.cpp) and the
# pause after registering the terminal (kPausaDepoisDoRegistro, src/terminal/conexao.cpp). The
# whole program's rate is judged on the time outside them.
PURPOSEFUL_WAITS_S = 0.1 + 0.5
FLOOR_RATIO_GOAL = 1.15
BRIDGE_RATIO_GOAL = 1.25
# "Not growing with the record count": ten times the records may cost at most this much more.
GROWTH_TOLERANCE_MIB = 1

SETTINGS_TCP = b" 0 \r\n127.0.0.1\r\n\r\n"


def log(text):
    print(text, file=sys.stderr, flush=True)


def median(values):
    return statistics.median(values)


def quartiles(values):
    if len(values) < 2:
        return values[0], values[0]
    q = statistics.quantiles(values, n=4, method="inclusive")
    return q[0], q[2]


def verdict(ok):
    return "ok" if ok else "**missed**"


class Processes:
    """Every background process started here, ended by its id at the end."""

    def __init__(self):
        self._started = []

    def start(self, argv, **kwargs):
        process = subprocess.Popen(argv, **kwargs)
        self._started.append(process)
        return process

    def stop(self, process):
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    def stop_all(self):
        for process in reversed(self._started):
            self.stop(process)


def machine():
    model = "unknown"
    with open("/proc/cpuinfo", encoding="utf-8") as info:
        for line in info:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    memory = "unknown"
    with open("/proc/meminfo", encoding="utf-8") as info:
        for line in info:
            if line.startswith("MemTotal:"):
                memory = f"{int(line.split()[1]) / 1024 / 1024:.1f} GiB"
                break
    load = os.getloadavg()[0]
    return f"{os.cpu_count()} cores ({model}), {memory} memory, load average {load:.1f} at start"


def closed_port():
    """A loopback port nothing listens on: taken from the system, then let go."""
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def program_folder(root, build, language):
    """root/app with the program, the library and the bridge, cfglan.ini in root for English."""
    app = os.path.join(root, "app")
    os.makedirs(app)
    # Copies: the program takes the folder of its own executable, links resolved, as its folder.
    for name in ("comunicador", "libtc400.so", "tc400-ponte"):
        shutil.copy2(os.path.join(build, "app", name), app)
    if language == "en":
        with open(os.path.join(root, "cfglan.ini"), "wb") as f:
            f.write(b"1\r\n")
    with open(os.path.join(app, f"config{TERMINAL:03d}.ini"), "wb") as f:
        f.write(SETTINGS_TCP)
    return app


# ---------------------------------------------------------------------------------------------
# Start to first paint, and peak memory of each window


def start_xvfb(processes, home):
    read_end, write_end = os.pipe()
    server = processes.start(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-dpi", "96",
         "-br", "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline and not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        raise SystemExit("bench: Xvfb did not start")
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, mode=0o700)
    env = dict(os.environ)
    env.update({"DISPLAY": ":" + number.decode().strip(), "QT_QPA_PLATFORM": "xcb",
                "XDG_RUNTIME_DIR": runtime})
    return server, env


def first_paint(build, env, argv, after_ms):
    measurer = os.path.join(build, "bench", "primeira-pintura")
    done = subprocess.run([measurer, "--depois", str(after_ms), "--prazo", "15000", "--", *argv],
                          env=env, capture_output=True, text=True, timeout=60)
    fields = done.stdout.split()
    if done.returncode != 0 or len(fields) < 10:
        return None, (done.stderr.strip().splitlines() or ["no output"])[-1]
    values = dict(zip(fields[0::2], fields[1::2]))
    return {"paint_ms": float(values["pintura_ms"]), "peak_kib": int(values["pico_kib"]),
            "cpu_ms": float(values["cpu_ms"]), "end": values["fim"]}, ""


def measure_windows(build, work, processes):
    xvfb, env = start_xvfb(processes, os.path.join(work, "x"))
    env["TC400_PORT"] = str(closed_port())
    env["TC400_TIMEOUT_MS"] = "200"
    floor = os.path.join(build, "bench", "janela-nua")
    folders = {lang: program_folder(os.path.join(work, "paint-" + lang), build, lang)
               for lang in ("pt", "en")}
    # Window sizes of the three forms: the floor window of each is as large.
    sizes = {"CONF": (377, 246), "ENV": (280, 157), "COL": (295, 130)}
    configs = []
    for op in ("CONF", "ENV", "COL"):
        w, h = sizes[op]
        # COL ends by itself once its unreachable terminal fails; the others are ended.
        after = 3000 if op == "COL" else 200
        configs.append((op, "floor", [floor, str(w), str(h)], 200))
        configs.append((op, "text", [floor, str(w), str(h), "Comunicador"], 200))
        configs.append((op, "fonts", [floor, str(w), str(h), "Comunicador", *WINDOW_FONTS[op]],
                        200))
        for lang in ("pt", "en"):
            configs.append((op, lang, [os.path.join(folders[lang], "comunicador"),
                                       str(TERMINAL), op], after))
    results = {(op, who): [] for op, who, _, _ in configs}
    failures = {}
    # One run of each first (fonts and caches warmed), then rounds: each round runs every
    # configuration once, so the machine's noise falls on all of them alike.
    for rnd in range(PAINT_RUNS + 1):
        for op, who, argv, after in configs:
            if (op, who) in failures:
                continue
            result, error = first_paint(build, env, argv, after)
            if result is None:
                failures[(op, who)] = error
                log(f"bench: {op} {who}: {error}")
                continue
            if rnd > 0:
                results[(op, who)].append(result)
        log(f"bench: first paint, round {rnd} of {PAINT_RUNS} done")
    processes.stop(xvfb)
    return results, failures


# ---------------------------------------------------------------------------------------------
# Language and catalogue


def measure_translation(build, work):
    out = os.path.join(work, "traducao.json")
    subprocess.run([os.path.join(build, "bench", "traducao-bench"), "--benchmark_repetitions=5",
                    "--benchmark_report_aggregates_only=true", "--benchmark_format=json",
                    f"--benchmark_out={out}", "--benchmark_out_format=json"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env=dict(os.environ, QT_QPA_PLATFORM="offscreen"), timeout=300)
    with open(out, encoding="utf-8") as f:
        data = json.load(f)
    rows = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        name = b["run_name"].split("/")[0].removeprefix("BM_")
        scale = {"us": 1.0, "ns": 1e-3, "ms": 1e3}[b["time_unit"]]
        rows[name] = (b["real_time"] * scale, b["cpu_time"] * scale)
    return rows


# ---------------------------------------------------------------------------------------------
# Collection


def prepare_store(build, work, count):
    """A store file of `count` records, made once: its making is not part of any figure."""
    store = os.path.join(work, f"store-{count}.txt")
    simulator, port, log_path = start_simulator(build, work, store, ["--generate", str(count)])
    simulator.send_signal(signal.SIGTERM)
    simulator.wait(timeout=30)
    return store


def start_simulator(build, work, store, extra=()):
    log_path = os.path.join(work, "simulator.log")
    log_file = open(log_path, "w", encoding="utf-8")
    simulator = subprocess.Popen(
        [os.path.join(build, "app", "tc400-terminal"), "--number", str(TERMINAL), "--listen",
         "127.0.0.1:0", "--store", store, *extra], stdout=log_file, stderr=subprocess.STDOUT)
    log_file.close()
    deadline = time.monotonic() + 120
    while time.monotonic() < deadline:
        with open(log_path, encoding="utf-8") as f:
            m = re.search(r"^listening 127\.0\.0\.1:(\d+)$", f.read(), re.M)
        if m:
            return simulator, m.group(1), log_path
        if simulator.poll() is not None:
            break
        time.sleep(0.02)
    simulator.kill()
    simulator.wait()
    with open(log_path, encoding="utf-8") as f:
        raise SystemExit("bench: the simulator did not start:\n" + f.read())


def time_of_day(text):
    t = datetime.datetime.strptime(text, "%H:%M:%S.%f")
    return t.hour * 3600 + t.minute * 60 + t.second + t.microsecond / 1e6


def download_phase(log_path, count):
    """Seconds from the download request to the clear request, as the simulator saw them."""
    with open(log_path, encoding="utf-8") as f:
        text = f.read()
    start = re.search(rf"^(\S+) download {count}$", text, re.M)
    end = re.search(rf"^(\S+) clear {count}$", text, re.M)
    if not start or not end:
        raise SystemExit(f"bench: the simulator did not serve a whole download of {count} "
                         f"records and its clear:\n{text}")
    seconds = time_of_day(end.group(1)) - time_of_day(start.group(1))
    return seconds + 86400 if seconds < 0 else seconds


def peak_kib(time_output):
    with open(time_output, encoding="utf-8") as f:
        m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", f.read())
    return int(m.group(1))


def collect_once(build, work, who, count, store):
    run_store = os.path.join(work, "run-store.txt")
    shutil.copyfile(store, run_store)
    simulator, port, log_path = start_simulator(build, work, run_store)
    time_output = os.path.join(work, "time.txt")
    env = dict(os.environ, TC400_PORT=port, QT_QPA_PLATFORM="offscreen")
    if who == "bridge":
        env["TC400_PONTE"] = "1"
    if who in ("program", "bridge"):
        root = os.path.join(work, "collect")
        shutil.rmtree(root, ignore_errors=True)
        app = program_folder(root, build, "pt")
        argv = [os.path.join(app, "comunicador"), str(TERMINAL), "COL"]
    else:
        argv = [os.path.join(build, "tc400", "tc400-driver"), "--number", str(TERMINAL), "--net",
                "127.0.0.1", "--clear"]
        if who == "floor":
            written = os.path.join(work, "floor-registros.txt")
            if os.path.exists(written):
                os.remove(written)
            argv += ["--write", written]
    started = time.monotonic()
    done = subprocess.run(["/usr/bin/time", "-v", "-o", time_output, *argv], env=env,
                          capture_output=True, text=True, timeout=300)
    whole = time.monotonic() - started
    simulator.send_signal(signal.SIGTERM)
    simulator.wait(timeout=30)
    if done.returncode != 0:
        raise SystemExit(f"bench: {who} collection of {count} failed:\n{done.stderr}")
    if who in ("program", "bridge"):
        with open(os.path.join(app, "registros.txt"), "rb") as f:
            lines = sum(1 for _ in f)
        if lines != count:
            raise SystemExit(f"bench: the program wrote {lines} lines for {count} records")
    elif f"records {count} " not in done.stdout:
        raise SystemExit(f"bench: the driver did not get {count} records: {done.stdout}")
    elif who == "floor" and os.path.getsize(written) != 48 * count:
        raise SystemExit(f"bench: the floor wrote {os.path.getsize(written)} bytes for {count}")
    return {"whole_s": whole, "download_s": download_phase(log_path, count),
            "peak_kib": peak_kib(time_output)}


def measure_collection(build, work):
    stores = {n: prepare_store(build, work, n) for n in COLLECTION_SIZES}
    results = {(who, n): [] for who in COLLECTORS for n in COLLECTION_SIZES}
    for rnd in range(COLLECTION_RUNS):
        for n in COLLECTION_SIZES:
            for who in COLLECTORS:
                results[(who, n)].append(collect_once(build, work, who, n, stores[n]))
        log(f"bench: collection, round {rnd + 1} of {COLLECTION_RUNS} done")
    return results


# ---------------------------------------------------------------------------------------------
# The table


def paint_table(results, failures):
    lines = ["### Start to first paint (Xvfb), and peak memory of each window", "",
             f"Median and quartiles of {PAINT_RUNS} runs each, from the process's start to its "
             "window's first frame on the screen. The fonts floor is a bare Qt window of the same "
             "size with a label in each font the window shows its texts in: each font is loaded, "
             "shaped and drawn once whatever else a window does, so the window's own content is "
             "its floor. For reference, the floor is the bare window and the text floor that "
             "window with one label in the application's font. *CPU ms*: processor time the "
             "process used in all (it ran 0.2 s idle after its paint; COL ran to its end), a "
             "figure a busy machine inflates less than the clock's. Goals: paint within "
             f"{PAINT_RATIO_GOAL}x the fonts floor, in both languages; peak memory within "
             f"{MEMORY_MARGIN_GOAL_MIB} MiB of the bare window.", "",
             "| window | run | first paint ms, median [q1-q3] | vs floor | vs text floor "
             "| vs fonts floor | goal | CPU ms | peak memory MiB | vs floor | vs text floor "
             "| goal |",
             "|---|---|---|---|---|---|---|---|---|---|---|---|"]
    labels = {"floor": "floor: bare Qt window", "text": "text floor: Qt window with a label",
              "pt": "Portuguese", "en": "English"}
    for op in ("CONF", "ENV", "COL"):
        ms_of = {}
        mib_of = {}
        labels["fonts"] = "fonts floor: a label in each of its fonts, " + ", ".join(
            f"{size[:-1]} bold" if size.endswith("b") else size for size in WINDOW_FONTS[op])
        for who in ("floor", "text", "fonts"):
            runs = results[(op, who)]
            if runs:
                ms_of[who] = median([r["paint_ms"] for r in runs])
                mib_of[who] = median([r["peak_kib"] for r in runs]) / 1024

        def against(value, who, of=ms_of):
            return f"{value / of[who]:.2f}x" if who in of else ""

        for who in ("floor", "text", "fonts", "pt", "en"):
            runs = results[(op, who)]
            if not runs:
                lines.append(f"| {op} | {labels[who]} | not measured: "
                             f"{failures.get((op, who), 'no run')} | | | | | | | | | |")
                continue
            ms = median([r["paint_ms"] for r in runs])
            mib = median([r["peak_kib"] for r in runs]) / 1024
            q1, q3 = quartiles([r["paint_ms"] for r in runs])
            cells = [op, labels[who], f"{ms:.0f} [{q1:.0f}-{q3:.0f}]"]
            cpu = f"{median([r['cpu_ms'] for r in runs]):.0f}"
            more_than_floor = f"+{mib - mib_of['floor']:.1f}" if "floor" in mib_of else ""
            if who == "floor":
                cells += ["", "", "", "", cpu, f"{mib:.1f}", "", "", ""]
            elif who in ("text", "fonts"):
                cells += [against(ms, "floor"), against(ms, "text") if who == "fonts" else "", "",
                          "", cpu, f"{mib:.1f}", more_than_floor, "", ""]
            else:
                ratio = ms / ms_of["fonts"] if "fonts" in ms_of else None
                extra = mib - mib_of["floor"] if "floor" in mib_of else None
                cells += [against(ms, "floor"), against(ms, "text"),
                          f"{ratio:.2f}x" if ratio else "",
                          verdict(ratio <= PAINT_RATIO_GOAL) if ratio else "", cpu, f"{mib:.1f}",
                          more_than_floor,
                          f"+{mib - mib_of['text']:.1f}" if "text" in mib_of else "",
                          verdict(extra <= MEMORY_MARGIN_GOAL_MIB) if extra is not None else ""]
            lines.append("| " + " | ".join(cells) + " |")
    return lines


def translation_table(rows):
    lines = ["### Language and catalogue (in process, Google Benchmark)", "",
             f"Median of 5 repetitions. Goal: under {TRANSLATION_GOAL_US} us in all.", "",
             "| step | wall us | CPU us |", "|---|---|---|"]
    names = {"CarregaCatalogoIngles": "loading the English catalogue (LerIdioma)",
             "TraduzFrmCONFIG": "translating frmCONFIG (TraduzForm)",
             "TraduzFrmENVIO": "translating frmENVIO (TraduzForm)",
             "TraduzFrmCOLETA": "translating frmCOLETA (TraduzForm)"}
    total_wall = total_cpu = 0.0
    for key, label in names.items():
        wall, cpu = rows[key]
        total_wall += wall
        total_cpu += cpu
        lines.append(f"| {label} | {wall:.0f} | {cpu:.0f} |")
    lines.append(f"| **all** | **{total_wall:.0f}** | **{total_cpu:.0f}** |")
    lines += ["", f"Goal under {TRANSLATION_GOAL_US} us in all: "
              f"{verdict(total_wall < TRANSLATION_GOAL_US)} (wall)."]
    return lines


def collection_table(results):
    small, large = COLLECTION_SIZES
    lines = ["### Collection over loopback TCP (offscreen), whole program against its floor", "",
             f"Median of {COLLECTION_RUNS} runs, the four runs of a round one after another. "
             "*Whole*: from the process's start to its end. *Download*: from the download "
             "request to the clear request, as the simulator logged them (the records' transfer, "
             "the export file written and put on disk). The program's whole time holds 0.6 s of "
             "waits it makes on purpose whatever the count: the collection window's start timer "
             "(0.1 s) and the half-second pause after registering the terminal; the driver makes "
             "neither. The simulator sends batches of its default size (100 records). *Floor*: "
             "the library alone downloading the same records and appending the bytes a run "
             "writes (an export line, 48 bytes, a record; one write a batch), then one `fsync` "
             "before the clear: what "
             "the work requires and nothing more. *Library alone*: the same without the file. "
             "*Through the bridge*: the same program with the library in the bridge's process "
             "(tc400-ponte), which polls ahead by itself while the program writes (one request "
             "starts it; each batch comes as a frame over its standard output). "
             f"Goals at {large:,} records: the download within {FLOOR_RATIO_GOAL}x the floor, "
             f"the whole program at or above {WHOLE_RATE_GOAL:,} records/s outside its "
             f"{PURPOSEFUL_WAITS_S:.1f} s of waits, through the bridge "
             f"within {BRIDGE_RATIO_GOAL}x in process; peak memory not growing with the count.",
             "",
             "| records | run | whole s | whole records/s | download s | download records/s "
             "| peak memory MiB |", "|---|---|---|---|---|---|---|"]
    med = {}
    for n in COLLECTION_SIZES:
        for who in COLLECTORS:
            runs = results[(who, n)]
            whole = median([r["whole_s"] for r in runs])
            download = median([r["download_s"] for r in runs])
            mib = median([r["peak_kib"] for r in runs]) / 1024
            med[(who, n)] = (whole, download, mib)
            label = COLLECTOR_LABELS[who]
            lines.append(f"| {n:,} | {label} | {whole:.2f} | {n / whole:,.0f} | {download:.2f} "
                         f"| {n / download:,.0f} | {mib:.1f} |")
    lines += ["", "| goal | figure | result |", "|---|---|---|"]
    for n in COLLECTION_SIZES:
        pd = med[("program", n)][1]
        fd = med[("floor", n)][1]
        judged = n == large
        lines.append(f"| download within {FLOOR_RATIO_GOAL}x the floor, {n:,} | {pd / fd:.2f}x | "
                     f"{verdict(pd / fd <= FLOOR_RATIO_GOAL) if judged else 'for reference'} |")
    pw = med[("program", large)][0] - PURPOSEFUL_WAITS_S
    lines.append(f"| whole program outside its {PURPOSEFUL_WAITS_S:.1f} s of waits >= "
                 f"{WHOLE_RATE_GOAL:,} records/s, {large:,} | "
                 f"{large / pw:,.0f} | {verdict(large / pw >= WHOLE_RATE_GOAL)} |")
    for n in COLLECTION_SIZES:
        pd = med[("program", n)][1]
        bd = med[("bridge", n)][1]
        judged = n == large
        lines.append(f"| through the bridge within {BRIDGE_RATIO_GOAL}x in process, {n:,} | "
                     f"download {bd / pd:.2f}x | "
                     f"{verdict(bd / pd <= BRIDGE_RATIO_GOAL) if judged else 'for reference'} |")
    growth = med[("program", large)][2] - med[("program", small)][2]
    lines.append(f"| peak memory not growing ({small:,} to {large:,}, at most "
                 f"+{GROWTH_TOLERANCE_MIB} MiB) | {growth:+.1f} MiB | "
                 f"{verdict(growth <= GROWTH_TOLERANCE_MIB)} |")
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--only", choices=["paint", "translation", "collection"],
                        help="measure one part alone (a quicker look while working on it)")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    started = time.monotonic()
    about = machine()
    processes = Processes()
    work = tempfile.mkdtemp(prefix="comunicador-bench-")
    paint = translation = collection = None
    try:
        if args.only in (None, "paint"):
            log("bench: start to first paint under Xvfb")
            paint, failures = measure_windows(build, work, processes)
        if args.only in (None, "translation"):
            log("bench: language and catalogue")
            translation = measure_translation(build, work)
        if args.only in (None, "collection"):
            log("bench: collection")
            collection = measure_collection(build, work)
    finally:
        processes.stop_all()
        shutil.rmtree(work, ignore_errors=True)
    lines = ["## Benchmark figures", "",
             f"`./run bench` on {datetime.date.today().isoformat()}: {about}; measurements "
             f"took {time.monotonic() - started:.0f} s.", ""]
    if paint is not None:
        lines += paint_table(paint, failures) + [""]
    if translation is not None:
        lines += translation_table(translation) + [""]
    if collection is not None:
        lines += collection_table(collection)
    text = "\n".join(lines) + "\n"
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)
    print(text)


if __name__ == "__main__":
    main()
