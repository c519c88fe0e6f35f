#!/usr/bin/env python3
"""Checks the program's layering from its #include lines.

- A folder includes headers only of its own layer and of the layers below it:
  core <- archive/, shell/, printing/ (beside each other) <- app/ <- screens/ <- main.cpp.
  app/ holds the program's flows and their one owner; it never includes a window, the windows
  include it. The RTF reader (rtf/CititorRTF, the library velmora_rtf, with rtf/ParagrafeRTF,
  the paragraphs' text read through it) sits on the core and only app/ and screens/ use it.
  tools/, tests/, bench/, fuzz/ and packaging/ may include anything.
- Inside the core each part includes only the parts below it, in this order:
  encoding/ <- files/ <- the RTF writer (rtf/ScriitorRTF) beside the RTF reader <- the paragraphs
  read through the reader (rtf/ParagrafeRTF) <- questionnaire/
  <- scoring/ <- evaluare/ <- sheet/. The RTF writer and reader never include each other.
- Inside archive/ each sub-folder includes only the ones below it, in this order:
  archive/records/ (the records and the interface every database gives) <- archive/local/
  (the SQLite file) <- archive/server/ (PostgreSQL) <- archive/ itself (the archive the
  program opens, its writing and reading threads) <- archive/sync/ (between the file and the
  server) <- archive/formats/ (export, import and the tool's texts).
- A folder that belongs to no layer is a fault: its place has to be decided here.
- No two units (a .h/.cpp pair) include each other, directly or through others.

Usage: tools/verifica-straturi.py [source folder]   (exit status 1 on a fault)
"""
import os
import re
import sys

LIBERE = {"tools", "tests", "bench", "fuzz", "packaging", "build"}

# The core's parts, lowest first; the parts of one entry stand beside each other. A part is a
# folder or a unit (a path without its extension); a file belongs to the longest that names it.
NUCLEU = [
    ("encoding",),
    ("files",),
    ("rtf/ScriitorRTF", "rtf/CititorRTF"),
    ("rtf/ParagrafeRTF",),
    ("questionnaire",),
    ("scoring",),
    ("evaluare",),
    ("sheet",),
]
# The layers above the core, each with what it may include besides itself. The RTF reader is a
# part of the core's order but a library of its own, linked only by app/ and the screens.
CITITOR_RTF = "rtf/CititorRTF"
PARTI_CITITOR_RTF = {CITITOR_RTF, "rtf/ParagrafeRTF"}
PERMISE = {
    "core": {"core"},
    "archive": {"core"},
    "shell": {"core"},
    "printing": {"core"},
    "app": {"core", "rtf/CititorRTF", "archive", "shell", "printing"},
    "screens": {"core", "rtf/CititorRTF", "archive", "shell", "printing", "app"},
    "main": {"app", "screens", "core"},
}
STRAT = {"archive": "archive", "shell": "shell", "printing": "printing", "app": "app", "screens": "screens"}
# The archive's sub-folders, lowest first.
ARHIVA = ["archive/records", "archive/local", "archive/server", "archive", "archive/sync",
          "archive/formats"]
RANG_ARHIVA = {parte: rang for rang, parte in enumerate(ARHIVA)}
RANG = {parte: rang for rang, parti in enumerate(NUCLEU) for parte in parti}

# Includes allowed to close a cycle between two units, as (includer, included); none today.
# Keep it empty: a cycle means two units that are really one, or a missing lower unit.
CUNOSCUTE = set()
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def parte_nucleu(cale):
    """The core part a file belongs to, or None."""
    unitate = os.path.splitext(cale)[0]
    potrivite = [p for p in RANG if unitate == p or unitate.startswith(p + "/")]
    return max(potrivite, key=len) if potrivite else None


def loc(cale):
    """(layer, core part) of a file; the layer is None for a file outside every layer."""
    if "/" not in cale:
        return ("main" if cale == "main.cpp" else None), None
    folder = cale.split("/", 1)[0]
    if folder in STRAT:
        return STRAT[folder], None
    parte = parte_nucleu(cale)
    if parte is None:
        return None, None
    return (CITITOR_RTF if parte in PARTI_CITITOR_RTF else "core"), parte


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


def parte_arhiva(cale):
    """The archive's sub-folder a file belongs to (archive/ itself for its own files)."""
    folder = os.path.dirname(cale)
    return folder if folder in RANG_ARHIVA else None


def verifica_arhiva(cale, inclus):
    """The fault of an include from one of the archive's sub-folders into another, or None."""
    de_la, la = parte_arhiva(cale), parte_arhiva(inclus)
    if de_la is None or la is None:
        return f"{os.path.dirname(inclus if de_la else cale)}/: an archive folder of no place; give it its place in ARHIVA"
    if RANG_ARHIVA[la] <= RANG_ARHIVA[de_la]:
        return None
    return f"{cale}: {de_la}/ includes {inclus} ({la}/), an archive folder above it"


def verifica_include(cale, inclus):
    """The fault of one include, or None."""
    de_la, parte_de_la = loc(cale)
    la, parte_la = loc(inclus)
    if la is None:
        return None  # a file of no layer is reported once, on its own
    if de_la == la == "archive":
        return verifica_arhiva(cale, inclus)
    if la == CITITOR_RTF and de_la == "core" and RANG[parte_de_la] > RANG[parte_la]:
        # Below it in the core's order, but Qt Gui: a core that included it would not link alone.
        return f"{cale}: core includes {inclus} ({parte_la}), a layer above it"
    if parte_de_la is not None and parte_la is not None:
        if parte_de_la == parte_la or RANG[parte_la] < RANG[parte_de_la]:
            return None
        cum = "beside" if RANG[parte_la] == RANG[parte_de_la] else "above"
        return f"{cale}: {parte_de_la} includes {inclus} ({parte_la}), a part of the core {cum} it"
    if la == de_la or la in PERMISE.get(de_la, set()):
        return None
    return f"{cale}: {de_la} includes {inclus} ({la}), a layer above it"


def main():
    radacina = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    erori = []
    unitati = {}  # unit -> units it includes
    fara_strat = set()
    for cale in sorted(fisiere(radacina)):
        with open(os.path.join(radacina, cale), encoding="utf-8") as f:
            incluse = INCLUDE.findall(f.read())
        unitate = os.path.splitext(cale)[0]
        if loc(cale)[0] is None:
            if "/" in cale:
                fara_strat.add(cale.split("/", 1)[0])
            continue
        for inclus in incluse:
            if not os.path.exists(os.path.join(radacina, inclus)):
                continue  # a generated file or one found beside the includer
            eroare = verifica_include(cale, inclus)
            if eroare:
                erori.append(eroare)
            tinta = os.path.splitext(inclus)[0]
            if tinta != unitate:
                unitati.setdefault(unitate, set()).add(tinta)
    for folder in sorted(fara_strat):
        erori.append(f"{folder}/: a folder of no layer; give it its place in tools/verifica-straturi.py")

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
    print(f"{len(unitati)} units: the layers and the core's parts include only downwards "
          "and no units include each other")
    return 0


if __name__ == "__main__":
    sys.exit(main())
