#!/usr/bin/env bash
# ./run demo: one collection as the main application runs it. A demo program folder gets the
# program and the terminal library, the simulator plays terminal 12 with a few thousand sample
# records, `comunicador 12 COL` collects them (a real window when a display is there), and the
# lines it added to registros.txt are shown.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${COMUNICADOR_BUILD:-build}
APP=$BUILD/app
DEMO=$BUILD/demo
RECORDS=${DEMO_RECORDS:-5000}

for f in comunicador libtc400.so tc400-terminal; do
  [[ -x $APP/$f || -f $APP/$f ]] || { echo "demo: $APP/$f is missing; run ./run build" >&2; exit 1; }
done

rm -rf "$DEMO"
mkdir -p "$DEMO/app"
# Copies, not links: the program takes the folder of its own executable as the program folder.
cp "$APP/comunicador" "$APP/libtc400.so" "$DEMO/app/"

simulator_pid=""
stop_simulator() {
  if [[ -n $simulator_pid ]]; then
    kill -TERM "$simulator_pid" 2>/dev/null || true
    wait "$simulator_pid" 2>/dev/null || true
    simulator_pid=""
  fi
}
trap stop_simulator EXIT

"$APP/tc400-terminal" --number 12 --listen 127.0.0.1:0 --generate "$RECORDS" \
  --store "$DEMO/terminal012.txt" >"$DEMO/terminal.log" 2>&1 &
simulator_pid=$!
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/^listening 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$DEMO/terminal.log")
  [[ -n $port ]] && break
  kill -0 "$simulator_pid" 2>/dev/null || break
  sleep 0.1
done
if [[ -z $port ]]; then
  echo "demo: the simulator did not start:" >&2
  cat "$DEMO/terminal.log" >&2
  exit 1
fi
echo "terminal 12 simulated on 127.0.0.1:$port with $RECORDS records"

# The terminal's settings as the settings window saves them: TCP-IP, the address, no COM port.
printf ' 0 \r\n127.0.0.1\r\n\r\n' >"$DEMO/app/config012.ini"

if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
  export XDG_RUNTIME_DIR=$DEMO/runtime
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
fi
platform=()
if [[ -z ${DISPLAY:-} ]]; then
  platform=(env QT_QPA_PLATFORM=offscreen)
  echo "no display: running offscreen"
fi
echo "running: $DEMO/app/comunicador 12 COL"
start=$(date +%s.%N)
status=0
"${platform[@]}" env TC400_PORT="$port" "$DEMO/app/comunicador" 12 COL || status=$?
end=$(date +%s.%N)
stop_simulator

registros=$DEMO/app/registros.txt
lines=0
[[ -f $registros ]] && lines=$(wc -l <"$registros")
left=$(grep -c . "$DEMO/terminal012.txt" || true)
awk -v s="$status" -v a="$start" -v b="$end" \
  'BEGIN { printf "comunicador ended with status %d after %.2f s\n", s, b - a }'
echo "terminal commands: $(sed -n 's/^[0-9:.]* //p' "$DEMO/terminal.log" | paste -sd, - | sed 's/,/, /g')"
echo "$lines lines added to $registros; records left on the terminal: $left"
if ((lines > 0)); then
  echo "first lines:"
  head -n 5 "$registros" | tr -d '\r' | sed 's/^/  /'
fi
exit "$status"
