// The sheet read back: the program's own sheets, written by the real writer, read to what was
// written; sheets saved again by a word processor read the same; what is not a whole sheet is
// refused with its reason.
#include "CaiTest.h"
#include "ModelTest.h"
#include "evaluare/Evaluare.h"
#include "rtf/ParagrafeRTF.h"
#include "rtf/ScriitorRTF.h"
#include "scoring/Punctaj.h"
#include "sheet/CitireFisa.h"
#include "sheet/SalvareFisaRTF.h"

#include <QFile>
#include <QTest>
#include <functional>

namespace
{

using ModelTest::DateIntrebare;
using ModelTest::DateVarianta;

// alese[i][j] is the index, from 0, of the variant chosen for question j of section i, so it needs
// one inner list per section.
struct CazFisa {
    QList<Sectiune> sectiuni;
    QList<QList<int>> alese;
    DatePersoana persoana;
};

DatePersoana Persoana(const QString& nume, const QString& prenume,
                      const QString& adresa = QStringLiteral("Str. Lalelelor nr. 3, Cluj"))
{
    // The values go in by position, in the order of the fields of DatePersoana: moving one puts it
    // under another label on the sheet.
    return {nume,
            prenume,
            QStringLiteral("7"),
            adresa,
            QStringLiteral("neuromotor, grad accentuat"),
            QStringLiteral("Ionescu Maria"),
            QStringLiteral("psiholog, CJRAE Cluj"),
            QStringLiteral("12.05.2005")};
}

// Every question answered with variant v % its count.
QList<QList<int>> Alese(const QList<Sectiune>& sectiuni, int v)
{
    QList<QList<int>> alese;
    for (const Sectiune& s : sectiuni) {
        QList<int> a;
        // The choice moves on with the question: v = 1 over questions of three variants gives 1,
        // 2, 0. A question without variants gets 0, which also avoids a division by zero.
        for (int j = 0; j < s.nrIntrebari; ++j)
            a.append(s.intrebari[j].nrVariante > 0 ? (v + j) % s.intrebari[j].nrVariante : 0);
        alese.append(a);
    }
    return alese;
}

// A section of q questions of v variants each, variant k worth k points.
Sectiune Dreptunghi(const QString& nume, int q, int v)
{
    // Points run from 0 to v - 1, so the best answers give q * (v - 1): three questions of three
    // variants make a maximum of 6.
    QList<QList<int>> puncte;
    for (int j = 0; j < q; ++j) {
        QList<int> p;
        for (int k = 0; k < v; ++k)
            p.append(k);
        puncte.append(p);
    }
    return ModelTest::FaSectiune(nume, puncte);
}

CazFisa Caz(const QList<Sectiune>& sectiuni, int v, const DatePersoana& persoana)
{
    return {sectiuni, Alese(sectiuni, v), persoana};
}

const QList<std::pair<const char*, std::function<CazFisa()>>>& Cazuri()
{
    // The cases are kept as functions, so each is built when its row runs. The list itself is made
    // once, and the rows refer to it by index.
    static const QList<std::pair<const char*, std::function<CazFisa()>>> cazuri = {
        {"o sectiune o intrebare",
         [] { return Caz({Dreptunghi(QStringLiteral("Autonomie"), 1, 2)}, 1, Persoana("Popescu", "Ana")); }},
        {"opt sectiuni",
         [] {
             QList<Sectiune> s;
             // Section i has i + 1 questions. The number of variants goes from 2 to 8 and is back
             // at 2 for the eighth section, so sections of many shapes stand on one sheet.
             for (int i = 0; i < 8; ++i)
                 s.append(Dreptunghi(QStringLiteral("Sectiunea %1").arg(i + 1), i + 1, (i % 7) + 2));
             return Caz(s, 1, Persoana("Ionescu", "Dan"));
         }},
        {"cel mai mare chestionar",
         [] {
             // Fills every slot of the model. Its sheet is the one most likely to pass
             // kMarimeMaximaFisa, which fisaProgramului checks.
             QList<Sectiune> s;
             for (int i = 0; i < kMaxSectiuni; ++i)
                 s.append(Dreptunghi(QStringLiteral("Aria %1").arg(i), kMaxIntrebari, kMaxVariante));
             return Caz(s, 3, Persoana("Marinescu", "Elena"));
         }},
        {"diacritice",
         [] {
             return Caz({ModelTest::SectiuneCuIntrebari(
                            QStringLiteral("Școală și învățare"),
                            {{QStringLiteral("Își leagă șireturile?"),
                              {{QStringLiteral("Nu încă"), 0}, {QStringLiteral("Da, singură — ușor"), 2}}}})},
                        1,
                        Persoana(QStringLiteral("Ștefănescu"), QStringLiteral("Ioana Măriuța"),
                                 QStringLiteral("Str. Țării nr. 1, Iași")));
         }},
        {"texte goale",
         [] {
             // Titles, questions, variants and personal data are empty, so the reader has just the
             // layout to go by. Empty lines must not be dropped or joined.
             return Caz(
                 {ModelTest::SectiuneCuIntrebari(QString(), {{QString(), {{QString(), 0}, {QString(), 1}}},
                                                             {QString(), {{QString(), 3}}}})},
                 0, DatePersoana{});
         }},
        {"randuri si tab",
         [] {
             // Line breaks and a tab inside texts must come back as they were, including the empty
             // line in the middle of the address.
             return Caz({ModelTest::SectiuneCuIntrebari(
                            QStringLiteral("Comunicare"),
                            {{QStringLiteral("Vorbeste?\nIn propozitii?"),
                              {{QStringLiteral("Nu\tdeloc"), 0}, {QStringLiteral("Da\ncu ajutor"), 1}}}})},
                        1, Persoana("Pop", "Ion", QStringLiteral("Str. Mare 2\nBloc A, ap. 3\n\nCluj")));
         }},
        {"0 la suta",
         [] { return Caz({Dreptunghi(QStringLiteral("Motricitate"), 3, 3)}, 0, Persoana("Pop", "Ion")); }},
        {"100 la suta",
         [] {
             // The choices are given by hand, since Alese moves on with each question and can't
             // pick variant 2 three times. The score is 6 of 6.
             Sectiune s = Dreptunghi(QStringLiteral("Motricitate"), 3, 3);
             return CazFisa{{s}, {{2, 2, 2}}, Persoana("Pop", "Ion")};
         }},
        {"texte care seamana cu marcaje",
         [] {
             // Titles, questions and variants that look like the sheet's own marks and score
             // lines. The reader must tell them apart by where they stand in the sheet, not by
             // their words alone.
             return Caz(
                 {ModelTest::SectiuneCuIntrebari(QStringLiteral("   x Punctaj maxim: 3"),
                                                 {{QStringLiteral("   x capcana"),
                                                   {{QStringLiteral("x"), 0}, {QStringLiteral("   . y"), 1}}},
                                                  {QStringLiteral("Punctaj maxim: 1 punct(e)"),
                                                   {{QStringLiteral("Grad de integrare A: 5%"), 1}}}})},
                 0, Persoana("Pop", "Ion"));
         }},
        {"intrebare fara variante",
         [] {
             // The middle question has no variants and so no mark, which must not be refused as a
             // missing answer. The question after it must still be found.
             return Caz({ModelTest::SectiuneCuIntrebari(
                            QStringLiteral("Joc"),
                            {{QStringLiteral("Prima"), {{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}}},
                             {QStringLiteral("Fara variante"), {}},
                             {QStringLiteral("A treia"), {{QStringLiteral("c"), 1}}}})},
                        0, Persoana("Pop", "Ion"));
         }},
    };
    return cazuri;
}

// Writes the case's sheet with the real writer; the model keeps the evaluation it was made of.
QByteArray ScrieFisa(const CazFisa& caz)
{
    // The order matters: the answers need the loaded sections, and the sheet is built last from
    // the model as it then stands.
    ModelTest::IncarcaModel(caz.sectiuni);
    ModelTest::RaspundeSiPuncteaza(caz.alese);
    ModelTest::Evaluarea().SeteazaPersoana(caz.persoana);
    return OctetiRTF(ConstruiesteFisaRTF(ModelTest::Evaluarea()));
}

// What the sheet of the model shows.
FisaCitita Asteptata()
{
    // Describes whatever the shared model holds now, so it must be called after ScrieFisa and
    // before another case is loaded.
    FisaCitita f;
    f.persoana = ModelTest::Evaluarea().Persoana();
    for (int i = 0; i < ModelTest::Evaluarea().NrSectiuni(); ++i) {
        const Sectiune& s = ModelTest::Evaluarea().Sectiuni()[i];
        SectiuneCitita c;
        c.titlu = s.nume.toUpper();
        // The letter is taken from the name as written, not from the upper-case title. An empty
        // name gives an empty letter.
        c.litera = s.nume.left(1);
        for (int j = 0; j < s.nrIntrebari; ++j) {
            IntrebareCitita q;
            q.text = s.intrebari[j].text;
            for (int k = 0; k < s.intrebari[j].nrVariante; ++k)
                q.variante.append(s.intrebari[j].variante[k].text);
            // The model holds 0 for a question without variants, but the sheet has nothing marked
            // there, which the reader reports as -1.
            q.aleasa = q.variante.isEmpty() ? -1 : s.intrebari[j].variantaAleasa;
            c.intrebari.append(q);
        }
        c.punctaj = s.punctaj;
        c.punctajMaxim = s.punctajMaxim;
        // The percentage is compared as text, since the sheet shows a rounded form from which the
        // exact float can't be got back.
        c.procent = TextProcent(s.procent);
        f.sectiuni.append(c);
    }
    return f;
}

FisaCitita Citeste(const QByteArray& rtf)
{
    // An empty optional means that the bytes are not RTF. It is turned into the exception that
    // CitesteFisa throws, so callers handle both refusals in one way.
    const std::optional<QStringList> paragrafe = ParagrafeRTF(rtf);
    if (!paragrafe)
        throw EroareFisaCitita(QStringLiteral("nu este RTF"));
    return CitesteFisa(*paragrafe);
}

QString Refuz(const QByteArray& rtf)
{
    // An empty result means that the sheet was read. The refusal test then fails, because no
    // reason can be found in an empty text.
    try {
        Citeste(rtf);
    } catch (const EroareFisaCitita& e) {
        return e.mesaj();
    }
    return {};
}

// tests/data/libreoffice/fa-fisele.sh takes the program's sheets from here to save them again.
void PastreazaPentruRescriere(const QByteArray& rtf)
{
    // Without the variable the function does nothing, so an ordinary run writes no sheets.
    const QString folder = qEnvironmentVariable("VELMORA_SCRIE_FISE");
    if (folder.isEmpty())
        return;
    // The file is named after the running data row, with underscores for blanks: "texte goale"
    // becomes texte_goale.rtf, the form that fiseRescrise_data lists.
    QFile f(folder + QLatin1Char('/') +
            QString::fromUtf8(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')) +
            QStringLiteral(".rtf"));
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(rtf) == rtf.size());
}

QByteArray Date(const QString& nume)
{
    QFile f(CaiTest::Cale("VELMORA_TEST_DATA", "/") + nume);
    // A file that can't be opened gives empty bytes instead of an error, so a test that compares
    // two files must first check that they are not empty.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A sheet of two sections, to be spoiled by the refusal cases.
QByteArray FisaBuna()
{
    // With v = 1 the first section gets variants 1 and 2 and the second gets variant 1. Both
    // marked and unmarked lines are thus there to be spoiled. The model is filled on the way.
    return ScrieFisa(
        Caz({Dreptunghi(QStringLiteral("Autonomie"), 2, 3), Dreptunghi(QStringLiteral("Comunicare"), 1, 2)},
            1, Persoana("Popescu", "Ana")));
}

} // namespace

class TestCitireFisa : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and each data row, so no sheet is compared with the model of
    // an earlier case.
    void cleanup() { ModelTest::StergeModel(); }

