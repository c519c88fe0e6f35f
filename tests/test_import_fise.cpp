// A service's sheets of past years into the archive: each of the program's own sheets, written
// by the real writer, imported into an empty archive is the evaluation it was written from;
// what can't be is refused with its reason; a folder's sheets of one child are linked in date
// order; the tool says what it did and whether anything was refused.
#include "CaiTest.h"
#include "FiseArhiva.h"
#include "ModelTest.h"
#include "ProgrameArhiva.h"
#include "archive/Arhiva.h"
#include "archive/formats/ExportCsv.h"
#include "archive/formats/ImportFise.h"
#include "archive/formats/ListaText.h"
#include "archive/records/ChestionareJson.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/SeriiProgres.h"
#include "evaluare/Evaluare.h"
#include "questionnaire/ChestionarJson.h"
#include "questionnaire/FunctiiBD.h"
#include "rtf/ParagrafeRTF.h"
#include "rtf/ScriitorRTF.h"
#include "scoring/Punctaj.h"
#include "sheet/SalvareFisaRTF.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using Stricare = std::function<QByteArray(QByteArray)>;
// Lets the callable travel as a column of a Qt Test data table: addColumn<Stricare> in
// refuzuri_data and QFETCH in refuzuri both need the type known to the meta-type system. The macro
// has to stand at global scope, so it can't move into the anonymous namespace below.
Q_DECLARE_METATYPE(Stricare)

