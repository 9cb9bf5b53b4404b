#!/usr/bin/env bash
# Fuzzing with libFuzzer, in a build of its own (build-fuzz/, clang, AddressSanitizer and
# UndefinedBehaviorSanitizer).
#
#   tests/fuzz/run.sh [SECONDS] [--merge] [TARGET...]
#                                           each target (default: all) for SECONDS (default 300);
#                                           the corpus it grows stays in build-fuzz/corpus/ and
#                                           each target's log in build-fuzz/logs/; --merge then
#                                           folds what is new into tests/fuzz/corpus/ (to commit)
#   tests/fuzz/run.sh --short               each target for 5 s from the committed corpus (the
#                                           test suite runs this)
#
# A finding stops the run with a non-zero status; the input that shows it is left in
# build-fuzz/findings/. Replay one with: build-fuzz/tests/fuzz/fuzz_TARGET FILE
set -euo pipefail
cd "$(dirname "$0")/../.."
raiz=$PWD
pasta=${FUZZ_BUILD_DIR:-$raiz/build-fuzz}
todos=(idioma configs numero momento pedido resposta ponte)
alvos=()

segundos=300
curto=0
juntar=0
for argumento in "$@"; do
  case $argumento in
    --short) curto=1; segundos=${FUZZ_SHORT_SECONDS:-5} ;;
    --merge) juntar=1 ;;
    '' | *[!0-9]*)
      if [[ " ${todos[*]} " != *" $argumento "* ]]; then
        echo "usage: $0 [SECONDS] [--merge] [${todos[*]}] | --short" >&2
        exit 2
      fi
      alvos+=("$argumento")
      ;;
    *) segundos=$argumento ;;
  esac
done
((${#alvos[@]})) || alvos=("${todos[@]}")

if ! command -v clang++ >/dev/null; then
  echo "clang++ is not installed (Debian: clang, libclang-rt-14-dev): no fuzzing"
  exit 77
fi

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$raiz" -B "$pasta" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCOMUNICADOR_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $sanitizers" \
  -DCMAKE_EXE_LINKER_FLAGS="${sanitizers%% *}" >/dev/null
cmake --build "$pasta" -j "$(nproc 2>/dev/null || echo 2)" --target "${alvos[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen
mkdir -p "$pasta/findings"
trabalho=$(mktemp -d)
trap 'rm -rf "$trabalho"' EXIT
status=0
for alvo in "${alvos[@]}"; do
  semente="$raiz/tests/fuzz/corpus/$alvo"
  if ((curto)); then
    crescido="$trabalho/$alvo"
  else
    crescido="$pasta/corpus/$alvo"
  fi
  mkdir -p "$crescido" "$semente"
  if ((curto)); then
    registro="$trabalho/$alvo.log"
  else
    mkdir -p "$pasta/logs"
    registro="$pasta/logs/$alvo.log"
  fi
  echo "== fuzz_$alvo: $segundos s"
  if ! "$pasta/tests/fuzz/fuzz_$alvo" -max_total_time="$segundos" -timeout=10 -rss_limit_mb=4096 \
      -print_final_stats=1 -artifact_prefix="$pasta/findings/$alvo-" \
      "$crescido" "$semente" >"$registro" 2>&1; then
    tail -n 60 "$registro"
    echo "fuzz_$alvo: FINDING (input in $pasta/findings/)"
    status=1
    continue
  fi
  execucoes=$(sed -n 's/^stat::number_of_executed_units: *//p' "$registro")
  echo "fuzz_$alvo: $execucoes inputs in $segundos s, no finding"
  if ((juntar)); then
    "$pasta/tests/fuzz/fuzz_$alvo" -merge=1 "$semente" "$crescido" >/dev/null 2>&1
    echo "fuzz_$alvo: corpus now $(ls "$semente" | wc -l) inputs"
  fi
done
exit "$status"