    void fisaProgramului_data()
    {
        QTest::addColumn<int>("caz");
        for (int i = 0; i < Cazuri().size(); ++i)
            QTest::newRow(Cazuri()[i].first) << i;
    }
    // Written by the real writer, read back to everything it was written from.
    void fisaProgramului()
    {
        QFETCH(int, caz);
        // Must come before Asteptata, which describes the model that this call fills.
        const QByteArray rtf = ScrieFisa(Cazuri()[caz].second());
        QVERIFY(rtf.size() <= kMarimeMaximaFisa);
        PastreazaPentruRescriere(rtf);
        FisaCitita citita;
        try {
            citita = Citeste(rtf);
        } catch (const EroareFisaCitita& e) {
            QFAIL(qPrintable(e.mesaj()));
        }
        const FisaCitita asteptata = Asteptata();
        QCOMPARE(citita.persoana, asteptata.persoana);
        // The sizes are compared first, since the loop below uses one index for both lists.
        QCOMPARE(citita.sectiuni.size(), asteptata.sectiuni.size());
        for (qsizetype i = 0; i < citita.sectiuni.size(); ++i) {
            // The title and the questions are compared on their own first, so that a failure says
            // which part differs. The whole section then adds the letter and the scores.
            QCOMPARE(citita.sectiuni[i].titlu, asteptata.sectiuni[i].titlu);
            QCOMPARE(citita.sectiuni[i].intrebari, asteptata.sectiuni[i].intrebari);
            QCOMPARE(citita.sectiuni[i], asteptata.sectiuni[i]);
        }
    }

