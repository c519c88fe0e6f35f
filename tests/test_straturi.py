#!/usr/bin/env python3
"""The layering check, first shown failing on includes planted in a copy of the sources, then run
on the sources themselves.

Each planted include goes against one rule: upwards between the core's parts, sideways between the
RTF reader and writer, from the core, the archive or the shell into a layer above it, from the
program's flows (app/) into the windows. The check must fail on it, naming it.

Usage: tests/test_straturi.py <source folder>   (exit status 1 on a fault)
"""
import os
import shutil
import subprocess
import sys
import tempfile

# (file that gets the include, the header it includes, the line the check must print)
PLANTATE = [
    ("questionnaire/FunctiiBD.cpp", "evaluare/Evaluare.h",
     "questionnaire/FunctiiBD.cpp: questionnaire includes evaluare/Evaluare.h (evaluare), "
     "a part of the core above it"),
    ("encoding/Cp1252.cpp", "files/ScriereAtomica.h",
     "encoding/Cp1252.cpp: encoding includes files/ScriereAtomica.h (files), a part of the core above it"),
    ("rtf/CititorRTF.cpp", "rtf/ScriitorRTF.h",
     "rtf/CititorRTF.cpp: rtf/CititorRTF includes rtf/ScriitorRTF.h (rtf/ScriitorRTF), "
     "a part of the core beside it"),
    ("rtf/ScriitorRTF.h", "rtf/CititorRTF.h",
     "rtf/ScriitorRTF.h: rtf/ScriitorRTF includes rtf/CititorRTF.h (rtf/CititorRTF), "
     "a part of the core beside it"),
    ("archive/Arhiva.cpp", "rtf/CititorRTF.h",
     "archive/Arhiva.cpp: archive includes rtf/CititorRTF.h (rtf/CititorRTF), a layer above it"),
    ("sheet/CitireFisa.cpp", "rtf/ParagrafeRTF.h",
     "sheet/CitireFisa.cpp: core includes rtf/ParagrafeRTF.h (rtf/ParagrafeRTF), a layer above it"),
    ("sheet/SalvareFisaRTF.cpp", "shell/Ferestre.h",
     "sheet/SalvareFisaRTF.cpp: core includes shell/Ferestre.h (shell), a layer above it"),
    ("archive/records/FiseIntregi.cpp", "archive/local/ConexiuneSqlite.h",
     "archive/records/FiseIntregi.cpp: archive/records/ includes archive/local/ConexiuneSqlite.h "
     "(archive/local/), an archive folder above it"),
    ("archive/local/ConexiuneSqlite.cpp", "archive/server/ConexiunePostgres.h",
     "archive/local/ConexiuneSqlite.cpp: archive/local/ includes archive/server/ConexiunePostgres.h "
     "(archive/server/), an archive folder above it"),
    ("archive/Arhiva.cpp", "archive/sync/TrimitereServer.h",
     "archive/Arhiva.cpp: archive/ includes archive/sync/TrimitereServer.h (archive/sync/), "
     "an archive folder above it"),
    ("app/FluxArhiva.cpp", "screens/ModelArhiva.h",
     "app/FluxArhiva.cpp: app includes screens/ModelArhiva.h (screens), a layer above it"),
    ("archive/Arhiva.cpp", "app/ArhivareEvaluare.h",
     "archive/Arhiva.cpp: archive includes app/ArhivareEvaluare.h (app), a layer above it"),
    ("shell/Ferestre.cpp", "app/Pornire.h",
     "shell/Ferestre.cpp: shell includes app/Pornire.h (app), a layer above it"),
]


def ruleaza(verificare, radacina):
    r = subprocess.run([sys.executable, verificare, radacina], capture_output=True, text=True)
    return r.returncode, r.stdout + r.stderr


def copiaza_sursele(sursa, tinta):
    """The .h and .cpp files of the program, without the build folders."""
    def ignorate(folder, nume):
        relativ = os.path.relpath(folder, sursa)
        return [n for n in nume
                if (relativ == "." and (n.startswith(".") or n.startswith("build")))
                or (os.path.isfile(os.path.join(folder, n)) and not n.endswith((".h", ".cpp")))]
    shutil.copytree(sursa, tinta, ignore=ignorate)


def planteaza(radacina, fisier, inclus):
    cale = os.path.join(radacina, fisier)
    with open(cale, encoding="utf-8") as f:
        text = f.read()
    with open(cale, "w", encoding="utf-8") as f:
        f.write(f'#include "{inclus}"\n' + text)


def main():
    sursa = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                            os.path.join(os.path.dirname(__file__), ".."))
    verificare = os.path.join(sursa, "tools", "verifica-straturi.py")
    esecuri = []
    with tempfile.TemporaryDirectory() as tmp:
        curata = os.path.join(tmp, "curata")
        copiaza_sursele(sursa, curata)
        for fisier, inclus, asteptat in PLANTATE:
            copie = os.path.join(tmp, "plantat")
            shutil.copytree(curata, copie)
            planteaza(copie, fisier, inclus)
            cod, iesire = ruleaza(verificare, copie)
            print(f"--- {fisier} plus #include \"{inclus}\": exit status {cod}")
            print(iesire, end="")
            if cod != 1 or asteptat not in iesire.splitlines():
                esecuri.append(f"the check let through #include \"{inclus}\" in {fisier}")
            shutil.rmtree(copie)

    cod, iesire = ruleaza(verificare, sursa)
    print(f"--- the sources: exit status {cod}")
    print(iesire, end="")
    if cod != 0:
        esecuri.append("the sources break the layering")
    for e in esecuri:
        print("FAIL: " + e)
    return 1 if esecuri else 0


if __name__ == "__main__":
    sys.exit(main())
