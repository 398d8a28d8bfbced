#!/usr/bin/env python3
"""Runs every benchmark of the game beside its bare baseline, interleaved, and prints one table.

usage: benchmarks/run.py BUILD_DIR [--runs N] [--build]
Each figure is the ratio game / baseline of N interleaved pairs: its median, with min and max.
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def timed(cmd, env=None):
    """Wall milliseconds and peak resident kilobytes of one run of a program."""
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    ms = (time.perf_counter() - start) * 1000
    if status != 0:
        raise RuntimeError(f"{cmd[0]} failed")
    return ms, usage.ru_maxrss


def timed_to_present(cmd, env, shim, mark):
    """Milliseconds from the start of a program to its first presented frame, noted by the
    preloaded shim; and the whole run's milliseconds and peak resident kilobytes."""
    mark.unlink(missing_ok=True)
    env = dict(env, LD_PRELOAD=str(shim), CORVANE_FIRST_PRESENT_FILE=str(mark))
    start = time.monotonic_ns()
    ms, kb = timed(cmd, env)
    if not mark.exists():
        raise RuntimeError(f"{cmd[0]} presented no frame")
    return (int(mark.read_text()) - start) / 1e6, ms, kb


def row(figure, game, bare, goal, unit="ms", note=""):
    ratios = [g / b for g, b in zip(game, bare) if b > 0]
    med = statistics.median
    return (figure, f"{med(game):.4g} {unit}", f"{med(bare):.4g} {unit}",
            f"{med(ratios):.2f}", f"{min(ratios):.2f}-{max(ratios):.2f}", goal, note)


def startup_rows(build, runs, data):
    script = data / "first-frame.txt"
    script.write_text("advance 1\n")
    game = [str(build / "corvane"), "--data-dir", str(data / "store"), "--seed", "1",
            "--script", str(script)]
    bare = [str(build / "benchmarks" / "corvane_bare_startup")]
    kinds = [("headless", game[:1] + ["--headless"] + game[1:], bare + ["headless"], {})]
    if os.environ.get("DISPLAY"):
        for renderer in ("software", "opengl"):
            kinds.append((f"window, {renderer}", game, bare + ["window"],
                          {"SDL_RENDER_DRIVER": renderer}))
    # The headless game presents nothing: its start-up is timed to its exit after one frame. The
    # window is timed to its first present; the whole run to exit is shown beside it.
    shim = build / "benchmarks" / "libcorvane_first_present.so"
    mark = data / "first-present"
    rows = []
    for name, game_cmd, bare_cmd, extra in kinds:
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", **extra)
        in_window = name != "headless"
        samples = {k: [] for k in ("game", "bare", "game_kb", "bare_kb", "game_exit",
                                   "bare_exit")}
        timed(game_cmd, env), timed(bare_cmd, env)  # warm the file cache
        for _ in range(runs):
            for who, cmd in (("game", game_cmd), ("bare", bare_cmd)):
                if in_window:
                    first, ms, kb = timed_to_present(cmd, env, shim, mark)
                else:
                    ms, kb = timed(cmd, env)
                    first = ms
                samples[who].append(first)
                samples[who + "_exit"].append(ms)
                samples[who + "_kb"].append(kb)
        rows.append(row(f"Start-up to first frame ({name})", samples["game"], samples["bare"],
                        "<= 1.2"))
        if in_window:
            rows.append(row(f"  whole run, to exit ({name})", samples["game_exit"],
                            samples["bare_exit"], "-"))
        rows.append(row(f"  peak memory ({name})", [k / 1024 for k in samples["game_kb"]],
                        [k / 1024 for k in samples["bare_kb"]], "<= 1.3", "MB"))
    return rows


def run_benchmarks(build, runs, extra_args=(), **env):
    """The iterations of each benchmark of the program, by name."""
    out = subprocess.run(
        [str(build / "benchmarks" / "corvane_bench"), f"--benchmark_repetitions={runs}",
         "--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.05",
         "--benchmark_format=json", *extra_args],
        env=dict(os.environ, SDL_AUDIODRIVER="dummy", **env), capture_output=True, text=True,
        check=True)
    results = {}
    for b in json.loads(out.stdout)["benchmarks"]:
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        results.setdefault(b["run_name"], []).append(b)
    return results


