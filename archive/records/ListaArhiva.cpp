/*
 * Turns evaluations into list rows, either from a whole record already in memory or from the
 * database. Where the archive's version is 3 or later, one statement over fise gives a row with
 * its status and results, and the rows are streamed to a callback that stops the walk by returning
 * false. Below version 3, listaVeche reads three tables in one read transaction and joins them in
 * memory by evaluation id. Both paths must give the same rows in the same order, so a change to
 * the status rule or to the sorting has to be made in SQL and in C++ alike.
 */
#include "archive/records/ListaArhiva.h"

#include "archive/records/CautareArhiva.h"
#include "archive/records/RezumatLista.h"
#include "archive/records/ValoriArhiva.h"
#include "questionnaire/TipulSectiune.h"

#include <QHash>
#include <algorithm>

// The status comes from the newest save and the newest print among the record's events, so the
// order in which f.evenimente holds them does not matter.
RandArhiva RandDinFisa(const FisaArhivata& f)
{
    RandArhiva r;
    r.idLocal = f.id;
    r.uid = f.uid;
    r.anterioara = f.anterioara;
    r.nume = f.nume;
    r.prenume = f.prenume;
    r.varsta = f.varsta;
    r.dataCompletarii = f.dataCompletarii;
    r.numeCompletator = f.numeCompletator;
    r.functiaLocMunca = f.functiaLocMunca;
    r.tipHandicap = f.tipHandicap;
    r.adresa = f.adresa;
    QDateTime salvare, tiparire;
    for (const EvenimentFisa& e : f.evenimente) {
        // An event that is not a print counts as a save.
        QDateTime& ultima = e.tip == TipEveniment::Tiparire ? tiparire : salvare;
        // The first event of its kind is taken whatever its moment, since there is nothing valid
        // yet to compare it with.
        if (!ultima.isValid() || e.moment > ultima)
            ultima = e.moment;
    }
    r.stare = StareRandului(f.stare, f.schimbata, f.modificata, salvare, tiparire);
    r.creata = f.creata;
    r.modificata = f.modificata;
    for (const SectiuneArhivata& s : f.sectiuni)
        r.sectiuni.append({s.titlu, s.punctata, s.punctaj, s.punctajMaxim, s.procent});
    r.chestionar = f.sha256Chestionar;
    // Built the same way as in randDin and citesteFiseLista, surname first, so that a search
    // matches a row wherever it came from.
    r.cheieCautare = CheieCautare(r.nume + QLatin1Char(' ') + r.prenume);
    return r;
}

// Reads the words VELMORA_STARE_RAND_CU gives. A text it does not know becomes Neterminata,
// without an error.
StareRand StareDinUtf8(QByteArrayView text)
{
    if (text == "tiparita")
        return StareRand::Tiparita;
    if (text == "din fisa veche")
        return StareRand::DinFisaVeche;
    return text == "salvata" ? StareRand::Salvata : StareRand::Neterminata;
}

