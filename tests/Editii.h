#pragma once

// Two editions of the questionnaire for the tests of editions: the bundled one (the build's
// resc.dat), the current edition, and an earlier one it corrects: one section fewer and a
// variant's text with a mistake; and an evaluation of either with every section scored.

#include "CaiTest.h"
#include "FiseArhiva.h"
#include "archive/records/ChestionareArhiva.h"
#include "questionnaire/ChestionarJson.h"
#include "questionnaire/FunctiiBD.h"

#include <QFile>
#include <QString>
#include <algorithm>

namespace Editii
{

// The bytes of a questionnaire file as an edition the archive keeps, added at a fixed moment.
inline ChestionarArhivat Arhivata(const QByteArray& octeti)
{
    return {FiseArhiva::Sha256(octeti), octeti, QDateTime(QDate(2026, 3, 12), QTime(10, 0), Qt::UTC)};
}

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

// Every section of the edition scored, each answer the (section + question)-th variant and each
// section left at its results: an evaluation whose sheet can be written.
inline FisaArhivata FisaPunctata(const QByteArray& chestionar, const QString& nume)
{
    FisaArhivata f = FiseArhiva::Completa(nume);
    f.sha256Chestionar = FiseArhiva::Sha256(chestionar);
    f.sectiuni.clear();
    const ChestionarFisier c = Editii::Decodat(chestionar);
    for (qsizetype i = 0; i < c.size(); ++i) {
        SectiuneArhivata s;
        s.titlu = c[i].titlu;
        for (qsizetype j = 0; j < c[i].intrebari.size(); ++j)
            s.variante.append(qint16((i + j) % std::max<qsizetype>(1, c[i].intrebari[j].variante.size())));
        s.punctata = true;
        s.intrebareCurenta = qint16(c[i].intrebari.size());
        f.sectiuni.append(s);
    }
    f.sectiuneCurenta = 0;
    f.intrebareCurenta = 0;
    return f;
}

} // namespace Editii