def play_rows(results, where=""):
    rows = []
    for name in sorted(results):
        if name.startswith("play/"):
            speed = [b["game_per_wall"] for b in results[name]]
            game_s = results[name][0]["game_s"]
            rows.append((f"Play {name[5:]} ({game_s:.0f} game s){where}",
                         f"{statistics.median(speed):.0f}x real time", "-", "-",
                         f"{min(speed):.0f}-{max(speed):.0f}", "> 10000x", ""))
    return rows


def ram_disk_play_rows(build, runs):
    """The plays again with their stores on a RAM disk: what the durable saves at every switch
    cost on the real disk is the difference."""
    ram = Path("/dev/shm")
    if not ram.is_dir() or not os.access(ram, os.W_OK):
        return []
    with tempfile.TemporaryDirectory(dir=ram) as scratch:
        results = run_benchmarks(build, runs, ["--benchmark_filter=^play/"], TMPDIR=scratch)
    return play_rows(results, ", stores in RAM")


def benchmark_rows(build, runs):
    results = run_benchmarks(build, runs)

    def series(name, key="real_time"):
        return [b[key] for b in results.get(name, [])]

    rows = []
    for name in sorted(results):
        if name.startswith("gameFrame/"):
            place = name.split("/", 1)[1]
            bare = series("bareFrame/" + place)
            if bare:
                rows.append(row(f"Frame, {place.replace('_', ' ')}",
                                [t / 1e6 for t in series(name)], [t / 1e6 for t in bare],
                                "<= 1.3"))
                resting = "gameFrameAtRest/" + place
                if resting in results:
                    drawn = sum(series(resting, "drawn"))
                    frames = sum(series(resting, "iterations"))
                    rows.append(row(f"  at rest, as the window draws", [t / 1e6 for t in
                                    series(resting)], [t / 1e6 for t in bare],
                                    "redraws nothing", note=f"drew {drawn:.0f} of {frames}"))
        elif name.startswith("gameTick/"):
            place = name.split("/", 1)[1]
            bare = series("bareTick/" + place)
            if bare:
                rows.append(row(f"Headless tick, {place}", series(name), bare, "<= 2", "ns"))
    hitch, durable = series("gameSwitch/iterations:60/manual_time", "p99_ms"), series(
        "bareDurableWrite/iterations:60/manual_time", "p99_ms")
    if hitch and durable:
        rows.append(row("Switch hitch, p99", hitch, durable, "<= 1.2"))
    return rows + play_rows(results) + ram_disk_play_rows(build, runs)


def cpu_seconds(cmd):
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    if status != 0:
        raise RuntimeError("build failed")
    return usage.ru_utime + usage.ru_stime


def build_rows(build_type_args):
    scratch = Path(tempfile.mkdtemp(prefix="corvane-build-"))
    subprocess.run(["cmake", "-S", str(ROOT), "-B", str(scratch), "-G", "Ninja"] + build_type_args,
                   check=True, stdout=subprocess.DEVNULL)
    build = ["cmake", "--build", str(scratch), "--target", "corvane"]
    clean = cpu_seconds(build)
    rows = [("Clean build of the game, CPU", f"{clean:.0f} s", "-", "-", "-", "less parsing", "")]
    for touched in ("src/scenes/house/House02.cpp", "src/engine/core/DisplayObject.h"):
        os.utime(ROOT / touched)
        rows.append((f"Rebuild after touching {Path(touched).name}, CPU",
                     f"{cpu_seconds(build):.1f} s", "-", "-", "-", "", ""))
    subprocess.run(["rm", "-rf", str(scratch)])
    return rows


def print_table(rows):
    header = ("Figure", "Game", "Bare baseline", "Ratio", "Min-max", "Goal", "Note")
    widths = [max(len(str(r[i])) for r in [header] + rows) for i in range(len(header))]
    for r in [header, tuple("-" * w for w in widths)] + rows:
        print("  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip())


def main():
    args = sys.argv[1:]
    build = Path(args[0]).resolve()
    runs = int(args[args.index("--runs") + 1]) if "--runs" in args else 11
    with tempfile.TemporaryDirectory() as data:
        rows = startup_rows(build, runs, Path(data))
    rows += benchmark_rows(build, runs)
    for later in ("carousel with every medicine, hover-scrolling", "book reader turning pages",
                  "credits rolling", "score board swiping 100 entries"):
        rows.append((f"Frame, {later}", "not measured yet", "", "", "", "<= 1.3", ""))
    if "--build" in args:
        rows += build_rows(["-DCMAKE_BUILD_TYPE=Release"])
    print_table(rows)


if __name__ == "__main__":
    main()