namespace
{

// A section of q questions of v variants each, variant k worth k points.
Sectiune Dreptunghi(const QString& nume, int q, int v)
{
    // The index of a variant is also its worth, so a test's answers can be read as points.
    // Dreptunghi(nume, 3, 2) gives {0,1} three times: answers {1,0,0} score 1 of 3, and the
    // section's maximum is q * (v - 1).
    QList<QList<int>> puncte;
    for (int j = 0; j < q; ++j) {
        QList<int> p;
        for (int k = 0; k < v; ++k)
            p.append(k);
        puncte.append(p);
    }
    return ModelTest::FaSectiune(nume, puncte);
}

// The questionnaire file of these sections, as velmora-resc would encode it.
ChestionarArhivat Editia(const QList<Sectiune>& sectiuni)
{
    // The encoder takes a fixed array, of which the count passed beside it says how many places
    // are filled. The copy has no bound of its own: the list must hold at most kMaxSectiuni
    // sections.
    std::array<Sectiune, kMaxSectiuni> s{};
    std::copy(sectiuni.begin(), sectiuni.end(), s.begin());
    ChestionarArhivat c;
    QString eroare;
    // A questionnaire that can't be encoded is a mistake in the test's own data, so the run is
    // ended here rather than going on with empty bytes.
    if (!CodificaChestionar(ChestionarDinSectiuni(s, int(sectiuni.size())), c.octeti, eroare))
        qFatal("%s", qPrintable(eroare));
    // The hash is of the encoded bytes, so two editions of the same texts and points but built by
    // separate calls are the same edition to the archive, although their adaugat may differ. The
    // tests look an edition up by it.
    c.sha256 = FiseArhiva::Sha256(c.octeti);
    c.adaugat = QDateTime::currentDateTimeUtc();
    return c;
}

// The values stand in the order of the fields of DatePersoana and must follow it. Two sheets with
// the same names and the default address are taken by a folder import as one child and linked; a
// test that wants two children has to give another address, as folder() does.
DatePersoana Persoana(const QString& nume, const QString& prenume, const QString& data,
                      const QString& adresa = QStringLiteral("Str. Lalelelor nr. 3, Cluj"))
{
    return {nume,
            prenume,
            QStringLiteral("7"),
            adresa,
            QStringLiteral("neuromotor"),
            QStringLiteral("Ionescu Maria"),
            QStringLiteral("psiholog"),
            data};
}

// alese[i][j] is the zero-based index of the variant chosen in question j of section i, so its
// shape has to follow that of sectiuni.
struct CazImport {
    QList<Sectiune> sectiuni;
    QList<QList<int>> alese;
    DatePersoana persoana;
};

// Answers that move on by one variant from question to question, starting at v, so that the marks
// don't all stand in one place. With v = 2 and three questions of three variants it gives {2, 0,
// 1}. A question without variants gets 0, since a remainder by zero is undefined.
QList<QList<int>> Alese(const QList<Sectiune>& sectiuni, int v)
{
    QList<QList<int>> alese;
    for (const Sectiune& s : sectiuni) {
        QList<int> a;
        for (int j = 0; j < s.nrIntrebari; ++j)
            a.append(s.intrebari[j].nrVariante > 0 ? (v + j) % s.intrebari[j].nrVariante : 0);
        alese.append(a);
    }
    return alese;
}

// The rows are shared by several tests, which carry only the index of a case. The name is also the
// row's tag and, with spaces turned into underscores, the name of the sheet saved by LibreOffice
// in the test data: "o sectiune" is o_sectiune.libreoffice.rtf. Renaming a case means renaming
// that file and the entry in fiseRescrise_data.
const QList<std::pair<const char*, std::function<CazImport()>>>& Cazuri()
{
    // The table is built once, but each case is a function, so its sections are built only when a
    // row asks for them, which matters for the largest questionnaire.
    static const QList<std::pair<const char*, std::function<CazImport()>>> cazuri = {
        {"o sectiune",
         [] {
             // This case has to stay the first: fisaVechePastrata takes it as Cazuri()[0] together
             // with the LibreOffice copy of this very sheet. The answer is (1 + 0) % 2 = 1, so 1
             // point of 1.
             const QList<Sectiune> s{Dreptunghi(QStringLiteral("Autonomie"), 1, 2)};
             return CazImport{s, Alese(s, 1), Persoana("Popescu", "Ana", "12.05.2005")};
         }},
        {"fiecare marime de sectiune",
         [] {
             QList<Sectiune> s;
             // Multiplying before the integer division spreads the sizes: 1, 3, 6, 9, 12, 15, 18
             // and 21 questions. With i * (20 / 7) the last section would have only 15. The
             // variants go from 2 to 8, then back to 2 in the eighth section.
             for (int i = 0; i < 8; ++i)
                 s.append(Dreptunghi(QStringLiteral("Sectiunea %1").arg(i + 1), 1 + i * 20 / 7, 2 + i % 7));
             return CazImport{s, Alese(s, 2), Persoana("Ionescu", "Dan", "01.02.2003")};
         }},
        {"cel mai mare chestionar",
         [] {
             // Every limit reached at once: sections, questions and variants. As this sheet must
             // be imported, the row also shows that the largest file the program writes stays
             // within kMarimeMaximaFisa, above which the import refuses a file unread.
             QList<Sectiune> s;
             for (int i = 0; i < kMaxSectiuni; ++i)
                 s.append(Dreptunghi(QStringLiteral("Aria %1").arg(i), kMaxIntrebari, kMaxVariante));
             return CazImport{s, Alese(s, 5), Persoana("Marinescu", "Elena", "30.11.2004")};
         }},
        {"diacritice",
         [] {
             // The questionnaire's texts keep to characters of Windows-1252, the only ones its
             // file can hold, which is why they say "înca" and "usor" without the other Romanian
             // letters. The person's fields below have no such limit and use letters outside that
             // set, such as Ș, Ț and ă.
             const QList<Sectiune> s{ModelTest::SectiuneCuIntrebari(
                 QStringLiteral("Îngrijire – mâncare"),
                 {{QStringLiteral("Mânca singur? «îi place»"),
                   {{QStringLiteral("Nu înca"), 0}, {QStringLiteral("Da, usor – ça"), 2}}}})};
             return CazImport{s,
                              {{1}},
                              Persoana(QStringLiteral("Ștefănescu"), QStringLiteral("Ioana Măriuța"),
                                       QStringLiteral("04.03.2006"),
                                       QStringLiteral("Str. Țării nr. 1, Iași"))};
         }},
        {"texte goale",
         [] {
             // With no text in titles, questions, variants or person, the parts of the sheet have
             // to be told apart by its structure alone. The second question has a single variant,
             // worth 3, so the answers {1, 0} give 1 + 3 = 4 points of 4.
             const QList<Sectiune> s{ModelTest::SectiuneCuIntrebari(
                 QString(), {{QString(), {{QString(), 0}, {QString(), 1}}}, {QString(), {{QString(), 3}}}})};
             return CazImport{s, {{1, 0}}, DatePersoana{}};
         }},
        {"randuri si tab",
         [] {
             // Tabs inside a question and a variant, and an address of several lines with an empty
             // one among them: characters that could be taken for the sheet's own layout. The
             // address has to come back as one field with its line breaks.
             const QList<Sectiune> s{ModelTest::SectiuneCuIntrebari(
                 QStringLiteral("Comunicare"),
                 {{QStringLiteral("Vorbeste?\tIn propozitii?"),
                   {{QStringLiteral("Nu\tdeloc"), 0}, {QStringLiteral("Da"), 1}}}})};
             return CazImport{
                 s,
                 {{1}},
                 Persoana("Pop", "Ion", "05.06.2007", QStringLiteral("Str. Mare 2\nBloc A\n\nCluj"))};
         }},
        {"0 la suta",
         [] {
             // The lower end of the scale: the first variant everywhere gives 0 of 6 points. The
             // section is scored all the same, which is not the same as a section without results.
             const QList<Sectiune> s{Dreptunghi(QStringLiteral("Motricitate"), 3, 3)};
             return CazImport{s, {{0, 0, 0}}, Persoana("Pop", "Ion", "05.06.2007")};
         }},
        {"100 la suta",
         [] {
             // The upper end in both sections: 2 + 2 + 2 = 6 of 6, and 3 + 3 = 6 of 6.
             const QList<Sectiune> s{Dreptunghi(QStringLiteral("Motricitate"), 3, 3),
                                     Dreptunghi(QStringLiteral("Joc"), 2, 4)};
             return CazImport{s, {{2, 2, 2}, {3, 3}}, Persoana("Pop", "Ion", "05.06.2007")};
         }},
        {"o treime",
         [] {
             // 1 point of 3 is a percentage that two decimals can't hold: the sheet prints 33,33
             // while the evaluation keeps the unrounded value. It shows whether the results are
             // calculated or taken from the print.
             const QList<Sectiune> s{Dreptunghi(QStringLiteral("Motricitate"), 3, 2)};
             return CazImport{s, {{1, 0, 0}}, Persoana("Pop", "Ion", "05.06.2007")};
         }},
    };
    return cazuri;
}

// The model made of the edition's own sections (as the program reads them from its file),
// answered and scored, its sheet written by the real writer to cale.
void ScrieFisa(const ChestionarArhivat& editie, const CazImport& caz, const QString& cale)
{
    // The sections are decoded from the edition's bytes and not taken from caz.sectiuni, so the
    // sheet shows exactly what an archive that keeps these bytes can give back.
    const std::unique_ptr<ChestionarCitit> citit =
        CitesteSectiuniDinOcteti(editie.octeti, QStringLiteral("resc.dat"));
    // The decoded array has a fixed size; only its first nrSectiuni places are sections of this
    // questionnaire. Loading replaces the one model the tests share, so whatever is needed of the
    // previous evaluation must be read before the next call of ScrieFisa.
    ModelTest::IncarcaModel(
        QList<Sectiune>(citit->sectiuni.begin(), citit->sectiuni.begin() + citit->nrSectiuni));
    ModelTest::RaspundeSiPuncteaza(caz.alese);
    ModelTest::Evaluarea().SeteazaPersoana(caz.persoana);
    // A failed QVERIFY in a helper returns from the helper only: the test is marked as failed, but
    // the function that called this one goes on.
    QVERIFY(QDir().mkpath(QFileInfo(cale).path()));
    QVERIFY(SalveazaFisaRTF(ModelTest::Evaluarea(), cale).reusit);
}

// What the archive must hold of the evaluation on the model.
FisaArhivata Asteptata()
{
    // Reads the shared model, so it has to be called after ScrieFisa and before anything loads
    // another questionnaire. The id, the uid, the events and the hash stay at their defaults,
    // which is why the tests compare the person and the sections and not the whole record.
    FisaArhivata f;
    const StareEvaluare stare = ModelTest::Evaluarea().Stare();
    const auto camp = [&](CampPersoana c) { return stare.persoana[size_t(c)]; };
    f.nume = camp(CampPersoana::Nume);
    f.prenume = camp(CampPersoana::Prenume);
    f.varsta = camp(CampPersoana::Varsta);
    f.adresa = camp(CampPersoana::Adresa);
    f.tipHandicap = camp(CampPersoana::TipHandicap);
    f.numeCompletator = camp(CampPersoana::NumeCompletator);
    f.functiaLocMunca = camp(CampPersoana::FunctiaLocMunca);
    f.dataCompletarii = camp(CampPersoana::DataCompletarii);
    for (int i = 0; i < ModelTest::Evaluarea().NrSectiuni(); ++i) {
        SectiuneArhivata s;
        s.titlu = ModelTest::Evaluarea().Sectiuni()[i].nume;
        s.punctata = stare.sectiuni[i].punctata;
        s.punctaj = stare.sectiuni[i].punctaj;
        s.punctajMaxim = stare.sectiuni[i].punctajMaxim;
        s.procent = stare.sectiuni[i].procent;
        // raspunsuri has room for more answers than the section has questions; the archive keeps
        // one for each question, so the rest is cut off before comparing.
        s.variante = QList<qint16>(stare.sectiuni[i].raspunsuri.begin(),
                                   stare.sectiuni[i].raspunsuri.begin() +
                                       ModelTest::Evaluarea().Sectiuni()[i].nrIntrebari);
        f.sectiuni.append(s);
    }
    return f;
}

// The sheet the program writes of an evaluation kept in the archive, with its edition.
QByteArray FisaDinArhiva(const FisaArhivata& f, const ChestionarArhivat& editie)
{
    // Loads the archived questionnaire over the model in use. The expected values of a test must
    // have been taken with Asteptata before this is called, or they would describe the printed
    // copy instead of the original.
    const std::unique_ptr<ChestionarCitit> citit =
        CitesteSectiuniDinOcteti(editie.octeti, QStringLiteral("resc.dat"));
    ModelTest::IncarcaModel(
        QList<Sectiune>(citit->sectiuni.begin(), citit->sectiuni.begin() + citit->nrSectiuni));
    QList<QList<int>> alese;
    // The kept answers are variant indexes, the same form the test cases use, so they can be given
    // back to the model as they are and scored again.
    for (const SectiuneArhivata& s : f.sectiuni)
        alese.append(QList<int>(s.variante.begin(), s.variante.end()));
    ModelTest::RaspundeSiPuncteaza(alese);
    ModelTest::Evaluarea().SeteazaPersoana({f.nume, f.prenume, f.varsta, f.adresa, f.tipHandicap,
                                            f.numeCompletator, f.functiaLocMunca, f.dataCompletarii});
    // Built and encoded in memory, with no file in between, so the result can be compared byte for
    // byte with the sheet on disk.
    return OctetiRTF(ConstruiesteFisaRTF(ModelTest::Evaluarea()));
}

// A file that can't be opened gives the same empty bytes as an empty one, so a caller that depends
// on the content checks its size first, as fisaVechePastrata does.
QByteArray Citeste(const QString& cale)
{
    QFile f(cale);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the folder too and replaces a file already there. True only if all the bytes were taken;
// the file is closed when the function returns, so the import can open it at once.
bool Scrie(const QString& cale, const QByteArray& octeti)
{
    QDir().mkpath(QFileInfo(cale).path());
    QFile f(cale);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octeti) == octeti.size();
}

// tests/data/libreoffice/fa-fisele.sh takes the program's sheets from here to save them again.
void PastreazaPentruRescriere(const QString& fisa)
{
    // Without the variable, or with it empty, an ordinary run of the tests copies nothing.
    const QString folder = qEnvironmentVariable("VELMORA_SCRIE_FISE");
    // QFile::copy doesn't write over a file that exists, so the target folder must not hold the
    // sheets of an earlier run, or the test fails here. The file is named by the row's tag: "o
    // treime" gives o_treime.rtf.
    if (!folder.isEmpty())
        QVERIFY(QFile::copy(
            fisa, folder + QLatin1Char('/') +
                      QString::fromUtf8(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')) +
                      QStringLiteral(".rtf")));
}

// What the archive's files hold, the journal too.
bool InFisiere(const QString& arhiva, const QByteArray& octeti)
{
    // SQLite in journal mode WAL keeps recent transactions in the file with the suffix -wal until
    // they are moved into the main one, so looking in the main file alone could miss bytes that
    // are still on the disk. A file that isn't there counts as not holding them.
    for (const QString& fisier : {arhiva, arhiva + QStringLiteral("-wal")}) {
        QFile f(fisier);
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(octeti))
            return true;
    }
    return false;
}

// The line of the evaluation in the tool's list, as `velmora-arhiva list` prints it.
QByteArray LiniaDinLista(Arhiva& arhiva, qint64 id)
{
    // The list is printed to memory and searched for the line that begins with the id and a tab;
    // without the tab, id 1 would also find the line of id 10. With no such line the result is
    // empty, and a startsWith check on it fails.
    QBuffer iesire;
    iesire.open(QIODevice::WriteOnly);
    ScrieLista(arhiva, iesire);
    for (const QByteArray& linie : iesire.data().split('\n'))
        if (linie.startsWith(QByteArray::number(id) + '\t'))
            return linie;
    return {};
}

// The name is joined as it is, so the separator has to come from the folder's path.
QString CaleDate(const QString& nume)
{
    return CaiTest::Cale("VELMORA_TEST_DATA", "/") + nume;
}

// Makes a new importer for each call, so nothing is remembered between two imports but what the
// archive holds: a sheet reported as already there was found in the archive. editie plays the part
// of the program's current questionnaire.
RezultatFisaVeche Importa(Arhiva& arhiva, const ChestionarArhivat& editie, const QString& cale)
{
    ImportFise import(arhiva, ParagrafeRTF, editie);
    return import.importaFisier(cale);
}

// A questionnaire no archive of these tests keeps: unequal variants, percentages that are not
// whole.
QList<Sectiune> Necunoscut()
{
    // The first section gives at most 3 + 2 = 5 points, the second 3, so 1 of 5 is 20% and 1 of 3
    // is 33.33%. The title "limbaj" begins with a small letter on purpose: the sheet leaves the
    // first character of a title alone, and chestionarNecunoscut checks for "lIMBAJ".
    return {
        ModelTest::SectiuneCuIntrebari(
            QStringLiteral("Joc liber"),
            {{QStringLiteral("Se joaca singur?"),
              {{QStringLiteral("Nu"), 0}, {QStringLiteral("Uneori"), 1}, {QStringLiteral("Da"), 3}}},
             {QStringLiteral("Imparte jucariile?"), {{QStringLiteral("Nu"), 0}, {QStringLiteral("Da"), 2}}}}),
        Dreptunghi(QStringLiteral("limbaj"), 3, 2)};
}

// The edition of a sheet read back as an archive keeps it: from the records' own SQL.
ChestionarArhivat EditieFaraPuncte(bool marcata)
{
    // The points are set to 0 before encoding, so the bytes and the hash are those of a
    // questionnaire without points. The mark is given separately, because editiiFaraPuncte also
    // needs the combination that has to be refused, no points and no mark.
    QList<Sectiune> sectiuni = Necunoscut();
    for (Sectiune& s : sectiuni)
        for (int j = 0; j < s.nrIntrebari; ++j)
            for (int k = 0; k < s.intrebari[j].nrVariante; ++k)
                s.intrebari[j].variante[k].puncte = 0;
    ChestionarArhivat c = Editia(sectiuni);
    c.dinFise = marcata;
    return c;
}

// The sections of the refusal cases and the folder's sheets.
QList<Sectiune> Doua()
{
    // Gives at most 4 points in the first section and 1 in the second. Elsewhere it is the current
    // questionnaire that a sheet of another one has to be recognised as not belonging to.
    return {Dreptunghi(QStringLiteral("Autonomie"), 2, 3), Dreptunghi(QStringLiteral("Comunicare"), 1, 2)};
}

} // namespace

