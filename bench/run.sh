#!/usr/bin/env bash
# ./run bench: builds the release preset (the program, the stand-in library, the bridge, the
# simulator, the library-alone driver and the benchmarks of bench/), runs bench/mede.py and prints
# its table, also written to build/bench.md. Every figure stands beside a floor measured in the
# same run, so the table holds on a busy machine: each window's first paint beside its fonts
# floor (a bare window with a label in each font the window shows its texts in), which its goal
# is set against. Options go to mede.py: --only paint|translation|collection measures one part.
set -euo pipefail
cd "$(dirname "$0")/.."

inicio=$(date +%s)
ncpu=$(nproc 2>/dev/null || echo 2)

# The tests are not needed here: their configure and build would only lengthen the run. The
# build's lines go to a log, so that the table is what the run prints.
mkdir -p build
registro=build/bench-build.log
echo "bench: building the release preset (log in $registro)" >&2
if ! { cmake --preset release -DBUILD_TESTING=OFF &&
  cmake --build --preset release -j "$ncpu" --target comunicador tc400 tc400-ponte \
    tc400-terminal tc400-driver janela-nua primeira-pintura traducao-bench; } >"$registro" 2>&1; then
  tail -n 40 "$registro" >&2
  echo "bench: the release build failed; the whole log is in $registro" >&2
  exit 1
fi

python3 bench/mede.py --build build-release --out build/bench.md "$@"
echo "bench: built and measured in $(($(date +%s) - inicio)) s; table in build/bench.md"
