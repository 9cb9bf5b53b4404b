#!/bin/sh
# One X server (Xvfb) for all the tests of a test program that answer the real program's message
# boxes: started before them and ended after them, as CTest fixtures (tela_dos_testes in
# CMakeLists.txt). ARQUIVO gets the display (":N") on its first line and the server's process id
# on its second; the tests read it through COMUNICADOR_TELA_DOS_TESTES.
#
#   tela_dos_testes.sh inicia ARQUIVO     tela_dos_testes.sh encerra ARQUIVO
set -eu

acao=$1
arquivo=$2

# Whether process $1 is still an Xvfb at work: an ended one waits as a zombie until whoever
# adopted it reaps it, which need not be soon.
xvfb_vivo() {
    [ "$(cat "/proc/$1/comm" 2>/dev/null)" = Xvfb ] &&
        ! sed -n 's/^[0-9]* ([^)]*) \(.\).*/\1/p' "/proc/$1/stat" 2>/dev/null | grep -q Z
}

encerra() {
    [ -r "$arquivo" ] || return 0
    pid=$(sed -n 2p "$arquivo")
    # Only the server this file names, and only while it is still that server.
    if [ -n "$pid" ] && xvfb_vivo "$pid"; then
        kill "$pid"
        while xvfb_vivo "$pid"; do sleep 0.05; done
    fi
    rm -f "$arquivo"
}

case $acao in
inicia)
    encerra  # a server a broken run left behind
    if ! command -v Xvfb >/dev/null; then
        echo "no Xvfb: the tests that need one are skipped"
        exit 0
    fi
    numero=$arquivo.numero
    : >"$numero"
    # -displayfd: the server takes a free display and writes its number once it takes clients.
    # -noreset: the server does not start over each time its last client leaves, which a test's
    # program connecting meanwhile would meet. Its output goes nowhere, so that CTest does not wait
    # for it as part of this test.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$numero" \
        </dev/null >/dev/null 2>&1 &
    pid=$!
    until grep -q . "$numero"; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "Xvfb ended before it took a display" >&2
            exit 1
        fi
        sleep 0.05
    done
    printf ':%s\n%s\n' "$(head -n 1 "$numero")" "$pid" >"$arquivo"
    rm -f "$numero"
    echo "display $(head -n 1 "$arquivo") (Xvfb $pid)"
    ;;
encerra) encerra ;;
*)
    echo "usage: $0 inicia|encerra FILE" >&2
    exit 2
    ;;
esac