// Qt Test calls each private slot as a test and, where there is a slot of the same name ending in
// _data, once for each of its rows. The rows and tests share one temporary folder, so each has to
// name its archive and sheets differently to start from an empty archive.
class TestImportFise : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString cale(const QString& nume) const { return m_dir.filePath(nume); }

private slots:
    // Qt Test calls this after every test and every row, also after a failed one, so no evaluation
    // is left on the shared model for the next.
    void cleanup() { ModelTest::StergeModel(); }

    // The column holds the index and not the case itself: the questionnaire is built when the row
    // runs, and the index also gives each row its own file names.
    void fisaProgramului_data()
    {
        QTest::addColumn<int>("caz");
        for (int i = 0; i < Cazuri().size(); ++i)
            QTest::newRow(Cazuri()[i].first) << i;
    }
    // Written by the real writer, imported into an empty archive: the evaluation written.
    void fisaProgramului()
    {
        QFETCH(int, caz);
        const CazImport c = Cazuri()[caz].second();
        const ChestionarArhivat editie = Editia(c.sectiuni);
        const QString fisa = cale(QStringLiteral("fisa %1/FISA Pop Ion.rtf").arg(caz));
        QDir().mkpath(QFileInfo(fisa).path());
        ScrieFisa(editie, c, fisa);
        // Taken now, while the model still holds the evaluation just written; FisaDinArhiva
        // further down loads the model again.
        const FisaArhivata asteptata = Asteptata();
        PastreazaPentruRescriere(fisa);

        Arhiva arhiva(cale(QStringLiteral("arhiva %1.sqlite").arg(caz)), OptiuniArhiva::Scriere());
        const RezultatFisaVeche r = Importa(arhiva, editie, fisa);
        QVERIFY2(r.soarta == SoartaFisa::Importata, qPrintable(r.motiv));
        const std::optional<FisaArhivata> f = arhiva.citeste(r.id);
        QVERIFY(f);
        // Goes over the archive's own table of person columns through pointers to members, so a
        // column added there is compared without a change here.
        for (const ColoanaPersoana& coloana : ColoanePersoana())
            QCOMPARE((*f).*coloana.camp, asteptata.*coloana.camp);
        // Compared exactly, titles and percentages included. As the edition is known, the titles
        // have its own letter case and the percentage of "o treime" is the calculated one, not the
        // 33,33 printed; when the edition is not known, fiseRescriseFaraEditie expects the printed
        // values.
        QCOMPARE(f->sectiuni, asteptata.sectiuni);
        QCOMPARE(f->sha256Chestionar, editie.sha256);
        QCOMPARE(f->stare, StareFisa::Salvata);
        // Dated by the file, the save its own path.
        const QDateTime scrisa = QFileInfo(fisa).lastModified().toUTC();
        QCOMPARE(f->evenimente.size(), 1);
        QCOMPARE(f->evenimente[0].tip, TipEveniment::Salvare);
        QCOMPARE(f->evenimente[0].cale, QFileInfo(fisa).absoluteFilePath());
        QCOMPARE(f->evenimente[0].moment, scrisa);
        // The edition came with it.
        QVERIFY(arhiva.chestionar(editie.sha256));
        // Printed again from the archive, with the edition it keeps: the sheet, byte for byte.
        QCOMPARE(FisaDinArhiva(*f, *arhiva.chestionar(editie.sha256)), Citeste(fisa));

        // The same sheet again is passed over.
        const RezultatFisaVeche din_nou = Importa(arhiva, editie, fisa);
        QCOMPARE(din_nou.soarta, SoartaFisa::Sarita);
        QCOMPARE(arhiva.numarFise(), qint64(1));
    }

    // Finds the index of each case by its name, for the cases whose sheet was saved again by
    // LibreOffice. A name that matches no case adds no row, so a case renamed in Cazuri() has to
    // be renamed here too.
    void fiseRescrise_data()
    {
        QTest::addColumn<int>("caz");
        for (const char* nume :
             {"o sectiune", "diacritice", "texte goale", "randuri si tab", "100 la suta", "o treime"})
            for (int i = 0; i < Cazuri().size(); ++i)
                if (qstrcmp(Cazuri()[i].first, nume) == 0)
                    QTest::newRow(nume) << i;
    }
    // The program's sheet opened and saved again by LibreOffice Writer (tests/data/libreoffice/
    // fa-fisele.sh) imports as the evaluation it was written from.
    void fiseRescrise()
    {
        QFETCH(int, caz);
        const CazImport c = Cazuri()[caz].second();
        const ChestionarArhivat editie = Editia(c.sectiuni);
        // The sheet written here is not the one imported: the call is there to load, answer and
        // score the model, from which Asteptata takes the expected evaluation. The file imported
        // is the one from the test data.
        ScrieFisa(editie, c, cale(QStringLiteral("rescrise/%1.rtf").arg(caz)));
        const FisaArhivata asteptata = Asteptata();
        const QString rescrisa = CaleDate(
            QStringLiteral("libreoffice/import/%1.libreoffice.rtf")
                .arg(QString::fromLatin1(Cazuri()[caz].first).replace(QLatin1Char(' '), QLatin1Char('_'))));
        Arhiva arhiva(cale(QStringLiteral("rescrise-%1.sqlite").arg(caz)), OptiuniArhiva::Scriere());
        const RezultatFisaVeche r = Importa(arhiva, editie, rescrisa);
        QVERIFY2(r.soarta == SoartaFisa::Importata, qPrintable(r.motiv));
        const std::optional<FisaArhivata> f = arhiva.citeste(r.id);
        QVERIFY(f);
        for (const ColoanaPersoana& coloana : ColoanePersoana())
            QCOMPARE((*f).*coloana.camp, asteptata.*coloana.camp);
        // Equal in every field, as for the program's own file: the edition is given, so titles and
        // results don't depend on how LibreOffice laid out the text again.
        QCOMPARE(f->sectiuni, asteptata.sectiuni);
    }

    // The same cases and the same data files; Qt Test looks for the rows under this test's own
    // name, so the call has to be passed on.
    void fiseRescriseFaraEditie_data() { fiseRescrise_data(); }
    // The same sheets saved again by LibreOffice, into an archive that lacks their questionnaire:
    // each brings an edition of its own, the texts it shows and no points, and keeps its printed
    // totals.
    void fiseRescriseFaraEditie()
    {
        QFETCH(int, caz);
        const CazImport c = Cazuri()[caz].second();
        ScrieFisa(Editia(c.sectiuni), c, cale(QStringLiteral("rescrise-fara/%1.rtf").arg(caz)));
        const FisaArhivata asteptata = Asteptata();
        const QString rescrisa = CaleDate(
            QStringLiteral("libreoffice/import/%1.libreoffice.rtf")
                .arg(QString::fromLatin1(Cazuri()[caz].first).replace(QLatin1Char(' '), QLatin1Char('_'))));
        Arhiva arhiva(cale(QStringLiteral("rescrise-fara-%1.sqlite").arg(caz)), OptiuniArhiva::Scriere());
        // The questionnaire offered is Doua(), which none of these sheets was written from, and
        // the archive is empty. The import has nothing to match the sheet with and must build an
        // edition from it, which editieNoua reports.
        const RezultatFisaVeche r = Importa(arhiva, Editia(Doua()), rescrisa);
        QVERIFY2(r.soarta == SoartaFisa::Importata && r.editieNoua, qPrintable(r.motiv));
        const std::optional<FisaArhivata> f = arhiva.citeste(r.id);
        QVERIFY(f);
        for (const ColoanaPersoana& coloana : ColoanePersoana())
            QCOMPARE((*f).*coloana.camp, asteptata.*coloana.camp);
        // The edition is reached through the hash the evaluation keeps, so this also shows that
        // the two were stored together and agree.
        const std::optional<ChestionarArhivat> editie = arhiva.chestionar(f->sha256Chestionar);
        QVERIFY(editie && editie->dinFise);
        const std::unique_ptr<ChestionarCitit> citit =
            CitesteSectiuniDinOcteti(editie->octeti, QStringLiteral("resc.dat"));
        QVERIFY(FaraPuncte(*citit));
        QCOMPARE(f->sectiuni.size(), asteptata.sectiuni.size());
        for (qsizetype i = 0; i < f->sectiuni.size(); ++i) {
            const SectiuneArhivata& s = f->sectiuni[i];
            const SectiuneArhivata& a = asteptata.sectiuni[i];
            // The sheet prints titles in capitals, and an edition read from it can't know the
            // original letters; both sides are upper-cased so that only the text is compared.
            QCOMPARE(s.titlu.toUpper(), a.titlu.toUpper());
            QCOMPARE(s.variante, a.variante);
            QCOMPARE(s.punctaj, a.punctaj);
            QCOMPARE(s.punctajMaxim, a.punctajMaxim);
            // Without points there is nothing to calculate from, so the percentage is the printed
            // one, with two decimals: 33.33 for a calculated 33.333.
            QCOMPARE(s.procent, Rotunjeste2(a.procent));
            for (int j = 0; j < citit->sectiuni[i].nrIntrebari; ++j)
                QCOMPARE(citit->sectiuni[i].intrebari[j].text, c.sectiuni[int(i)].intrebari[j].text);
        }
    }

    // What the archive keeps of the sheet itself: the file's bytes as they were (a sheet saved
    // again by LibreOffice, which the program's writer would not make again), their SHA-256, the
    // path and time; "din fisa veche" until the evaluation is changed; the bytes written back by
    // the tool; nothing of them left in the files once it is deleted.
    void fisaVechePastrata()
    {
        // The first case and the LibreOffice copy read below belong together: the copy was made
        // from the sheet of this case, so the edition built here is the one it matches.
        const CazImport c = Cazuri()[0].second();
        const ChestionarArhivat editie = Editia(c.sectiuni);
        const QString fisa = cale(QStringLiteral("pastrata/FISA Popescu Ana.rtf"));
        const QByteArray octeti =
            Citeste(CaleDate(QStringLiteral("libreoffice/import/o_sectiune.libreoffice.rtf")));
        // Citeste gives empty bytes for a missing file, and the search for a piece of the sheet
        // further down would mean nothing on those.
        QVERIFY(octeti.size() > 1000);
        // Copied into the temporary folder first, so the path and time the archive records are
        // those of a file this test controls.
        QVERIFY(Scrie(fisa, octeti));
        const QString caleArhiva = cale(QStringLiteral("pastrata.sqlite"));
        Arhiva arhiva(caleArhiva, OptiuniArhiva::Scriere());
        const RezultatFisaVeche r = Importa(arhiva, editie, fisa);
        QVERIFY2(r.soarta == SoartaFisa::Importata, qPrintable(r.motiv));

        const std::optional<FisaVeche> veche = arhiva.fisaVeche(r.id);
        QVERIFY(veche);
        QCOMPARE(veche->continut, octeti);
        QCOMPARE(veche->sha256,
                 QString::fromLatin1(QCryptographicHash::hash(octeti, QCryptographicHash::Sha256).toHex()));
        QCOMPARE(veche->cale, QFileInfo(fisa).absoluteFilePath());
        QCOMPARE(veche->modificat, QFileInfo(fisa).lastModified().toUTC());

        // The status the list, the details, the CSV and the tool show.
        const QList<RandArhiva> lista = arhiva.lista();
        QCOMPARE(lista.size(), 1);
        QCOMPARE(lista[0].stare, StareRand::DinFisaVeche);
        QCOMPARE(TextStare(lista[0]), QStringLiteral("din fisa veche"));
        QCOMPARE(RangStare(lista[0]), 2);
        // The short list is a separate method of the archive and has to give the same status as
        // the full one.
        QCOMPARE(arhiva.primeleDinLista(1).value(0).stare, StareRand::DinFisaVeche);
        QVERIFY2(LiniaDinLista(arhiva, r.id).startsWith(QByteArray::number(r.id) + "\tdin fisa veche\t"),
                 LiniaDinLista(arhiva, r.id).constData());
        // The commas on both sides make sure the status is a whole field of the CSV and not part
        // of another text.
        QVERIFY(CsvEvaluari(lista, QLocale::c()).contains(",din fisa veche,"));

        // The tool writes the sheet back byte for byte; another evaluation has none.
        const QString exe = CaiTest::Cale("VELMORA_ARHIVA_EXE");
        const QString scrisa = cale(QStringLiteral("inapoi/FISA.rtf"));
        QVERIFY(QDir().mkpath(QFileInfo(scrisa).path()));
        // The tool runs as another process on the archive that this test still holds open, so it
        // sees only what has been committed to the file.
        ProgrameArhiva::Rezultat rulare =
            ProgrameArhiva::Ruleaza(exe, {"--db", caleArhiva, "fisa-veche", QString::number(r.id), scrisa});
        QVERIFY2(rulare.cod == 0, rulare.erori.constData());
        QCOMPARE(Citeste(scrisa), octeti);
        // The sheet holds a child's data, so neither the group nor other users may read the file
        // written. The mask leaves the owner's rights out of the comparison.
        QCOMPARE(QFileInfo(scrisa).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        // Id 0 and a new uid make the copy a new evaluation instead of a change to the first.
        // scrie fills in the id of the record it is given, which the lines below use. The old
        // sheet belongs to the first evaluation and is not copied with the record.
        FisaArhivata alta = *arhiva.citeste(r.id);
        alta.id = 0;
        alta.uid = QUuid::createUuid();
        arhiva.scrie(alta);
        rulare = ProgrameArhiva::Ruleaza(exe, {"--db", caleArhiva, "fisa-veche", QString::number(alta.id),
                                               cale(QStringLiteral("inapoi/alta.rtf"))});
        // Asking for a sheet that isn't kept is an error, and no empty file is left at the path
        // asked for.
        QCOMPARE(rulare.cod, 1);
        QVERIFY(!QFileInfo::exists(cale(QStringLiteral("inapoi/alta.rtf"))));
        QVERIFY(LiniaDinLista(arhiva, alta.id).startsWith(QByteArray::number(alta.id) + "\tsalvata\t"));

        // Changed, it is an evaluation like the others; the sheet stays with it.
        FisaArhivata schimbata = *arhiva.citeste(r.id);
        // Any change of the content is enough for the status to change; the sheet then no longer
        // says the same as the evaluation, but stays as the source it came from.
        schimbata.varsta = QStringLiteral("8");
        schimbata.modificata = schimbata.schimbata = QDateTime::currentDateTimeUtc();
        arhiva.scrie(schimbata, true);
        for (const RandArhiva& rand : arhiva.lista())
            QCOMPARE(rand.stare, StareRand::Salvata);
        QVERIFY(LiniaDinLista(arhiva, r.id).startsWith(QByteArray::number(r.id) + "\tsalvata\t"));
        QCOMPARE(arhiva.fisaVeche(r.id)->continut, octeti);

        // Deleted: nothing of the sheet's bytes in the archive's files.
        const QByteArray bucata = octeti.mid(octeti.size() / 2, 64);
        QVERIFY(InFisiere(caleArhiva, bucata));
        arhiva.sterge({r.id});
        // An ordinary DELETE in SQLite can leave the old bytes in pages marked as free, and in the
        // journal, so a query that no longer finds the row isn't enough. The files themselves are
        // searched.
        QVERIFY2(!InFisiere(caleArhiva, bucata), "fisa veche a ramas in fisierele arhivei");
        QVERIFY(!arhiva.fisaVeche(r.id));
    }

    void refuzuri_data()
    {
        // strica makes the refused file out of a good sheet's bytes, or ignores them and gives
        // others. motiv is only a part of the reason expected, so the rest of the message can
        // change without breaking the row.
        QTest::addColumn<QString>("nume");
        QTest::addColumn<Stricare>("strica");
        QTest::addColumn<QString>("motiv");
        using F = Stricare;
        // The answers {1, 2} give 3 of 4 points, 75%. Only the printed 3 is changed to 4, so the
        // sheet says 4 of 4 and still 75%, and no longer agrees with its own answers. The second
        // section, with 1 point, has no such text and stays as it was.
        QTest::newRow("punctaje diferite") << QStringLiteral("FISA a.rtf") << F([](QByteArray b) {
            return b.replace("Punctaj realizat: \\b0 3 punct", "Punctaj realizat: \\b0 4 punct");
        }) << QStringLiteral("in fisa 4 din 4 puncte, 75%; calculat din raspunsuri 3 din 4 puncte, 75%");
        // A questionnaire of its own, which a questionnaire file can't hold (a character beyond
        // Windows-1252): kept as an edition it would not read back as the sheet shows it.
        QTest::newRow("alt chestionar, de nepastrat") << QStringLiteral("FISA b.rtf") << F([](QByteArray b) {
            return b.replace("Varianta 1.2", "Varianta 1.\\u537?");
        }) << QStringLiteral("nu poate fi pastrat ca editie noua");
        // Half of the bytes: the groups opened at the start are never closed, and the evaluation's
        // last parts are gone.
        QTest::newRow("taiata") << QStringLiteral("FISA c.rtf")
                                << F([](QByteArray b) { return b.left(b.size() / 2); })
                                << QStringLiteral("nu este intreaga");
        QTest::newRow("doua marcaje") << QStringLiteral("FISA d.rtf") << F([](QByteArray b) {
            // Marks the first variant that isn't chosen. As the first question is answered with
            // its second variant, it now has two marks. The replacement has the same 11 characters
            // as the text found, nine spaces, the mark and a space, so nothing else in the sheet
            // moves.
            return b.replace(b.indexOf("         . "), 11, "         x ");
        }) << QStringLiteral("mai multe variante marcate");
        // Valid RTF, so it passes the reading of the format and has to be refused for its content.
        QTest::newRow("RTF strain") << QStringLiteral("scrisoare.rtf") << F([](QByteArray) {
            return QByteArray("{\\rtf1\\ansi Draga parinte,\\par}");
        }) << QStringLiteral("nu este o fisa de evaluare");
        QTest::newRow("PDF") << QStringLiteral("FISA e.pdf")
                             << F([](QByteArray) { return QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"); })
                             << QStringLiteral("PDF");
        // The small file an office program puts beside a document it has open. It is refused with
        // a reason of its own, so that it isn't reported as a damaged sheet.
        QTest::newRow("blocare") << QStringLiteral(".~lock.FISA f.rtf#") << F([](QByteArray) {
            return QByteArray(",ana,gazda,03.01.2027 10:00,file:///home/ana;");
        }) << QStringLiteral("blocare");
        QTest::newRow("text") << QStringLiteral("note.txt")
                              << F([](QByteArray) { return QByteArray("de sunat"); })
                              << QStringLiteral("Nu este un document RTF");
    }
    // Each refused with its reason; nothing of it in the archive.
    void refuzuri()
    {
        QFETCH(QString, nume);
        QFETCH(Stricare, strica);
        QFETCH(QString, motiv);
        const CazImport c{Doua(), {{1, 2}, {1}}, Persoana("Pop", "Ion", "01.01.2005")};
        const ChestionarArhivat editie = Editia(c.sectiuni);
        const QString buna = cale(QStringLiteral("buna.rtf"));
        ScrieFisa(editie, c, buna);
        const QString stricata = cale(QStringLiteral("refuzuri/") + nume);
        // The good sheet is written again for each row and changed only in the copy, so each
        // refusal comes from that row's change alone.
        QVERIFY(Scrie(stricata, strica(Citeste(buna))));
        Arhiva arhiva(
            cale(QStringLiteral("refuzuri-%1.sqlite").arg(QString::fromLatin1(QTest::currentDataTag()))),
            OptiuniArhiva::Scriere());
        const RezultatFisaVeche r = Importa(arhiva, editie, stricata);
        QCOMPARE(r.soarta, SoartaFisa::Refuzata);
        QVERIFY2(r.motiv.contains(motiv), qPrintable(r.motiv));
        // Refused means nothing written, not even a part of the evaluation.
        QCOMPARE(arhiva.numarFise(), qint64(0));
    }

    // Sheets of a questionnaire neither the archive nor resc.dat has: the questionnaire they show
    // kept as one edition, built from their texts, marked as read from sheets, no variant worth a
    // point; each evaluation's results the totals its sheet printed; all of it the same once the
    // archive is opened again, in the list and the CSV too; the checks of the archive pass.
    void chestionarNecunoscut()
    {
        const QString folder = cale(QStringLiteral("necunoscut"));
        const QList<Sectiune> necunoscut = Necunoscut();
        const ChestionarArhivat scrisa = Editia(necunoscut);
        // The first sheet scores 3 + 2 = 5 of 5 in the first section and 1 of 3 in the second; the
        // second sheet, below, 1 of 5 and 3 of 3. The names and address are the same, so the two
        // are one child at two dates.
        ScrieFisa(scrisa, {necunoscut, {{2, 1}, {1, 0, 0}}, Persoana("Pop", "Ion", "01.01.2005")},
                  folder + QStringLiteral("/2005/FISA Pop Ion.rtf"));
        // Must stand before the next ScrieFisa, which loads and answers the model again.
        const FisaArhivata prima = Asteptata();
        ScrieFisa(scrisa, {necunoscut, {{1, 0}, {1, 1, 1}}, Persoana("Pop", "Ion", "01.01.2006")},
                  folder + QStringLiteral("/2006/FISA Pop Ion.rtf"));
        const FisaArhivata adoua = Asteptata();
        const QString caleArhiva = cale(QStringLiteral("necunoscut.sqlite"));
        QList<qint64> iduri;
        {
            // The block closes this archive before the file is opened again for reading, so
            // everything checked after it comes from the disk and not from what the importer still
            // held.
            Arhiva arhiva(caleArhiva, OptiuniArhiva::Scriere());
            ImportFise import(arhiva, ParagrafeRTF, Editia(Doua()));
            const RaportFiseVechi raport = import.importaFolder(folder);
            QCOMPARE(raport.numar(SoartaFisa::Importata), 2);
            // The first sheet brings the edition and the second finds it in the archive, so it is
            // made once. The two checks below tell which of them brought it; they rely on the
            // folder being read with 2005 before 2006.
            QCOMPARE(raport.editii, 1);
            QVERIFY(raport.fise[0].editieNoua);
            QVERIFY(!raport.fise[1].editieNoua);
            QVERIFY2(raport.fise[0].motiv.contains(QStringLiteral("editie noua")),
                     qPrintable(raport.fise[0].motiv));
            QCOMPARE(raport.legaturi, 1);
            iduri = {raport.fise[0].id, raport.fise[1].id};
            // Again: both there, no edition made again.
            const RaportFiseVechi din_nou =
                ImportFise(arhiva, ParagrafeRTF, std::nullopt).importaFolder(folder);
            QCOMPARE(din_nou.numar(SoartaFisa::Sarita), 2);
            QCOMPARE(din_nou.editii, 0);
        }

        Arhiva arhiva(caleArhiva, OptiuniArhiva::Citire());
        const QList<ChestionarArhivat> editii = arhiva.chestionare();
        QCOMPARE(editii.size(), 1);
        const ChestionarArhivat editie = editii[0];
        QVERIFY(editie.dinFise);
        // It can't be the edition the sheets were written from: the points aren't known, and the
        // titles are as printed, so the bytes and the hash differ.
        QVERIFY(editie.sha256 != scrisa.sha256);
        QCOMPARE(arhiva.editii().size(), 1);
        QVERIFY(arhiva.editii()[0].dinFise);
        QCOMPARE(arhiva.editii()[0].fise, 2);
        // The current questionnaire is given as scrisa, which this archive doesn't hold, so its
        // only edition is named as an older one. The date in the name is the local day of a moment
        // kept in UTC.
        QCOMPARE(NumeleEditiilor(arhiva.editii(), scrisa.sha256)[editie.sha256],
                 QStringLiteral("Editia 1 din %1, citita din fise vechi (editie mai veche)")
                     .arg(editie.adaugat.toLocalTime().toString(QStringLiteral("dd.MM.yyyy"))));
        VerificaChestionarArhivat(editie, QStringLiteral("Editia"));
        const std::unique_ptr<ChestionarCitit> citit =
            CitesteSectiuniDinOcteti(editie.octeti, QStringLiteral("resc.dat"));
        QVERIFY(FaraPuncte(*citit));
        // Its texts as the sheet shows them: the titles upper-cased but for their first character.
        QCOMPARE(citit->nrSectiuni, 2);
        QCOMPARE(citit->sectiuni[0].nume, QStringLiteral("JOC LIBER"));
        QCOMPARE(citit->sectiuni[1].nume, QStringLiteral("lIMBAJ"));
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(citit->sectiuni[i].nrIntrebari, necunoscut[i].nrIntrebari);
            for (int j = 0; j < necunoscut[i].nrIntrebari; ++j) {
                const Intrebare& q = citit->sectiuni[i].intrebari[j];
                QCOMPARE(q.text, necunoscut[i].intrebari[j].text);
                QCOMPARE(q.nrVariante, necunoscut[i].intrebari[j].nrVariante);
                for (int k = 0; k < q.nrVariante; ++k)
                    QCOMPARE(q.variante[k].text, necunoscut[i].intrebari[j].variante[k].text);
            }
        }

        const QList<RandArhiva> lista = arhiva.lista();
        QCOMPARE(lista.size(), 2);
        const QByteArray csv = CsvEvaluari(lista, QLocale::c());
        const QList<FisaArhivata> asteptate{prima, adoua};
        for (int n = 0; n < 2; ++n) {
            const std::optional<FisaArhivata> f = arhiva.citeste(iduri[n]);
            QVERIFY(f);
            QCOMPARE(f->sha256Chestionar, editie.sha256);
            QCOMPARE(f->dataCompletarii, asteptate[n].dataCompletarii);
            QCOMPARE(f->sectiuni.size(), 2);
            // The order of the list isn't assumed: the row of each evaluation is found by its id.
            const auto rand = std::find_if(lista.begin(), lista.end(),
                                           [&](const RandArhiva& r) { return r.idLocal == iduri[n]; });
            QVERIFY(rand != lista.end());
            for (int i = 0; i < 2; ++i) {
                const SectiuneArhivata& s = f->sectiuni[i];
                const SectiuneArhivata& a = asteptate[n].sectiuni[i];
                QCOMPARE(s.titlu, citit->sectiuni[i].nume);
                // Scored although its edition gives no points: the results are the totals kept
                // with the evaluation.
                QVERIFY(s.punctata);
                QCOMPARE(s.variante, a.variante);
                QCOMPARE(s.punctaj, a.punctaj);
                QCOMPARE(s.punctajMaxim, a.punctajMaxim);
                QCOMPARE(s.procent, Rotunjeste2(a.procent));
                QCOMPARE(rand->sectiuni[i],
                         (RezultatRand{s.titlu, true, s.punctaj, s.punctajMaxim, s.procent}));
                // Three neighbouring fields, with the decimal point of the C locale: the first
                // sheet's second section gives ",1,3,33.33". The leading comma keeps the score
                // from matching the end of a longer number.
                const QByteArray campuri = QStringLiteral(",%1,%2,%3")
                                               .arg(s.punctaj)
                                               .arg(s.punctajMaxim)
                                               .arg(double(s.procent), 0, 'f', 2)
                                               .toUtf8();
                QVERIFY2(csv.contains(campuri), csv.constData());
            }
        }
        // The printed value as it stands, not the 33.3333 that a division would give: nothing was
        // calculated again on the way into the archive.
        QCOMPARE(arhiva.citeste(iduri[0])->sectiuni[1].procent, 33.33f);

        // The tools' checks take it.
        ProgrameArhiva::Rezultat r =
            ProgrameArhiva::Ruleaza(CaiTest::Cale("VELMORA_ARHIVA_EXE"), {"--db", caleArhiva, "check"});
        QVERIFY2(r.cod == 0, (r.iesire + r.erori).constData());
        r = ProgrameArhiva::Ruleaza(CaiTest::Cale("VELMORA_RESC_EXE"), {"check", caleArhiva});
        QVERIFY2(r.cod == 0, (r.iesire + r.erori).constData());
        QVERIFY2(r.iesire.contains("citita din fise vechi"), r.iesire.constData());
        r = ProgrameArhiva::Ruleaza(CaiTest::Cale("VELMORA_ARHIVA_EXE"), {"--db", caleArhiva, "chestionare"});
        QVERIFY2(r.cod == 0 && r.iesire.contains("\tcitita din fise vechi"), r.iesire.constData());
        // Printed again from the archive with that edition: the sheets it was read from.
        for (int n = 0; n < 2; ++n) {
            const QString tiparita = cale(QStringLiteral("necunoscut-%1.rtf").arg(n));
            r = ProgrameArhiva::Ruleaza(CaiTest::Cale("VELMORA_ARHIVA_EXE"),
                                        {"--db", caleArhiva, "sheet", QString::number(iduri[n]), tiparita});
            QVERIFY2(r.cod == 0, r.erori.constData());
            // The event kept with each evaluation holds the path of the sheet it came from, which
            // is compared with the new print. They can be equal only if the print takes the totals
            // from the evaluation, as the edition has no points, and if upper-casing a title read
            // from a sheet leaves it unchanged.
            QCOMPARE(Citeste(tiparita), Citeste(arhiva.citeste(iduri[n])->evenimente[0].cale));
        }
    }

    // Exported and imported again, the edition keeps its mark, in a file an older program
    // refuses; one that loses it on the way (a file changed by hand) is refused with its
    // evaluations, as an edition without points and without the mark is in an archive's check.
    void chestionarNecunoscutExportat()
    {
        const QString folder = cale(QStringLiteral("exportat"));
        ScrieFisa(Editia(Necunoscut()),
                  {Necunoscut(), {{2, 1}, {1, 0, 0}}, Persoana("Pop", "Ion", "01.01.2005")},
                  folder + QStringLiteral("/FISA Pop Ion.rtf"));
        const QString caleArhiva = cale(QStringLiteral("exportat.sqlite"));
        // Held in an optional so that it can be closed in the middle of the test, before the file
        // is changed by other means.
        std::optional<Arhiva> arhiva(std::in_place, caleArhiva, OptiuniArhiva::Scriere());
        const RezultatFisaVeche adusa =
            Importa(*arhiva, Editia(Doua()), folder + QStringLiteral("/FISA Pop Ion.rtf"));
        QVERIFY2(adusa.soarta == SoartaFisa::Importata, qPrintable(adusa.motiv));
        const QString exportul = cale(QStringLiteral("exportat.json"));
        const QString exe = CaiTest::Cale("VELMORA_ARHIVA_EXE");
        ProgrameArhiva::Rezultat r = ProgrameArhiva::Ruleaza(exe, {"--db", caleArhiva, "export", exportul});
        QVERIFY2(r.cod == 0, r.erori.constData());
        QByteArray json = Citeste(exportul);
        QVERIFY2(json.contains("\"versiune\": 3,"), json.left(200).constData());
        // One edition in the archive, so one mark in the export.
        QCOMPARE(json.count("\"din_fise\":true"), 1);

        const QString alta = cale(QStringLiteral("exportat-alta.sqlite"));
        r = ProgrameArhiva::Ruleaza(exe, {"--db", alta, "import", exportul});
        QVERIFY2(r.cod == 0, r.erori.constData());
        {
            Arhiva importata(alta, OptiuniArhiva::Citire());
            // The whole records are compared: bytes, hash, time and the mark.
            QCOMPARE(importata.chestionare(), arhiva->chestionare());
            QCOMPARE(importata.toate().value(0).sectiuni, arhiva->toate().value(0).sectiuni);
        }

        // Takes the mark out of the export and leaves the rest as it was. What remains claims to
        // be an ordinary questionnaire whose variants are all worth nothing, which the import must
        // not accept.
        QVERIFY(Scrie(exportul, json.replace(",\"din_fise\":true", "")));
        const QString falsa = cale(QStringLiteral("exportat-falsa.sqlite"));
        r = ProgrameArhiva::Ruleaza(exe, {"--db", falsa, "import", exportul});
        QCOMPARE(r.cod, 1);
        QVERIFY2(r.erori.contains("nu da puncte nicio variante"), r.erori.constData());

        // The mark taken off in the file itself: the edition can't be used.
        arhiva.reset();
        {
            // The inner block ends the life of the query and of the connection object before
            // removeDatabase is called; Qt requires that nothing still uses a connection when it
            // is removed.
            QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("falsa"));
            bd.setDatabaseName(caleArhiva);
            QVERIFY(bd.open());
            QSqlQuery q(bd);
            // Changes the mark without passing through the program's own checks; the archive holds
            // a single edition, so no condition is needed.
            QVERIFY(q.exec(QStringLiteral("UPDATE chestionare SET din_fise = 0")));
            q.finish();
            bd.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("falsa"));
        r = ProgrameArhiva::Ruleaza(CaiTest::Cale("VELMORA_RESC_EXE"), {"check", caleArhiva});
        QCOMPARE(r.cod, 1);
        r = ProgrameArhiva::Ruleaza(exe, {"--db", caleArhiva, "check"});
        // The two tools report the same edition with different exit codes: 1 from the
        // questionnaire tool's check and 3 from the archive's, which keeps 1 for failures such as
        // a refused import.
        QCOMPARE(r.cod, 3);
        QVERIFY2(r.erori.contains("nu da puncte nicio variante"), r.erori.constData());
    }

    // A section of the sheet's own questionnaire printed as one of an edition's is titled as it is
    // there, not upper-cased: the list and the CSV put the two in one column, the progress chart
    // in one series.
    void titluriCaAleEditiilor()
    {
        const QString folder = cale(QStringLiteral("titluri"));
        // "Autonomie" has the title and texts of the section in Doua(), but one question instead
        // of two, so the questionnaire as a whole is not the one offered and gets an edition of
        // its own. "Joc liber" has no counterpart there.
        const QList<Sectiune> alta{Dreptunghi(QStringLiteral("Autonomie"), 1, 3), Necunoscut()[0]};
        ScrieFisa(Editia(alta), {alta, {{2}, {2, 1}}, Persoana("Pop", "Ion", "01.01.2005")},
                  folder + QStringLiteral("/2005/FISA Pop Ion.rtf"));
        ScrieFisa(Editia(Doua()), {Doua(), {{1, 2}, {1}}, Persoana("Pop", "Ion", "01.01.2006")},
                  folder + QStringLiteral("/2006/FISA Pop Ion.rtf"));
        Arhiva arhiva(cale(QStringLiteral("titluri.sqlite")), OptiuniArhiva::Scriere());
        const RaportFiseVechi raport = ImportFise(arhiva, ParagrafeRTF, Editia(Doua())).importaFolder(folder);
        QCOMPARE(raport.numar(SoartaFisa::Importata), 2);
        // Counts the edition made from the 2005 sheet; the 2006 sheet belongs to the questionnaire
        // passed to the importer and isn't counted.
        QCOMPARE(raport.editii, 1);
        const FisaArhivata veche = *arhiva.citeste(raport.fise[0].id);
        // The sheet prints this title in capitals; the spelling comes from the known edition. The
        // next one has nothing to be matched with and stays as printed.
        QCOMPARE(veche.sectiuni.value(0).titlu, QStringLiteral("Autonomie"));
        QCOMPARE(veche.sectiuni.value(1).titlu, QStringLiteral("JOC LIBER"));
        const QByteArray csv = CsvEvaluari(arhiva.lista(), QLocale::c());
        QCOMPARE(csv.count("Autonomie - punctaj,"), 1);
        QVERIFY2(!csv.contains("AUTONOMIE"), csv.constData());
        const SeriiProgres serii = CalculeazaProgres(arhiva.lista());
        QCOMPARE(serii.sectiuni, (QStringList{QStringLiteral("Autonomie"), QStringLiteral("JOC LIBER"),
                                              QStringLiteral("Comunicare")}));
        // The series runs through both questionnaires: 2 of 2 points in 2005, then 1 + 2 = 3 of 4
        // in 2006.
        QCOMPARE(serii.valori[0], (QList<std::optional<float>>{100.0f, 75.0f}));
    }

    // All four combinations of points and mark. The two in which they agree, no points with the
    // mark or points without it, are taken; the others are refused, each with its own reason.
    void editiiFaraPuncte_data()
    {
        QTest::addColumn<bool>("faraPuncte");
        QTest::addColumn<bool>("marcata");
        QTest::addColumn<QString>("motiv");
        QTest::newRow("citita din fise") << true << true << QString();
        QTest::newRow("fara puncte, nemarcata")
            << true << false << QStringLiteral("nu da puncte nicio variante");
        QTest::newRow("cu puncte, marcata") << false << true << QStringLiteral("variantele lui au puncte");
        QTest::newRow("cu puncte") << false << false << QString();
    }
    // An edition is taken from outside (an export, a server) without points exactly when it is
    // marked as read from sheets.
    void editiiFaraPuncte()
    {
        QFETCH(bool, faraPuncte);
        QFETCH(bool, marcata);
        QFETCH(QString, motiv);
        ChestionarArhivat c = faraPuncte ? EditieFaraPuncte(marcata) : Editia(Necunoscut());
        // Set again for both branches: Editia() doesn't set the mark, and the row with points and
        // a mark needs it.
        c.dinFise = marcata;
        QString eroare;
        try {
            // Written as JSON and read back, the way an edition comes in an export. A refusal
            // arrives as an exception, and its message is kept for the check after the block.
            const QList<ChestionarArhivat> citite = ChestionareDinJson(ChestionareInJson({c}));
            QCOMPARE(citite, QList<ChestionarArhivat>{c});
        } catch (const EroareArhiva& e) {
            eroare = e.mesaj();
        }
        // The empty reason is treated apart because every text contains the empty one: without
        // that, an edition refused by mistake would pass the rows that expect no error.
        QVERIFY2(motiv.isEmpty() ? eroare.isEmpty() : eroare.contains(motiv), qPrintable(eroare));
    }

    // A sheet written where the decimal separator is a point reads the same.
    void procentCuPunct()
    {
        // 1 of 3 points, chosen because a percentage that isn't whole is printed with a decimal
        // separator.
        const QList<Sectiune> sectiuni{Dreptunghi(QStringLiteral("Motricitate"), 3, 2)};
        const CazImport c{sectiuni, {{1, 0, 0}}, Persoana("Pop", "Ion", "05.06.2007")};
        const ChestionarArhivat editie = Editia(sectiuni);
        const QString fisa = cale(QStringLiteral("punct/FISA Pop Ion.rtf"));
        ScrieFisa(editie, c, fisa);
        QByteArray octeti = Citeste(fisa);
        // Makes sure the writer put the commas there; otherwise the replacement would change
        // nothing and the test would only repeat fisaProgramului.
        QVERIFY(octeti.count("33,33%") == 2);
        QVERIFY(Scrie(fisa, octeti.replace("33,33%", "33.33%")));
        Arhiva arhiva(cale(QStringLiteral("punct.sqlite")), OptiuniArhiva::Scriere());
        const RezultatFisaVeche r = Importa(arhiva, editie, fisa);
        QVERIFY2(r.soarta == SoartaFisa::Importata, qPrintable(r.motiv));
        QCOMPARE(arhiva.citeste(r.id)->sectiuni[0].punctaj, 1);
    }

    // Larger than the largest sheet: refused without reading it.
    void preaMare()
    {
        const QString mare = cale(QStringLiteral("mare/FISA mare.rtf"));
        QDir().mkpath(QFileInfo(mare).path());
        QFile f(mare);
        // Resizing gives the file its length without writing the content. One byte over the limit
        // is the smallest size that has to be refused.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(kMarimeMaximaFisa + 1));
        f.close();
        Arhiva arhiva(cale(QStringLiteral("mare.sqlite")), OptiuniArhiva::Scriere());
        bool citit = false;
        // The importer gets its RTF reader as a function, so the test can put one in its place
        // that notes the call and then does the real work. If the flag stays false, the size was
        // checked before the bytes were handed over.
        ImportFise import(
            arhiva,
            [&](const QByteArray& b) {
                citit = true;
                return ParagrafeRTF(b);
            },
            Editia(Doua()));
        const RezultatFisaVeche r = import.importaFisier(mare);
        QCOMPARE(r.soarta, SoartaFisa::Refuzata);
        QVERIFY2(r.motiv.contains(QStringLiteral("nu a fost citit")), qPrintable(r.motiv));
        QVERIFY(!citit);
    }

    // A folder with sub-folders: one child's sheets of three years linked in date order whatever
    // the files' order, the same sheet twice kept once, a child of the same names at another
    // address listed and not linked, a refused file named with its reason.
    void folder()
    {
        const QString folder = cale(QStringLiteral("folder"));
        const ChestionarArhivat editie = Editia(Doua());
        const QString adresa = QStringLiteral("Str. Lalelelor nr. 3, Cluj");
        // Written with the latest year first and in separate folders, so neither the order of
        // writing nor the paths take the place of the date in the sheet.
        ScrieFisa(editie, {Doua(), {{0, 1}, {1}}, Persoana("Pop", "Ion", "12.05.2007", adresa)},
                  folder + "/2007/FISA Pop Ion.rtf");
        ScrieFisa(editie, {Doua(), {{0, 0}, {0}}, Persoana("Pop", "Ion", "10.05.2005", adresa)},
                  folder + "/2005/FISA Pop Ion.rtf");
        ScrieFisa(editie, {Doua(), {{1, 1}, {0}}, Persoana("Pop", "Ion", "11.05.2006", adresa)},
                  folder + "/2006/a/FISA Pop Ion.rtf");
        // The same names and even the same date as the 2006 sheet above; only the address differs,
        // and that must be enough to keep the evaluation out of the chain.
        ScrieFisa(editie, {Doua(), {{2, 2}, {1}}, Persoana("Pop", "Ion", "11.05.2006", "Str. Alta 9, Deva")},
                  folder + "/2006/FISA Pop Ion (Deva).rtf");
        QVERIFY(QDir().mkpath(folder + "/copie"));
        QVERIFY(QFile::copy(folder + "/2005/FISA Pop Ion.rtf", folder + "/copie/FISA Pop Ion.rtf"));
        QVERIFY(Scrie(folder + "/2006/.~lock.FISA Pop Ion.rtf#", "blocat"));

        Arhiva arhiva(cale(QStringLiteral("folder.sqlite")), OptiuniArhiva::Scriere());
        ImportFise import(arhiva, ParagrafeRTF, editie);
        QList<int> progres;
        // The callback is called after each file and its result says whether to go on. The total
        // must be 6 from the first call: four sheets, the copy and the lock file. Any other total
        // would return false and stop the import, and progres would come out short.
        const RaportFiseVechi raport =
            import.importaFolder(folder, [&](const RezultatFisaVeche&, int facute, int total) {
                progres.append(facute);
                return total == 6;
            });
        QCOMPARE(progres, QList<int>({1, 2, 3, 4, 5, 6}));
        QCOMPARE(raport.numar(SoartaFisa::Importata), 4);
        QCOMPARE(raport.numar(SoartaFisa::Sarita), 1);
        QCOMPARE(raport.numar(SoartaFisa::Refuzata), 1);
        // One child with linked evaluations and two links, 2005 to 2006 and 2006 to 2007. The
        // child at the other address is the single doubtful case, left for a person to decide.
        QCOMPARE(raport.copii, 1);
        QCOMPARE(raport.legaturi, 2);
        QCOMPARE(raport.indoielnice.size(), 1);

        qint64 id2005 = 0, id2006 = 0, id2007 = 0;
        // Finds the three evaluations by the year of their date, whatever order they were added
        // in. The sheet with the other address is left out, as its year would take the place of
        // the linked one of 2006.
        for (const FisaArhivata& f : arhiva.toate()) {
            if (f.adresa != adresa)
                continue;
            (f.dataCompletarii.endsWith("2005")   ? id2005
             : f.dataCompletarii.endsWith("2006") ? id2006
                                                  : id2007) = f.id;
        }
        // Asked for the last evaluation, the archive gives the whole chain, the earliest first.
        // Each link points back to the evaluation before it by uid, and the earliest has none.
        QCOMPARE(arhiva.evaluariCopil(id2007), QList<qint64>({id2005, id2006, id2007}));
        QCOMPARE(arhiva.citeste(id2007)->anterioara, arhiva.citeste(id2006)->uid);
        QCOMPARE(arhiva.citeste(id2006)->anterioara, arhiva.citeste(id2005)->uid);
        QVERIFY(arhiva.citeste(id2005)->anterioara.isNull());

        // Again: nothing new, nothing linked twice.
        const RaportFiseVechi din_nou = import.importaFolder(folder);
        // The four sheets and the copy are all found in the archive now; the lock file is refused
        // again and isn't counted here.
        QCOMPARE(din_nou.numar(SoartaFisa::Sarita), 5);
        QCOMPARE(din_nou.legaturi, 0);
        QCOMPARE(arhiva.numarFise(), qint64(4));
    }

    // Cancel after the second file keeps the two imported.
    void anulare()
    {
        const QString folder = cale(QStringLiteral("anulare"));
        const ChestionarArhivat editie = Editia(Doua());
        for (int an = 2001; an <= 2004; ++an)
            ScrieFisa(editie,
                      {Doua(), {{0, 1}, {1}}, Persoana("Pop", "Ion", QStringLiteral("01.01.%1").arg(an))},
                      folder + QStringLiteral("/FISA %1.rtf").arg(an));
        Arhiva arhiva(cale(QStringLiteral("anulare.sqlite")), OptiuniArhiva::Scriere());
        ImportFise import(arhiva, ParagrafeRTF, editie);
        // The callback returns false after the second of the four files. The first two stay in the
        // archive.
        const RaportFiseVechi raport = import.importaFolder(
            folder, [](const RezultatFisaVeche&, int facute, int) { return facute < 2; });
        QCOMPARE(raport.fise.size(), 2);
        QCOMPARE(arhiva.numarFise(), qint64(2));
        // The linking still takes place after a cancelled run, over the evaluations that were
        // imported.
        QCOMPARE(raport.legaturi, 1);
    }

    // The tool killed in the middle of a folder: every sheet before the one it was reading is in the
    // archive whole, and the next run adds the rest.
    void oprita()
    {
        const QString folder = cale(QStringLiteral("oprita"));
        const ChestionarArhivat editie = Editia(Doua());
        const QString resc = cale(QStringLiteral("oprita-resc.dat"));
        QVERIFY(Scrie(resc, editie.octeti));
        // Many enough for the tool to be still at work when the test sees the first evaluations in
        // the archive and stops it.
        constexpr int kFise = 400;
        // Each sheet has another surname, so none is passed over as a duplicate and none is
        // linked. The answers vary with i: for i = 10 they are {1, 0} and {0}, in sub-folder 3.
        for (int i = 0; i < kFise; ++i)
            ScrieFisa(editie,
                      {Doua(),
                       {{i % 3, (i / 3) % 3}, {i % 2}},
                       Persoana(QStringLiteral("Pop%1").arg(i), "Ion", "01.01.2005")},
                      folder + QStringLiteral("/%1/FISA Pop%2 Ion.rtf").arg(i % 7).arg(i));
        const QString arhiva = cale(QStringLiteral("oprita.sqlite"));
        const QString exe = CaiTest::Cale("VELMORA_ARHIVA_EXE");
        {
            // Made before, so that the reads while the tool writes find an archive.
            Arhiva goala(arhiva, OptiuniArhiva::Scriere());
        }
        const QStringList argumente{"--db", arhiva, "import-fise", "--resc", resc, folder};
        // The condition opens the archive for reading beside the writing tool, each time anew, and
        // becomes true once 20 evaluations are committed. The tool is stopped at some point after
        // that, so the exact number isn't known.
        QVERIFY(ProgrameArhiva::OpresteCand(exe, argumente, [&](QProcess&) {
            Arhiva citire(arhiva, OptiuniArhiva::Citire());
            return citire.numarFise() >= 20;
        }));
        qint64 pastrate = 0;
        {
            Arhiva dupa(arhiva, OptiuniArhiva::Scriere());
            pastrate = dupa.numarFise();
            // Fewer than all of them shows that the tool was really stopped in the middle; if it
            // had finished, the test would say nothing about an interruption.
            QVERIFY(pastrate >= 20 && pastrate < kFise);
            for (const FisaArhivata& f : dupa.toate()) {
                QCOMPARE(f.sectiuni.size(), 2);
                QCOMPARE(f.sectiuni[0].variante.size(), 2);
                QCOMPARE(f.evenimente.size(), 1);
                // The sheet with each, written in its transaction.
                const std::optional<FisaVeche> veche = dupa.fisaVeche(f.id);
                QVERIFY(veche);
                // The kept bytes are compared with the file they came from, found through the
                // event's path, so a sheet stored only in part would show.
                QCOMPARE(veche->continut, Citeste(f.evenimente[0].cale));
            }
        }
        const ProgrameArhiva::Rezultat r = ProgrameArhiva::Ruleaza(exe, argumente);
        QVERIFY2(r.cod == 0, r.erori.constData());
        // The sheets kept and those added now must make up all 400: with 25 kept, 375 are imported
        // and 25 passed over. Nothing is refused, so nothing half-written stood in the way.
        QVERIFY2(r.iesire.contains(QStringLiteral("Importate: %1; deja in arhiva: %2; refuzate: 0;")
                                       .arg(kFise - pastrate)
                                       .arg(pastrate)
                                       .toUtf8()),
                 r.iesire.right(300).constData());
    }

    // The tool: the summary, and a status that says whether anything was refused.
    void unealta()
    {
        const QString folder = cale(QStringLiteral("unealta"));
        const ChestionarArhivat editie = Editia(Doua());
        const QString resc = cale(QStringLiteral("unealta-resc.dat"));
        QVERIFY(Scrie(resc, editie.octeti));
        // The same child in two years, one sheet in a sub-folder, so the summary has one child and
        // one link to report.
        ScrieFisa(editie, {Doua(), {{0, 1}, {1}}, Persoana("Pop", "Ion", "01.01.2005")},
                  folder + "/FISA Pop Ion.rtf");
        ScrieFisa(editie, {Doua(), {{1, 1}, {1}}, Persoana("Pop", "Ion", "01.01.2006")},
                  folder + "/b/FISA Pop Ion.rtf");
        const QString arhiva = cale(QStringLiteral("unealta.sqlite"));
        const QString exe = CaiTest::Cale("VELMORA_ARHIVA_EXE");

        ProgrameArhiva::Rezultat r =
            ProgrameArhiva::Ruleaza(exe, {"--db", arhiva, "import-fise", "--resc", resc, folder});
        QVERIFY2(r.cod == 0, r.erori.constData());
        QVERIFY2(r.iesire.contains(
                     "Importate: 2; deja in arhiva: 0; refuzate: 0; copii legati: 1 (1 reevaluari)."),
                 r.iesire.constData());
        // The edition is in the archive now: the second run finds it there without --resc.
        QVERIFY(Scrie(folder + "/scrisoare.rtf", "{\\rtf1 Draga parinte\\par}"));
        r = ProgrameArhiva::Ruleaza(exe, {"--db", arhiva, "import-fise", folder});
        // A single refused file is enough for exit code 1, although the other two were dealt with
        // as they should be.
        QCOMPARE(r.cod, 1);
        QVERIFY2(r.iesire.contains("Importate: 0; deja in arhiva: 2; refuzate: 1;"), r.iesire.constData());
        // One line for each refused file, its fields separated by tabs: the outcome, the path and
        // the reason.
        QVERIFY2(r.iesire.contains("refuzata\t" + (folder + "/scrisoare.rtf").toUtf8() +
                                   "\tDocumentul nu este o fisa"),
                 r.iesire.constData());
        // Nothing of the children on standard error.
        QVERIFY2(!r.erori.contains("Pop"), r.erori.constData());

        // A folder that doesn't exist is an error too, not an import of nothing that ends well.
        r = ProgrameArhiva::Ruleaza(exe, {"--db", arhiva, "import-fise", cale(QStringLiteral("nu-exista"))});
        QCOMPARE(r.cod, 1);
    }
};

// Makes the main function that runs the class. The generated .moc file is included after it
// because a class with Q_OBJECT declared in a .cpp file needs its meta-object code in the same
// file.
QTEST_MAIN(TestImportFise)
#include "test_import_fise.moc"