    // The sheet kept as the example of the layout, with the line breaks of a file read by people.
    void fisaMica()
    {
        const FisaCitita f = Citeste(Date(QStringLiteral("fisa_mica.rtf")));
        QCOMPARE(f.persoana[int(CampPersoana::Nume)], QStringLiteral("Popescu"));
        QCOMPARE(f.persoana[int(CampPersoana::Prenume)], QStringLiteral("Ana"));
        QCOMPARE(f.persoana[int(CampPersoana::DataCompletarii)], QStringLiteral("12.05.2005"));
        QCOMPARE(f.sectiuni.size(), 2);
        QCOMPARE(f.sectiuni[0].titlu, QStringLiteral("AUTONOMIE PERSONALA"));
        QCOMPARE(f.sectiuni[0].intrebari[0].variante,
                 QStringList({QStringLiteral("Nu"), QStringLiteral("Cu ajutor"), QStringLiteral("Da")}));
        // Choices count from 0, so 2 is the third variant, "Da".
        QCOMPARE(f.sectiuni[0].intrebari[0].aleasa, 2);
        QCOMPARE(f.sectiuni[0].intrebari[1].aleasa, 0);
        QCOMPARE(f.sectiuni[0].punctajMaxim, 4);
        QCOMPARE(f.sectiuni[0].punctaj, 2);
        QCOMPARE(f.sectiuni[1].procent, QStringLiteral("100%"));
    }

