"""The rooms of src/ against the table of docs/layout.md: every folder of src/ has a row, every
header a file includes (#include "room/...", and a Designer form's promoted <header>) is of its own
room or of one its row says it may use, and no two rooms may use each other, directly or round a
circle."""
import pathlib
import re
import sys

raiz = pathlib.Path(__file__).resolve().parent.parent
linha = re.compile(r"^\| `src/([a-z]+)/` \| .* \| (.*) \|$")
pode = {}
for texto in (raiz / "docs" / "layout.md").read_text(encoding="utf-8").splitlines():
    m = linha.match(texto)
    if m:
        usa = m.group(2).strip()
        pode[m.group(1)] = set() if usa.startswith("Qt") else {s.strip() for s in usa.split(",")}

erros = []
salas = sorted(p.name for p in (raiz / "src").iterdir() if p.is_dir())
for sala in salas:
    if sala not in pode:
        erros.append(f"src/{sala}/ has no row in docs/layout.md")
for sala, usa in pode.items():
    for outra in usa:
        if outra not in pode:
            erros.append(f"src/{sala}/ may use {outra}, which has no row")

inclusao = re.compile(r'^\s*#\s*include\s+"([a-z]+)/|<header>([a-z]+)/')
for sala in salas:
    for arquivo in sorted((raiz / "src" / sala).iterdir()):
        if arquivo.suffix not in (".h", ".cpp", ".ui"):
            continue
        for n, texto in enumerate(arquivo.read_text(encoding="utf-8").splitlines(), 1):
            m = inclusao.search(texto)
            if not m:
                continue
            outra = m.group(1) or m.group(2)
            if outra != sala and outra in pode and outra not in pode.get(sala, set()):
                erros.append(f"src/{sala}/{arquivo.name}:{n} includes {outra}/, not in its row")

# A circle among the rows: a room that, step by step, may use itself.
def alcanca(sala, vistos):
    for outra in pode.get(sala, ()):
        if outra not in vistos:
            vistos.add(outra)
            alcanca(outra, vistos)
    return vistos

for sala in pode:
    if sala in alcanca(sala, set()):
        erros.append(f"src/{sala}/ may use itself round a circle of rooms")

for erro in erros:
    print(erro)
print(f"{len(salas)} rooms, {len(erros)} faults")
sys.exit(1 if erros else 0)
