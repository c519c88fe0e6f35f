#pragma once

// Evaluations to keep in an archive, shared by the archive's tests, its writer
// process and the benchmark.

#include "archive/records/EroareArhiva.h"
#include "archive/records/FisaArhivata.h"

#include <QCryptographicHash>

#include <functional>

namespace FiseArhiva
{

inline QString Sha256(const QByteArray& octeti)
{
    return QString::fromLatin1(QCryptographicHash::hash(octeti, QCryptographicHash::Sha256).toHex());
}

// A whole evaluation of the size the program uses (8 sections of 21 questions), with
// texts the archive must keep exactly: diacritics, line breaks, tabs, quotes, empty.
inline FisaArhivata Completa(const QString& nume = QStringLiteral("Ștefănescu"))
{
    FisaArhivata f;
    f.uid = QUuid::createUuid();
    f.creata = QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53, 589), Qt::UTC);
    f.modificata = f.creata.addSecs(3600);
    f.nume = nume;
    f.prenume = QStringLiteral("Ion-Țepeș \"Nelu\"");
    f.varsta = QString(); // left empty on the form
    f.adresa = QStringLiteral("Str. Lungă 5,\r\nbl. A\tap. 3\nIași");
    f.tipHandicap = QStringLiteral("locomotor; grav");
    f.dataCompletarii = QStringLiteral("14.03.2026");
    f.numeCompletator = QStringLiteral("Maria Pop");
    f.functiaLocMunca = QStringLiteral("psiholog, DGASPC");
    f.sha256Chestionar = Sha256("resc.dat");
    for (int s = 0; s < 8; ++s) {
        SectiuneArhivata sec;
        sec.titlu = QStringLiteral("%1. Sectiunea %2").arg(QChar('A' + s)).arg(s + 1);
        for (int i = 0; i < 21; ++i)
            sec.variante.append(qint16((s + i) % 8));
        sec.punctata = s < 5;
        sec.punctaj = qint16(sec.punctata ? 2 * s + 1 : 0);
        sec.punctajMaxim = qint16(sec.punctata ? 3 * s + 3 : 0);
        sec.procent = sec.punctata ? float(sec.punctaj) / float(sec.punctajMaxim) * 100.0f : 0.0f;
        sec.intrebareCurenta = qint16(sec.punctata ? 21 : s);
        f.sectiuni.append(sec);
    }
    f.sectiuneCurenta = 5;
    f.intrebareCurenta = 5;
    f.evenimente.append(
        {TipEveniment::Salvare, f.creata.addSecs(60), QStringLiteral("/home/ev/Fișe/ș 1.rtf"), {}});
    f.evenimente.append({TipEveniment::Tiparire, f.creata.addSecs(90), {}, QStringLiteral("PDF")});
    return f;
}

// One step of the work on an evaluation: an answer chosen and the position moved.
inline void Pas(FisaArhivata& f, int pas)
{
    SectiuneArhivata& s = f.sectiuni[pas % f.sectiuni.size()];
    s.variante[pas % s.variante.size()] = qint16((pas / 3) % 8);
    f.modificata = f.modificata.addMSecs(1);
    f.sectiuneCurenta = qint16(pas % f.sectiuni.size());
    f.intrebareCurenta = qint16(pas % 21);
}

// A step, then the sheet saved (to a path of its own): what makes the archive keep a version
// when the evaluation is written with one.
inline void PasSalvat(FisaArhivata& f, int pas)
{
    Pas(f, pas);
    f.evenimente.append({TipEveniment::Salvare, f.modificata,
                         QStringLiteral("/home/ev/Fise/fisa %1 versiunea %2.rtf").arg(f.id).arg(pas),
                         QString()});
    f.stare = StareFisa::Salvata;
}

// What the archive answers to a piece of work: its error message, or "<reusit>" when it succeeds.
inline QString Mesaj(const std::function<void()>& lucru)
{
    try {
        lucru();
    } catch (const EroareArhiva& e) {
        return e.mesaj();
    }
    return QStringLiteral("<reusit>");
}

} // namespace FiseArhiva