    void fiseRescrise_data()
    {
        QTest::addColumn<QString>("caz");
        // The names are those PastreazaPentruRescriere makes from the row tags of fisaProgramului.
        // Each needs two files, the program's sheet and the one saved again.
        for (const char* caz : {"o_sectiune_o_intrebare", "diacritice", "texte_goale", "randuri_si_tab",
                                "texte_care_seamana_cu_marcaje", "intrebare_fara_variante", "0_la_suta"})
            QTest::newRow(caz) << QString::fromLatin1(caz);
    }
    // Opened and saved again once by LibreOffice Writer (tests/data/libreoffice/fa-fisele.sh):
    // other fonts, styles, runs split, the escapes of its own; the same evaluation.
    void fiseRescrise()
    {
        QFETCH(QString, caz);
        const QByteArray original = Date(QStringLiteral("libreoffice/%1.rtf").arg(caz));
        const QByteArray rescrisa = Date(QStringLiteral("libreoffice/%1.libreoffice.rtf").arg(caz));
        // Date gives empty bytes for a missing file, so this check tells a lost fixture from a
        // reading failure.
        QVERIFY(!original.isEmpty() && !rescrisa.isEmpty());
        // If the two files were the same, the comparison below would prove nothing.
        QVERIFY(original != rescrisa);
        try {
            QCOMPARE(Citeste(rescrisa), Citeste(original));
        } catch (const EroareFisaCitita& e) {
            QFAIL(qPrintable(e.mesaj()));
        }
    }