namespace
{

// The columns of a row, in the order of VELMORA_COLOANE_RAND_CU. The status is told here from the
// moments, which sort as they read, as StareRandului tells it.
enum Coloana {
    Id,
    Uid,
    Anterioara,
    // From here to Adresa the eight texts must stay consecutive: randDin reads them as Nume + i.
    Nume,
    Prenume,
    Varsta,
    Data,
    Completator,
    Functia,
    Handicap,
    Adresa,
    Stare,
    Creata,
    Modificata,
    Rezultate,
    Chestionar
};
// With no print the comparison is null and the first branch is passed over. Say schimbata is null,
// the evaluation is saved and its last save is at 10:00: a print at 10:05 gives 'tiparita', and a
// new save at 10:10 gives 'salvata' again. A print at the very moment of the change counts as
// printed. VECHE stands after that test, so a printed evaluation shows as printed even when it
// came from an old sheet.
#define VELMORA_STARE_RAND_CU(VECHE)                                                                         \
    "CASE WHEN ultima_tiparire >= coalesce(schimbata, CASE WHEN stare = 'salvata' AND ultima_salvare IS "    \
    "NOT NULL THEN ultima_salvare ELSE modificata END) THEN 'tiparita' " VECHE "ELSE stare END"
// A sheet's evaluation keeps the file's time as its last change until it is changed.
#define VELMORA_DIN_FISA_VECHE                                                                               \
    "WHEN stare = 'salvata' AND EXISTS (SELECT 1 FROM fise_vechi v WHERE v.fisa_id = fise.id AND "           \
    "v.modificat = fise.schimbata) THEN 'din fisa veche' "
// A statement that names a table the database lacks fails as a whole, so the clause on fise_vechi
// is a parameter, left empty when areFiseVechi() is false. The text ends in a space because
// callers join their ORDER BY straight to it.
#define VELMORA_COLOANE_RAND_CU(VECHE)                                                                       \
    "SELECT id, uid, anterioara, nume, prenume, varsta, data_completarii, nume_completator, "                \
    "functia_loc_munca, tip_handicap, adresa, " VELMORA_STARE_RAND_CU(                                       \
        VECHE) ", creata, modificata, rezultate, chestionar_sha256 FROM fise "

// The status comes second here and the results seventh, so the positions of Coloana do not apply
// to these rows. Whoever reads them counts on this order.
#define VELMORA_COLOANE_TEXT(VECHE)                                                                          \
    "SELECT id, " VELMORA_STARE_RAND_CU(VECHE) ", nume, prenume, data_completarii, modificata, rezultate "   \
                                               "FROM fise ORDER BY id"

// Newest change first, and the larger id first when two moments are equal, which is the order
// primele asks of the database. Both rows must have idLocal set, as it is read unchecked.
bool MaiNou(const RandArhiva& a, const RandArhiva& b)
{
    return a.modificata != b.modificata ? a.modificata > b.modificata : *a.idLocal > *b.idLocal;
}

// Empty text gives the null uid, as does text that is not a uid.
QUuid UidDinUtf8(QByteArrayView text)
{
    return text.isEmpty() ? QUuid() : QUuid::fromString(QLatin1StringView(text));
}

// The row as read; the search key only when asked for, it is the costliest part.
RandArhiva randDin(const RandCitit& c, TitluriComune& titluri, bool cuCheie)
{
    // The caller keeps one titluri for the whole walk and passes it to every row.
    RandArhiva r;
    r.idLocal = c.intreg(Id);
    r.uid = UidDinUtf8(c.utf8(Uid));
    r.anterioara = c.nul(Anterioara) ? QUuid() : UidDinUtf8(c.utf8(Anterioara));
    // In the order of the columns from Nume on. All are strings, so a swapped pair would compile
    // and put the texts in the wrong fields.
    QString RandArhiva::*texte[] = {&RandArhiva::nume,
                                    &RandArhiva::prenume,
                                    &RandArhiva::varsta,
                                    &RandArhiva::dataCompletarii,
                                    &RandArhiva::numeCompletator,
                                    &RandArhiva::functiaLocMunca,
                                    &RandArhiva::tipHandicap,
                                    &RandArhiva::adresa};
    for (int i = 0; i < 8; ++i)
        r.*texte[i] = QString::fromUtf8(c.utf8(Nume + i));
    r.stare = StareDinUtf8(c.utf8(Stare));
    r.creata = MomentDinUtf8(c.utf8(Creata));
    r.modificata = MomentDinUtf8(c.utf8(Modificata));
    RezultateDinText(c.utf8(Rezultate), r.sectiuni, titluri);
    r.chestionar = titluri.titlu(c.utf8(Chestionar));
    if (cuCheie)
        r.cheieCautare = CheieCautare(r.nume + QLatin1Char(' ') + r.prenume);
    return r;
}

} // namespace

// Gives the rows by ascending id until rand returns false. Without cuCheie the rows come with an
// empty search key on both paths.
void ListaArhiva::parcurge(const std::function<bool(RandArhiva&&)>& rand, bool cuCheie)
{
    if (m_c.goala())
        return;
    if (m_c.versiune() < 3) {
        QList<RandArhiva> randuri = listaVeche();
        // listaVeche gives the newest first, while the statement further down orders by id;
        // sorting again keeps the order the same for archives of any version.
        std::sort(randuri.begin(), randuri.end(),
                  [](const RandArhiva& a, const RandArhiva& b) { return *a.idLocal < *b.idLocal; });
        for (RandArhiva& r : randuri) {
            // listaVeche has made the key already, so it is emptied here to match what randDin
            // leaves.
            if (!cuCheie)
                r.cheieCautare.clear();
            if (!rand(std::move(r)))
                return;
        }
        return;
    }
    TitluriComune titluri;
    m_c.parcurge(
        m_c.areFiseVechi() ? VELMORA_COLOANE_RAND_CU(VELMORA_DIN_FISA_VECHE) "ORDER BY id"
                           : VELMORA_COLOANE_RAND_CU("") "ORDER BY id",
        {}, [&](const RandCitit& c) { return rand(randDin(c, titluri, cuCheie)); }, "citirea listei de fise");
}

