#!/usr/bin/env python3
"""Checks the program's layering from its #include lines.

- A folder includes headers only of its own layer and of the layers below it:
  core (questionnaire/, scoring/, sheet/, rtf/, files/ and any folder not named below)
  <- archive/ <- shell/, printing/ <- screens/ <- main.cpp. tools/, tests/, bench/
  and fuzz/ may include anything.
- No two units (a .h/.cpp pair) include each other, directly or through others.

Usage: tools/verifica-straturi.py [source folder]   (exit status 1 on a fault)
"""
import os
import re
import sys

LIBERE = {"tools", "tests", "bench", "fuzz", "build"}
# What each layer may include besides itself; every other folder counts as core.
PERMISE = {
    "core": {"core"},
    "archive": {"core"},
    "shell": {"core"},
    "printing": {"core"},
    "screens": {"core", "archive", "shell", "printing"},
    "main": {"screens", "core"},
}
STRAT = {"archive": "archive", "shell": "shell", "printing": "printing", "screens": "screens"}
# Includes allowed to close a cycle between two units, as (includer, included); none today.
# Keep it empty: a cycle means two units that are really one, or a missing lower unit.
CUNOSCUTE = set()
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def strat(cale):
    if "/" not in cale:
        return "main" if cale == "main.cpp" else None
    return STRAT.get(cale.split("/", 1)[0], "core")


def fisiere(radacina):
    for folder, subfoldere, nume in os.walk(radacina):
        relativ = os.path.relpath(folder, radacina)
        prim = relativ.split(os.sep)[0]
        if relativ != "." and (prim in LIBERE or prim.startswith(".") or prim.startswith("build")):
            subfoldere[:] = []
            continue
        for n in nume:
            if n.endswith((".h", ".cpp")):
                yield os.path.normpath(os.path.join(relativ, n)).replace(os.sep, "/")


def main():
    radacina = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    erori = []
    unitati = {}  # unit -> units it includes
    for cale in sorted(fisiere(radacina)):
        with open(os.path.join(radacina, cale), encoding="utf-8") as f:
            incluse = INCLUDE.findall(f.read())
        unitate = os.path.splitext(cale)[0]
        de_la = strat(cale)
        for inclus in incluse:
            if not os.path.exists(os.path.join(radacina, inclus)):
                continue  # a generated file or one found beside the includer
            la = strat(inclus)
            if la != de_la and la not in PERMISE[de_la]:
                erori.append(f"{cale}: {de_la} includes {inclus} ({la}), a layer above it")
            tinta = os.path.splitext(inclus)[0]
            if tinta != unitate:
                unitati.setdefault(unitate, set()).add(tinta)

    for u, v in sorted(CUNOSCUTE):
        if v in unitati.get(u, set()):
            unitati[u].discard(v)
        else:
            erori.append(f"{u} no longer includes {v}: remove the pair from CUNOSCUTE")

    # Cycles between units: depth-first search over the unit graph.
    stare = {}
    stiva = []

    def viziteaza(u):
        stare[u] = 1
        stiva.append(u)
        for v in sorted(unitati.get(u, ())):
            if stare.get(v) == 1:
                erori.append("cycle: " + " -> ".join(stiva[stiva.index(v):] + [v]))
            elif v not in stare:
                viziteaza(v)
        stiva.pop()
        stare[u] = 2

    for u in sorted(unitati):
        if u not in stare:
            viziteaza(u)

    for e in erori:
        print(e)
    if erori:
        return 1
    print(f"{len(unitati)} units: the layers include only downwards and no units include each other")
    return 0


if __name__ == "__main__":
    sys.exit(main())