    void schimbariDeProcesor_data()
    {
        QTest::addColumn<QByteArray>("din");
        QTest::addColumn<QByteArray>("in");
        // A line break inside a text becomes a new paragraph, so the reader must join the pieces
        // again instead of taking the second one for a new line of the sheet.
        QTest::newRow("randuri facute paragrafe") << QByteArray("\\line ") << QByteArray("\\par\\pard ");
        // Line ends in the source of an RTF file are not part of its text, so they must not add
        // blanks or paragraphs.
        QTest::newRow("CR LF dupa paragrafe") << QByteArray("\\pard") << QByteArray("\\pard\r\n");
        // Empty groups put around a control word change nothing in the text and must leave no
        // trace.
        QTest::newRow("grupuri") << QByteArray("\\b0 ") << QByteArray("{}\\b0 {}");
    }
    // What a word processor may do to a sheet beyond what LibreOffice did to the fixtures.
    void schimbariDeProcesor()
    {
        QFETCH(QByteArray, din);
        QFETCH(QByteArray, in);
        const QByteArray original = Date(QStringLiteral("libreoffice/randuri_si_tab.rtf"));
        QByteArray schimbata = original;
        schimbata.replace(din, in);
        // Fails if the fixture no longer contains the searched bytes, in which case the row would
        // compare a sheet with itself.
        QVERIFY(schimbata != original);
        try {
            QCOMPARE(Citeste(schimbata), Citeste(original));
        } catch (const EroareFisaCitita& e) {
            QFAIL(qPrintable(e.mesaj()));
        }
    }

    // The surname and first name are told apart at the first space.
    void numeCuSpatiu()
    {
        // Both names stand on one line of the sheet, so "Pop Ilie" and "Ana" become "Pop Ilie Ana"
        // and the first space ends the surname. A surname of two words therefore doesn't come back
        // as it was entered.
        const FisaCitita f =
            Citeste(ScrieFisa(Caz({Dreptunghi(QStringLiteral("A"), 1, 2)}, 0, Persoana("Pop Ilie", "Ana"))));
        QCOMPARE(f.persoana[int(CampPersoana::Nume)], QStringLiteral("Pop"));
        QCOMPARE(f.persoana[int(CampPersoana::Prenume)], QStringLiteral("Ilie Ana"));
    }