// True means the archive could be read this way, even if it is empty or rand stopped the walk
// early; false sends the caller to parcurge.
bool ListaArhiva::parcurgeColoaneText(const std::function<bool(const RandCitit&)>& rand)
{
    if (m_c.goala())
        return true;
    if (m_c.versiune() < 3)
        return false;
    m_c.parcurge(m_c.areFiseVechi() ? VELMORA_COLOANE_TEXT(VELMORA_DIN_FISA_VECHE) : VELMORA_COLOANE_TEXT(""),
                 {}, rand, "citirea listei de fise");
    return true;
}

QList<RandArhiva> ListaArhiva::primele(int cate)
{
    QList<RandArhiva> randuri;
    // Zero or less is answered here: SQLite takes a negative LIMIT as no limit and would return
    // the whole archive.
    if (m_c.goala() || cate <= 0)
        return randuri;
    if (m_c.versiune() < 3) {
        randuri = listaVeche();
        // Already sorted newest first. first() must not be asked for more than the list holds,
        // hence the smaller of the two: 50 asked of 12 rows gives 12.
        return randuri.first(qMin(qsizetype(cate), randuri.size()));
    }
    TitluriComune titluri;
    // The index on the moment gives them in this order without reading the others.
    m_c.parcurge(
        m_c.areFiseVechi()
            ? VELMORA_COLOANE_RAND_CU(VELMORA_DIN_FISA_VECHE) "ORDER BY modificata DESC, id DESC LIMIT ?"
            : VELMORA_COLOANE_RAND_CU("") "ORDER BY modificata DESC, id DESC LIMIT ?",
        {cate},
        [&](const RandCitit& c) {
            randuri.append(randDin(c, titluri, true));
            return true;
        },
        "citirea listei de fise");
    return randuri;
}

// Needs no check of the version, since it reads no column that older archives lack.
qint64 ListaArhiva::numar()
{
    if (m_c.goala())
        return 0;
    qint64 n = 0;
    m_c.parcurge(
        "SELECT count(*) FROM fise", {},
        [&](const RandCitit& c) {
            n = c.intreg(0);
            // The count is a single row, so the walk ends with it.
            return false;
        },
        "citirea listei de fise");
    return n;
}

QList<RandArhiva> ListaArhiva::lista()
{
    // Asked for directly because it is already in this order; through parcurge the rows would be
    // sorted by id and then back again.
    if (m_c.versiune() < 3)
        return listaVeche();
    QList<RandArhiva> randuri;
    parcurge(
        [&](RandArhiva&& r) {
            randuri.append(std::move(r));
            return true;
        },
        true);
    std::sort(randuri.begin(), randuri.end(), MaiNou);
    return randuri;
}

QList<RandArhiva> ListaArhiva::listaVeche()
{
    QList<RandArhiva> randuri;
    if (m_c.goala())
        return randuri;
    // One read transaction: a write of another program between the statements is seen
    // by all or by none. Each table is read once in its own order and the rows put
    // together here, which spares the engine a lookup per row.
    m_c.inCitire([&] {
        QHash<qint64, qsizetype> unde;
        QList<QDateTime> schimbari;
        // Must run first: it fills unde and schimbari, which the next two steps use to find a row
        // by its id and its last change by its place.
        citesteFiseLista(randuri, unde, schimbari);
        citesteStariLista(randuri, unde, schimbari);
        citesteSectiuniLista(randuri, unde);
    });
    // Sorted only now, because unde holds places in the list and moving the rows earlier would
    // make them point at other evaluations.
    std::sort(randuri.begin(), randuri.end(), MaiNou);
    return randuri;
}

