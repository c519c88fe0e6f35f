/*
 * Turns the archive's rows into one CSV text, built whole in memory, and saves it. The locale is
 * settled once into a Forma, which is passed on to whatever writes a field, so that separator and
 * decimal mark agree throughout. The section titles are gathered over all the rows before the
 * first line is written, because they fix the columns that Antet() and Rand() both follow.
 */
#include "archive/formats/ExportCsv.h"

#include <QStringList>

namespace
{

struct Forma {
    QChar separator;
    QString virgula; // the decimal point
};

Forma FormaPentru(const QLocale& limba)
{
    Forma f;
    f.separator = limba.language() == QLocale::Romanian ? QLatin1Char(';') : QLatin1Char(',');
    f.virgula = limba.decimalPoint();
    // German, for one, has ',' as its decimal point and gets ',' as separator here, so its numbers
    // are written with '.'.
    if (f.virgula == QString(f.separator) || f.virgula.isEmpty())
        f.virgula = QStringLiteral(".");
    return f;
}

QString text(QString camp, const Forma& forma)
{
    // Done before the quoting, so that the apostrophe lands inside the quotes: under ';' the text
    // =1;2 becomes "'=1;2".
    if (!camp.isEmpty() && QStringLiteral("=+-@").contains(camp.front()))
        camp.prepend(QLatin1Char('\''));
    if (camp.contains(forma.separator) || camp.contains(QLatin1Char('"')) ||
        camp.contains(QLatin1Char('\r')) || camp.contains(QLatin1Char('\n'))) {
        // Inner quotes are doubled before the outer ones are added, or the outer ones would be
        // doubled as well.
        camp.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        camp = QLatin1Char('"') + camp + QLatin1Char('"');
    }
    return camp;
}

QString moment(const QDateTime& m)
{
    return m.isValid() ? m.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
}

QString procent(float p, const Forma& forma)
{
    // QString::number() writes '.' whatever the locale, so the mark is replaced afterwards: 66.666
    // gives 66.67, then 66,67 in Romanian. The mark is never the separator, so the field needs no
    // quoting.
    return QString::number(double(p), 'f', 2).replace(QLatin1Char('.'), forma.virgula);
}

// Every section title met, in the order first met.
QStringList Titluri(const QList<RandArhiva>& randuri)
{
    QStringList titluri;
    for (const RandArhiva& r : randuri)
        for (const RezultatRand& s : r.sectiuni)
            if (!titluri.contains(s.titlu))
                titluri.append(s.titlu);
    return titluri;
}

// Twelve fixed columns, then three for each title, so two titles make 18. Rand() must give its
// fields in this same order and number: a column added here needs its field there.
QStringList Antet(const QStringList& titluri)
{
    QStringList antet{QStringLiteral("Nr"),
                      QStringLiteral("Nume"),
                      QStringLiteral("Prenume"),
                      QStringLiteral("Varsta"),
                      QStringLiteral("Adresa"),
                      QStringLiteral("Tip handicap"),
                      QStringLiteral("Completat de"),
                      QStringLiteral("Functia si locul de munca"),
                      QStringLiteral("Data completarii"),
                      QStringLiteral("Inceputa"),
                      QStringLiteral("Modificata"),
                      QStringLiteral("Stare")};
    for (const QString& t : titluri)
        antet << t + QStringLiteral(" - punctaj") << t + QStringLiteral(" - punctaj maxim")
              << t + QStringLiteral(" - procent");
    return antet;
}

QStringList Rand(const RandArhiva& r, const QStringList& titluri, const Forma& forma)
{
    // A row held only on the service's server has no number in this archive.
    QStringList campuri{r.idLocal ? QString::number(*r.idLocal) : QString(),
                        text(r.nume, forma),
                        text(r.prenume, forma),
                        text(r.varsta, forma),
                        text(r.adresa, forma),
                        text(r.tipHandicap, forma),
                        text(r.numeCompletator, forma),
                        text(r.functiaLocMunca, forma),
                        text(r.dataCompletarii, forma),
                        moment(r.creata),
                        moment(r.modificata),
                        text(TextStare(r), forma)};
    // Goes by the titles and not by the row's own sections, so that each row has the same number
    // of fields. Three empty cells keep "not scored" apart from a score of 0.
    for (const QString& titlu : titluri) {
        const auto s = std::find_if(r.sectiuni.begin(), r.sectiuni.end(),
                                    [&](const RezultatRand& sec) { return sec.titlu == titlu; });
        if (s == r.sectiuni.end() || !s->punctata)
            campuri << QString() << QString() << QString();
        else
            campuri << QString::number(s->punctaj) << QString::number(s->punctajMaxim)
                    << procent(s->procent, forma);
    }
    return campuri;
}

} // namespace

QByteArray CsvEvaluari(const QList<RandArhiva>& randuri, const QLocale& limba)
{
    const Forma forma = FormaPentru(limba);
    const QStringList titluri = Titluri(randuri);
    const QString crlf = QStringLiteral("\r\n");
    QStringList antet = Antet(titluri);
    // Section titles come from the data, so the header needs the same quoting as the rows.
    for (QString& a : antet)
        a = text(a, forma);
    QString csv = antet.join(forma.separator) + crlf;
    for (const RandArhiva& r : randuri)
        csv += Rand(r, titluri, forma).join(forma.separator) + crlf;
    return QByteArray("\xEF\xBB\xBF") + csv.toUtf8();
}

RezultatScriere SalveazaCsv(const QString& cale, const QList<RandArhiva>& randuri, const QLocale& limba)
{
    return ScrieAtomic(cale, CsvEvaluari(randuri, limba), true);
}