    void refuzuri_data()
    {
        QTest::addColumn<QByteArray>("octeti");
        QTest::addColumn<QString>("motiv");
        // One whole sheet is the base for most rows. Each of them spoils its own copy in one
        // place, so the refusal can be tied to that change.
        const QByteArray buna = FisaBuna();
        const qsizetype situatia = buna.indexOf("Situatia Centralizata:");
        // The cut falls at the first "Punctaj maxim", after the questions of the first section.
        QTest::newRow("taiata in sectiune")
            << buna.left(buna.indexOf("Punctaj maxim")) << QStringLiteral("nu este intreaga");
        QTest::newRow("taiata in situatie")
            << buna.left(situatia + 200) << QStringLiteral("nu este intreaga");
        QTest::newRow("fara situatie") << buna.left(situatia) << QStringLiteral("nu este intreaga");
        QByteArray doua = buna;
        // The pattern is eleven bytes long: nine blanks, the mark and a blank. The first question
        // has its second variant chosen, so marking the first unmarked line gives it two.
        doua.replace(doua.indexOf("         . "), 11, "         x ");
        QTest::newRow("doua marcaje") << doua << QStringLiteral("mai multe variante marcate");
        QByteArray niciuna = buna;
        niciuna.replace(niciuna.indexOf("         x "), 11, "         . ");
        QTest::newRow("niciun marcaj") << niciuna << QStringLiteral("nicio varianta marcata");
        QByteArray situatieSchimbata = buna;
        const qsizetype integrare = situatieSchimbata.indexOf("INTEGRARE");
        // Changes the digit just before the first percent sign after "INTEGRARE". The sheet stays
        // well formed, but the summary no longer agrees with its section.
        situatieSchimbata.replace(situatieSchimbata.indexOf('%', integrare) - 1, 1, "9");
        QTest::newRow("situatia nu se potriveste")
            << situatieSchimbata << QStringLiteral("situatia centralizata");
        QByteArray punctaj = buna;
        // Puts a word before the number, so the label is still found and the value after it is not
        // a number.
        punctaj.replace("Punctaj realizat: \\b0 ", "Punctaj realizat: \\b0 multe ");
        QTest::newRow("punctaj necitet") << punctaj << QStringLiteral("nu se poate citi");
        // Valid RTF, so it gets past ParagrafeRTF and must be refused by CitesteFisa for its
        // content.
        QTest::newRow("RTF strain")
            << QByteArray(
                   "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}\\f0 Scrisoare catre parinti\\par Buna ziua.\\par}")
            << QStringLiteral("nu este o fisa de evaluare");
        // The heading before the personal data is kept, so the bytes are still recognised as a
        // sheet, but as one cut short.
        QTest::newRow("fara date") << buna.left(buna.indexOf("Nume si prenume"))
                                   << QStringLiteral("nu este intreaga");
        // The reason in this row and the next comes from Citeste, when ParagrafeRTF gives no
        // paragraphs.
        QTest::newRow("PDF") << QByteArray("%PDF-1.4\n1 0 obj\n<<>>\nendobj\n")
                             << QStringLiteral("nu este RTF");
        QTest::newRow("gol") << QByteArray() << QStringLiteral("nu este RTF");
        QByteArray varsta = buna;
        varsta.replace(" ani\\par", " luni\\par");
        QTest::newRow("varsta") << varsta << QStringLiteral("Varsta");
    }
    void refuzuri()
    {
        QFETCH(QByteArray, octeti);
        QFETCH(QString, motiv);
        const QString refuz = Refuz(octeti);
        QVERIFY2(refuz.contains(motiv, Qt::CaseInsensitive), qPrintable(refuz));
    }

    void procente_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("valoare");
        QTest::addColumn<bool>("valid");
        // Both the comma and the point are accepted as the decimal sign.
        QTest::newRow("virgula") << QStringLiteral("33,33%") << 33.33f << true;
        QTest::newRow("punct") << QStringLiteral("66.67%") << 66.67f << true;
        QTest::newRow("intreg") << QStringLiteral("100%") << 100.0f << true;
        // The percent sign is required, and at least one digit must stand before it. The 0.0f in
        // the rows that are not valid is not compared.
        QTest::newRow("fara procent") << QStringLiteral("50") << 0.0f << false;
        QTest::newRow("litere") << QStringLiteral("cinci%") << 0.0f << false;
        QTest::newRow("gol") << QStringLiteral("%") << 0.0f << false;
    }
    void procente()
    {
        QFETCH(QString, text);
        QFETCH(float, valoare);
        QFETCH(bool, valid);
        const std::optional<float> citit = ValoareProcent(text);
        QCOMPARE(citit.has_value(), valid);
        // The value is read after has_value was compared, so an empty result is never
        // dereferenced. QCOMPARE allows a tiny relative difference between floats.
        if (valid)
            QCOMPARE(*citit, valoare);
    }
};

QTEST_MAIN(TestCitireFisa)
#include "test_citire_fisa.moc"
