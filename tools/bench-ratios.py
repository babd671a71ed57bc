#!/usr/bin/env python3
"""Prints the README's speed figures, each as a multiple of a reference measured in the same run.

A machine's speed moves every absolute figure; a ratio to a step measured minutes apart on the
same machine does not move much. The reference is the floor (a plain JSON parse of a saved
1,000-block program and the writing of its instructions, no blocks) or the step a figure is
compared with. Run `make bench` (or build build/bench) first; then
    tools/bench-ratios.py [--reps N]
The load average is printed before and after: on a loaded machine the ratios spread more.
Exits 1 when a benchmark fails or a figure is missing.
"""
import argparse
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BENCH = os.path.join(ROOT, "build", "bench", "bench")

# program, filter, whether repetitions apply (benchmarks with fixed iterations repeat too)
RUNS = [
    ("program/bench_blocks", ".", True),
    ("cards/bench_card_programs", "BM_Convert1000Cards|BM_ConvertBesideOpen1000Cards", True),
    ("program/bench_open_programs", "BM_OpenShapesInTurns|BM_OpenChain1kBesideLargeRows|BM_SaveChain1kBesideLargeRows",
     False),
    ("app/bench_editor_screen", ".", True),
    ("app/bench_launch", ".", True),
]

SCALE_TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def load():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]


def run(program, pattern, reps):
    path = os.path.join(BENCH, program)
    if not os.access(path, os.X_OK):
        sys.exit(f"{path} is not built: run `make bench` first")
    args = [path, "--benchmark_format=json", f"--benchmark_filter={pattern}",
            f"--benchmark_repetitions={reps}", "--benchmark_report_aggregates_only=true"]
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    if done.returncode != 0:
        sys.exit(f"{program} failed (exit {done.returncode})")
    # A bench program may print its own lines after the document.
    text = done.stdout
    document, _ = json.JSONDecoder().raw_decode(text[text.index("{"):])
    results = {}
    for b in document["benchmarks"]:
        if b.get("error_occurred"):
            sys.exit(f"{program}: {b['name']}: {b.get('error_message')}")
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        # Fixed iterations and manual timing show in the name; the figures use the plain one.
        name = re.sub(r"/(iterations:\d+|manual_time|real_time)", "", b.get("run_name", b["name"]))
        scale = SCALE_TO_MS[b.get("time_unit", "ns")]
        b["real_ms"] = b["real_time"] * scale
        b["cpu_ms"] = b["cpu_time"] * scale
        results[name] = b
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--reps", type=int, default=5, help="repetitions; the median is taken")
    options = parser.parse_args()

    before = load()
    r = {}
    for program, pattern, repeat in RUNS:
        r.update(run(program, pattern, options.reps if repeat else max(2, options.reps // 2)))
    after = load()

    def get(name, key="cpu_ms"):
        if name not in r or key not in r[name]:
            sys.exit(f"missing figure: {name} {key}")
        return r[name][key]

    floor1k = get("BM_FloorParseEmit/1000")
    floor10k = get("BM_FloorParseEmit/10000")
    rows = []

    def row(what, value, goal=""):
        rows.append((what, value, goal))

    row("floor, 1,000 blocks (ms, this machine)", f"{floor1k:.3f}")
    row("open+compile 1,000 blocks / floor", f"{get('BM_OpenCompileBlocks/1000', 'floors'):.1f}", "5")
    row("open+compile 10,000 blocks / its floor", f"{get('BM_OpenCompileBlocks/10000', 'floors'):.1f}", "5")
    for what, name in [("build+number+compile", "BM_BuildNumberCompileBlocks"), ("read", "BM_ReadJsonBlocks"),
                       ("number+compile", "BM_NumberCompileBlocks"), ("save", "BM_SaveJsonBlocks"),
                       ("write a JSON document", "BM_WriteJsonBlocks")]:
        row(f"{what}, 1,000 blocks / floor", f"{get(name + '/1000') / floor1k:.2f}")
    for what, name in [("open+compile", "BM_OpenCompileBlocks"), ("build+number+compile", "BM_BuildNumberCompileBlocks"),
                       ("number+compile", "BM_NumberCompileBlocks"), ("save", "BM_SaveJsonBlocks"),
                       ("read", "BM_ReadJsonBlocks")]:
        row(f"{what}, 10,000 / 1,000 blocks", f"{get(name + '/10000') / get(name + '/1000'):.1f}", "11")
    row("card conversion / open+compile of the blocks it yields",
        f"{get('BM_ConvertBesideOpen1000Cards', 'per_open'):.2f}", "1")
    row("card conversion, 1,000 cards / floor", f"{get('BM_Convert1000Cards') / floor1k:.1f}")
    row("card conversion, 1,000 cards / open+compile 1,000 blocks",
        f"{get('BM_Convert1000Cards') / get('BM_OpenCompileBlocks/1000'):.2f}")
    shapes = "BM_OpenShapesInTurns"
    row("100,000 blocks: 50,000 nested loops / chain", f"{get(shapes, 'loops/chain'):.2f}", "1.25")
    row("100,000 blocks: loose groups / chain", f"{get(shapes, 'groups/chain'):.2f}", "1.25")
    row("  the same per block built (the chain keeps 65,537)",
        f"{get(shapes, 'loops/chain per block'):.2f} / {get(shapes, 'groups/chain per block'):.2f}", "1.25")
    row("100,000-block chain / 1,000-block chain", f"{get(shapes, 'chain/1k'):.0f}", "100")
    row("open beside three 100,000-block programs / alone",
        f"{get('BM_OpenChain1kBesideLargeRows', 'beside/alone'):.2f}")
    row("save beside three 100,000-block programs / alone",
        f"{get('BM_SaveChain1kBesideLargeRows', 'beside/alone'):.2f}")
    for n in (500, 2000):
        row(f"editor frame drawn, {n} blocks / floor", f"{get(f'BM_DrawEditor/{n}') / floor1k:.1f}")
        row(f"drag frame, {n} blocks / floor", f"{get(f'BM_DragFrame/{n}') / floor1k:.3f}")
    row("drag frame over the program, 2,000 blocks / floor", f"{get('BM_DragFrameOverProgram/2000') / floor1k:.3f}")
    for what, name in [("first launch", "BM_FirstLaunch"), ("later launch", "BM_LaterLaunch")]:
        row(f"{what}: wall / processor time", f"{get(name, 'real_ms') / get(name, 'cpu_ms'):.2f}", "2")
        row(f"{what}: processor time / floor", f"{get(name) / floor1k:.1f}")

    width = max(len(w) for w, _, _ in rows)
    print(f"load average {before} before, {after} after; medians of {options.reps}")
    print(f"{'figure'.ljust(width)}  {'ratio':>12}  goal")
    for what, value, goal in rows:
        print(f"{what.ljust(width)}  {value:>12}  {goal}")
    print(f"floor of 10,000 blocks (ms): {floor10k:.3f}")


if __name__ == "__main__":
    main()
