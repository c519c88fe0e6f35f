#pragma once

// An archive of the window tests' own, in a temporary folder, kept by the program's keeper as
// the start opens it (the test program's Program, AjutorEcrane::Programul), with saved
// evaluations of the questionnaire installed (Evaluare::Sectiuni()).

#include "AjutorEcrane.h"
#include "ModelTest.h"
#include "app/ArhivareEvaluare.h"
#include "archive/Arhiva.h"
#include "evaluare/Evaluare.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <functional>

class ArhivaDeTest
{
public:
    // A new archive file each time (the previous keeper closed first); false when it can't be.
    bool Deschide()
    {
        AjutorEcrane::Programul().OpresteArhivarea();
        m_arhivare = nullptr;
        if (!m_dir.isValid())
            return false;
        const QString chestionar = m_dir.filePath(QStringLiteral("resc.dat"));
        QFile f(chestionar);
        if (!f.open(QIODevice::WriteOnly) || f.write("chestionarul testului") <= 0)
            return false;
        f.close();
        m_arhivare = &AjutorEcrane::Programul().PornesteArhivarea();
        const QString cale = m_dir.filePath(QStringLiteral("a%1/arhiva.sqlite").arg(++m_numar));
        return m_arhivare->Deschide(cale, chestionar).isEmpty();
    }

    void Inchide()
    {
        AjutorEcrane::Programul().OpresteArhivarea();
        m_arhivare = nullptr;
    }

    ArhivareEvaluare& Arhivare() { return *m_arhivare; }
    QString Folder() const { return m_dir.path(); }

    // A saved evaluation begun `zile` days ago, with as many kept versions as asked: every
    // section answered 0, 1, 2... in turn, so that version v scores (v % 3) * 50 %.
    qint64 Pastreaza(const QString& nume, const QString& prenume, int zile, int versiuni = 1,
                     const std::function<double(int)>& procent = {})
    {
        FisaArhivata f;
        f.uid = QUuid::createUuid();
        f.creata = QDateTime::currentDateTimeUtc().addDays(-zile);
        f.nume = nume;
        f.prenume = prenume;
        f.varsta = QStringLiteral("7");
        f.numeCompletator = QStringLiteral("Ionescu Maria");
        f.dataCompletarii = QStringLiteral("12.03.2026");
        f.sha256Chestionar = m_arhivare->Sha256Chestionar();
        f.inchisa = true;
        f.stare = StareFisa::Salvata;
        for (int v = 0; v < versiuni; ++v) {
            f.modificata = f.creata.addSecs(600 * (v + 1));
            f.schimbata = f.modificata;
            f.sectiuni.clear();
            for (int k = 0; k < ModelTest::Evaluarea().NrSectiuni(); ++k) {
                SectiuneArhivata s;
                s.titlu = ModelTest::Evaluarea().Sectiuni()[k].nume;
                s.variante = {qint16(v % 3)};
                s.punctata = true;
                s.punctaj = qint16(v % 3);
                s.punctajMaxim = 2;
                s.procent = procent ? float(procent(k)) : float((v % 3) * 50);
                f.sectiuni.append(s);
            }
            f.evenimente.append({TipEveniment::Salvare, f.modificata,
                                 m_dir.filePath(QStringLiteral("FISA %1 %2.rtf").arg(nume).arg(v)),
                                 QString()});
            m_arhivare->Executa([&](Arhiva& a) { a.scrie(f, true); });
        }
        return f.id;
    }

private:
    QTemporaryDir m_dir;
    int m_numar = 0;
    // The program's archive writer, while the case has one.
    ArhivareEvaluare* m_arhivare = nullptr;
};