// The rows with the status the record gives (saved or not), their places by id and
// the moments of their last changes, for the status the events then give.
void ListaArhiva::citesteFiseLista(QList<RandArhiva>& randuri, QHash<qint64, qsizetype>& unde,
                                   QList<QDateTime>& schimbari)
{
    Interogare& q =
        m_c.interogare("SELECT id, uid, anterioara, nume, prenume, varsta, data_completarii, "
                       "nume_completator, functia_loc_munca, tip_handicap, adresa, stare, creata, "
                       "modificata, schimbata, chestionar_sha256 FROM fise");
    m_c.executa(q, {}, "citirea listei de fise");
    while (q.next()) {
        RandArhiva r;
        r.idLocal = q.value(0).toLongLong();
        r.uid = QUuid::fromString(q.value(1).toString());
        r.anterioara = UidDinValoare(q.value(2));
        r.nume = q.value(3).toString();
        r.prenume = q.value(4).toString();
        r.varsta = q.value(5).toString();
        r.dataCompletarii = q.value(6).toString();
        r.numeCompletator = q.value(7).toString();
        r.functiaLocMunca = q.value(8).toString();
        r.tipHandicap = q.value(9).toString();
        r.adresa = q.value(10).toString();
        // Provisional: only saved or unfinished, until citesteStariLista has seen the events.
        r.stare = StareDinText(q.value(11).toString()) == StareFisa::Salvata ? StareRand::Salvata
                                                                             : StareRand::Neterminata;
        r.creata = MomentDinText(q.value(12).toString());
        r.modificata = MomentDinText(q.value(13).toString());
        r.chestionar = q.value(15).toString();
        r.cheieCautare = CheieCautare(r.nume + QLatin1Char(' ') + r.prenume);
        // Taken before the append, so the size is the place the row is about to get. schimbari
        // grows by one in the same pass and keeps the same places.
        unde.insert(*r.idLocal, randuri.size());
        randuri.append(std::move(r));
        schimbari.append(MomentDinText(q.value(14).toString()));
    }
    q.finish();
}

// The status each row shows, from its last save and its last print.
void ListaArhiva::citesteStariLista(QList<RandArhiva>& randuri, const QHash<qint64, qsizetype>& unde,
                                    const QList<QDateTime>& schimbari)
{
    // Empty strings sort before any moment, so the first event found for a row replaces them.
    QList<QString> salvari(randuri.size()), tiparari(randuri.size());
    Interogare& q = m_c.interogare("SELECT fisa_id, tip, moment FROM evenimente");
    m_c.executa(q, {}, "citirea istoricului");
    while (q.next()) {
        const auto it = unde.constFind(q.value(0).toLongLong());
        // An event whose evaluation is not among the rows is left out.
        if (it == unde.constEnd())
            continue;
        // The columns' form sorts as it reads.
        QString& ultima =
            TipDinText(q.value(1).toString()) == TipEveniment::Tiparire ? tiparari[*it] : salvari[*it];
        const QString moment = q.value(2).toString();
        if (moment > ultima)
            ultima = moment;
    }
    q.finish();
    for (qsizetype i = 0; i < randuri.size(); ++i) {
        RandArhiva& r = randuri[i];
        // Turns the provisional status back into the record's own; this works because
        // citesteFiseLista sets just these two values.
        const StareFisa stare = r.stare == StareRand::Salvata ? StareFisa::Salvata : StareFisa::Neterminata;
        r.stare = StareRandului(stare, schimbari.value(i), r.modificata, MomentDinText(salvari[i]),
                                MomentDinText(tiparari[i]));
    }
}

void ListaArhiva::citesteSectiuniLista(QList<RandArhiva>& randuri, const QHash<qint64, qsizetype>& unde)
{
    Interogare& q =
        m_c.interogare("SELECT fisa_id, nr, titlu, punctata, punctaj, punctaj_maxim, procent FROM sectiuni");
    m_c.executa(q, {}, "citirea rezultatelor");
    while (q.next()) {
        const auto it = unde.constFind(q.value(0).toLongLong());
        const int nr = q.value(1).toInt();
        // The upper bound also keeps a stray nr from growing the list below without limit.
        if (it == unde.constEnd() || nr < 0 || nr >= kMaxSectiuni)
            continue;
        QList<RezultatRand>& sectiuni = randuri[*it].sectiuni;
        // The statement sets no order, so sections are placed by nr. If nr 2 comes first the list
        // grows to three, and places 0 and 1 hold empty results until their own rows arrive.
        if (sectiuni.size() <= nr)
            sectiuni.resize(nr + 1);
        sectiuni[nr] = {q.value(2).toString(), q.value(3).toInt() != 0, qint16(q.value(4).toInt()),
                        qint16(q.value(5).toInt()), float(q.value(6).toDouble())};
    }
    q.finish();
}
