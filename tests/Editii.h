#pragma once

// Two editions of the questionnaire for the tests of editions: the bundled one (the build's
// resc.dat), the current edition, and an earlier one it corrects: one section fewer and a
// variant's text with a mistake.

#include "CaiTest.h"
#include "questionnaire/ChestionarJson.h"
#include "questionnaire/FunctiiBD.h"

#include <QFile>
#include <QString>

namespace Editii
{

inline QByteArray Noua()
{
    QFile f(CaiTest::Cale("VELMORA_BUILD_DIR", "/resc.dat"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline ChestionarFisier Decodat(const QByteArray& octeti)
{
    const std::unique_ptr<ChestionarCitit> citit =
        CitesteSectiuniDinOcteti(octeti, QStringLiteral("resc.dat"));
    return ChestionarDinSectiuni(citit->sectiuni, citit->nrSectiuni);
}

// The section the current edition added.
inline QString SectiuneNoua()
{
    return Decodat(Noua()).last().titlu;
}

inline QByteArray Veche()
{
    ChestionarFisier c = Decodat(Noua());
    c.removeLast();
    c[0].intrebari[0].variante[1].text += QStringLiteral(" (gresit)");
    QByteArray octeti;
    QString eroare;
    if (!CodificaChestionar(c, octeti, eroare))
        return {};
    return octeti;
}

inline bool Scrie(const QString& cale, const QByteArray& octeti)
{
    QFile f(cale);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octeti) == octeti.size();
}

} // namespace Editii
