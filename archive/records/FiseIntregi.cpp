/*
 * Writes, reads, imports and deletes whole evaluations, each spread over a row in fise, its
 * sections, answers and events, and the versions kept at its saves. Where the archive has sums,
 * every write ends with scrieSuma, which reads the record back and stores its sum, and citeste
 * compares that sum at each later reading. Imports go through importaUna for each record and check
 * the links between evaluations only once all are in. Damage found in one record is thrown as
 * EroareFisaDeteriorata, which the walks over the archive can collect instead of stopping.
 */
#include "archive/records/FiseIntregi.h"

#include "archive/records/EroareArhiva.h"
#include "archive/records/JsonArhiva.h"
#include "archive/records/LegaturiArhiva.h"
#include "archive/records/LocatieArhiva.h"
#include "archive/records/RezumatLista.h"
#include "archive/records/SumeArhiva.h"
#include "archive/records/ValoriArhiva.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QLockFile>
#include <QSet>
#include <vector>

// Writes the record with its versions in one transaction. The order sets the version numbers:
// pastrate come in under their own numbers, then amanate and last the record itself take the next
// free ones. With 1 and 2 in pastrate and one record in amanate, that one becomes 3 and the
// current one 4.
void FiseIntregi::scrie(FisaArhivata& fisa, bool cuVersiune, const QList<VersiuneFisa>& pastrate,
                        const QList<FisaArhivata>& amanate, const std::function<void()>& inceput,
                        const std::function<void(qint64 id)>& laSfarsit)
{
    m_c.verificaScriere();
    qint64 id = 0;
    m_c.inTranzactie([&] {
        if (inceput)
            inceput();
        id = scrieFisa(fisa, fisa.id);
        m_c.inSerie([&] {
            for (const VersiuneFisa& v : pastrate)
                scrieVersiunePastrata(v, id);
            for (const FisaArhivata& f : amanate)
                scrieVersiune(f, id);
            if (cuVersiune)
                scrieVersiune(fisa, id);
        });
        if (laSfarsit)
            laSfarsit(id);
        // Last, over all the transaction changed of it (laSfarsit may change its link).
        scrieSuma(id);
    });
    // Set only once the transaction has succeeded; after a failure the caller's record still has
    // its old id, so it does not point at a row that was never kept.
    fisa.id = id;
}

// Keeps a whole copy of the record as JSON under the next version number.
void FiseIntregi::scrieVersiune(const FisaArhivata& fisa, qint64 id)
{
    // The copy carries the id of this archive's row, since a new record still has id 0 here.
    FisaArhivata continut = fisa;
    continut.id = id;
    // Dated and named by the save it keeps; a write without one keeps the last change.
    QDateTime moment = fisa.modificata;
    QString cale;
    // Runs to the end, so the last save in the list gives the moment and path.
    for (const EvenimentFisa& e : fisa.evenimente) {
        if (e.tip == TipEveniment::Salvare) {
            moment = e.moment;
            cale = e.cale;
        }
    }
    const QString text =
        QString::fromUtf8(QJsonDocument(FisaInJson(continut)).toJson(QJsonDocument::Compact));
    // The first version gets 1, as max over no rows is NULL and coalesce makes it 0.
    Interogare& q =
        m_c.interogare("INSERT INTO versiuni (fisa_id, nr, moment, cale, continut) VALUES (?, (SELECT "
                       "coalesce(max(nr), 0) + 1 FROM versiuni WHERE fisa_id = ?), ?, ?, ?)");
    m_c.executa(q, {id, id, TextMoment(moment), ValoareText(cale), text}, "pastrarea versiunii");
    // The highest number is the row inserted just above, within the same transaction. The sum is
    // made from the moment and path as the columns hold them, because versiuni computes it again
    // from the column texts.
    if (m_c.areSume())
        m_c.executa(m_c.interogare("UPDATE versiuni SET suma = ? WHERE fisa_id = ? AND nr = "
                                   "(SELECT max(nr) FROM versiuni WHERE fisa_id = ?)"),
                    {SumaVersiunii(TextMoment(moment), ValoareText(cale).toString(), text), id, id},
                    "pastrarea versiunii");
}

// Inserts the row, or updates it when the id is already there, then writes its parts. An id of 0
// is bound as NULL and the new id is returned. noua tells that the row is new even though it comes
// with an id, as in an import that keeps ids. The sum is left to the caller, who must call
// scrieSuma after the last change.
qint64 FiseIntregi::scrieFisa(const FisaArhivata& fisa, qint64 id, bool noua)
{
    // anterioara is missing from the update list: a new row takes the link from fisa, but an
    // existing one keeps the link it has, whatever fisa holds. A new column must be added to the
    // column list, the placeholders, the values and, if it may change, the update list.
    Interogare& q = m_c.interogare(
        "INSERT INTO fise (id, uid, creata, modificata, stare, inchisa, nume, prenume, varsta, adresa, "
        "tip_handicap, data_completarii, nume_completator, functia_loc_munca, chestionar_sha256, "
        "sectiune_curenta, intrebare_curenta, anterioara, schimbata, ultima_salvare, ultima_tiparire, "
        "rezultate) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (id) DO UPDATE SET uid = excluded.uid, creata = excluded.creata, "
        "modificata = excluded.modificata, schimbata = excluded.schimbata, stare = excluded.stare, "
        "inchisa = excluded.inchisa, "
        "nume = excluded.nume, prenume = excluded.prenume, varsta = excluded.varsta, "
        "adresa = excluded.adresa, tip_handicap = excluded.tip_handicap, "
        "data_completarii = excluded.data_completarii, nume_completator = excluded.nume_completator, "
        "functia_loc_munca = excluded.functia_loc_munca, chestionar_sha256 = excluded.chestionar_sha256, "
        "sectiune_curenta = excluded.sectiune_curenta, intrebare_curenta = excluded.intrebare_curenta, "
        "ultima_salvare = excluded.ultima_salvare, ultima_tiparire = excluded.ultima_tiparire, "
        "rezultate = excluded.rezultate");
    m_c.executa(q,
                {id == 0 ? QVariant(QMetaType::fromType<qint64>()) : QVariant(id), TextUid(fisa.uid),
                 TextMoment(fisa.creata), TextMoment(fisa.modificata), TextStare(fisa.stare),
                 int(fisa.inchisa), ValoareText(fisa.nume), ValoareText(fisa.prenume),
                 ValoareText(fisa.varsta), ValoareText(fisa.adresa), ValoareText(fisa.tipHandicap),
                 ValoareText(fisa.dataCompletarii), ValoareText(fisa.numeCompletator),
                 ValoareText(fisa.functiaLocMunca), ValoareText(fisa.sha256Chestionar),
                 int(fisa.sectiuneCurenta), int(fisa.intrebareCurenta), ValoareUid(fisa.anterioara),
                 ValoareMoment(fisa.schimbata),
                 // What the evaluation's row of the list shows, from its sections and events,
                 // in the same statement: a server's new row then takes no update of its own.
                 ValoareMoment(UltimulEveniment(fisa, TipEveniment::Salvare)),
                 ValoareMoment(UltimulEveniment(fisa, TipEveniment::Tiparire)),
                 ValoareText(TextRezultate(fisa.sectiuni))},
                "scrierea fisei");
    // A row just added has nothing of an older write to remove.
    const bool faraSurplus = noua || id == 0;
    // The id is needed before the parts, whose rows refer to it.
    if (id == 0)
        id = m_c.idNou(q);
    m_c.inSerie([&] {
        if (!faraSurplus)
            stergeSurplusul(fisa, id);
        scrieSectiuni(fisa, id);
        scrieEvenimente(fisa, id);
    });
    return id;
}

// Rows of sections, questions and events that the evaluation no longer has.
void FiseIntregi::stergeSurplusul(const FisaArhivata& fisa, qint64 id)
{
    // Numbers start at 0, so a record with 3 sections loses the rows from nr 3 up.
    m_c.executa(m_c.interogare("DELETE FROM sectiuni WHERE fisa_id = ? AND nr >= ?"),
                {id, int(fisa.sectiuni.size())}, "stergerea sectiunilor in plus");
    // The same within each remaining section: 12 questions keep the answers 0 to 11. A leftover
    // answer would make citesteSectiuni refuse the record.
    for (int s = 0; s < fisa.sectiuni.size(); ++s)
        m_c.executa(
            m_c.interogare("DELETE FROM raspunsuri WHERE fisa_id = ? AND sectiune = ? AND intrebare >= ?"),
            {id, s, int(fisa.sectiuni[s].variante.size())}, "stergerea raspunsurilor in plus");
    m_c.executa(m_c.interogare("DELETE FROM evenimente WHERE fisa_id = ? AND nr >= ?"),
                {id, int(fisa.evenimente.size())}, "stergerea evenimentelor in plus");
}

void FiseIntregi::scrieSectiuni(const FisaArhivata& fisa, qint64 id)
{
    m_c.scriereParti().scrieSectiunile(id, fisa.sectiuni);
    scrieRaspunsurile(fisa, id);
}

void FiseIntregi::scrieRaspunsurile(const FisaArhivata& fisa, qint64 id)
{
    // The position in the outer list is the section's number, so a section without questions still
    // adds its empty list.
    QList<QList<qint16>> variante;
    for (const SectiuneArhivata& sec : fisa.sectiuni)
        variante.append(sec.variante);
    m_c.scriereParti().scrieRaspunsurile(id, variante);
}

void FiseIntregi::scrieEvenimente(const FisaArhivata& fisa, qint64 id)
{
    m_c.scriereParti().scrieEvenimentele(id, fisa.evenimente);
}

// Reads a record and checks it against its sum; nullopt when there is no such id. Use this for
// reading, and citesteFisa only where the stored sum may be out of date.
std::optional<FisaArhivata> FiseIntregi::citeste(qint64 id)
{
    std::optional<FisaArhivata> f = citesteFisa(id);
    if (!f || !m_c.areSume())
        return f;
    Interogare& q = m_c.interogare("SELECT suma FROM fise WHERE id = ?");
    m_c.executa(q, {id}, "citirea fisei");
    const QVariant suma = q.next() ? q.value(0) : QVariant();
    q.finish();
    // No sum: a record of an older archive that was already damaged when the sums were made.
    if (!suma.isNull() && suma.toString() != SumaFisei(*f))
        throw EroareFisaDeteriorata(
            QStringLiteral("Arhiva '%1': fisa %2 este deteriorata: continutul ei din fisier nu mai este cel "
                           "scris.")
                .arg(m_c.cale())
                .arg(id));
    return f;
}

// Puts the record together from its tables without looking at the sum. It still throws when the
// parts do not fit each other, such as a missing section or answer.
std::optional<FisaArhivata> FiseIntregi::citesteFisa(qint64 id)
{
    if (m_c.goala())
        return std::nullopt;
    Interogare& q = m_c.interogare(
        "SELECT uid, creata, modificata, stare, inchisa, nume, prenume, varsta, adresa, tip_handicap, "
        "data_completarii, nume_completator, functia_loc_munca, chestionar_sha256, sectiune_curenta, "
        "intrebare_curenta, anterioara, schimbata FROM fise WHERE id = ?");
    m_c.executa(q, {id}, "citirea fisei");
    if (!q.next()) {
        q.finish();
        return std::nullopt;
    }
    FisaArhivata f;
    f.id = id;
    f.uid = QUuid::fromString(q.value(0).toString());
    f.creata = MomentDinText(q.value(1).toString());
    f.modificata = MomentDinText(q.value(2).toString());
    f.stare = StareDinText(q.value(3).toString());
    f.inchisa = q.value(4).toInt() != 0;
    // The order here must follow columns 5 to 12 of the SELECT; two swapped entries would compile
    // and exchange the texts silently.
    QString* persoana[] = {&f.nume,        &f.prenume,         &f.varsta,          &f.adresa,
                           &f.tipHandicap, &f.dataCompletarii, &f.numeCompletator, &f.functiaLocMunca};
    for (int i = 0; i < 8; ++i)
        *persoana[i] = q.value(5 + i).toString();
    f.sha256Chestionar = q.value(13).toString();
    f.sectiuneCurenta = qint16(q.value(14).toInt());
    f.intrebareCurenta = qint16(q.value(15).toInt());
    f.anterioara = UidDinValoare(q.value(16));
    f.schimbata = MomentDinText(q.value(17).toString());
    q.finish();
    citesteSectiuni(f);
    citesteEvenimente(f);
    return f;
}

// Rebuilds the sections and their answers, and refuses a record with gaps, since answers are found
// by position and a gap would shift or blank them.
void FiseIntregi::citesteSectiuni(FisaArhivata& f)
{
    Interogare& s =
        m_c.interogare("SELECT nr, titlu, nr_intrebari, punctata, punctaj, punctaj_maxim, procent, "
                       "intrebare_curenta FROM sectiuni WHERE fisa_id = ? ORDER BY nr");
    m_c.executa(s, {f.id}, "citirea sectiunilor");
    while (s.next()) {
        SectiuneArhivata sec;
        sec.titlu = s.value(1).toString();
        // Makes room for every question the section says it has; the answers fill these places
        // below, and the total is compared with them at the end.
        sec.variante.resize(s.value(2).toInt());
        sec.punctata = s.value(3).toInt() != 0;
        sec.punctaj = qint16(s.value(4).toInt());
        sec.punctajMaxim = qint16(s.value(5).toInt());
        sec.procent = float(s.value(6).toDouble());
        sec.intrebareCurenta = qint16(s.value(7).toInt());
        // Each nr must equal the count read so far: with rows 0, 1 and 3, the third arrives when
        // the size is 2 and is refused.
        if (s.value(0).toInt() != f.sectiuni.size())
            throw EroareFisaDeteriorata(
                QStringLiteral("Arhiva '%1': fisa %2 are sectiuni lipsa.").arg(m_c.cale()).arg(f.id));
        f.sectiuni.append(sec);
    }
    s.finish();
    Interogare& r =
        m_c.interogare("SELECT sectiune, intrebare, varianta FROM raspunsuri WHERE fisa_id = ? ORDER "
                       "BY sectiune, intrebare");
    m_c.executa(r, {f.id}, "citirea raspunsurilor");
    int gasite = 0;
    while (r.next()) {
        const int sec = r.value(0).toInt();
        const int intrebare = r.value(1).toInt();
        // Checked before indexing, as the numbers come from the file and may point outside the
        // lists.
        if (sec < 0 || sec >= f.sectiuni.size() || intrebare < 0 ||
            intrebare >= f.sectiuni[sec].variante.size())
            throw EroareFisaDeteriorata(QStringLiteral("Arhiva '%1': fisa %2 are raspunsuri fara intrebare.")
                                            .arg(m_c.cale())
                                            .arg(f.id));
        f.sectiuni[sec].variante[intrebare] = qint16(r.value(2).toInt());
        ++gasite;
    }
    r.finish();
    // Sections of 10 and 8 questions need 18 answers; with 17 found, one question would keep the 0
    // from resize and pass for an answer.
    qsizetype asteptate = 0;
    for (const SectiuneArhivata& sec : f.sectiuni)
        asteptate += sec.variante.size();
    if (gasite != asteptate)
        throw EroareFisaDeteriorata(
            QStringLiteral("Arhiva '%1': fisa %2 are raspunsuri lipsa.").arg(m_c.cale()).arg(f.id));
}

void FiseIntregi::citesteEvenimente(FisaArhivata& f)
{
    Interogare& q =
        m_c.interogare("SELECT tip, moment, cale, imprimanta FROM evenimente WHERE fisa_id = ? ORDER BY nr");
    m_c.executa(q, {f.id}, "citirea evenimentelor");
    while (q.next())
        f.evenimente.append({TipDinText(q.value(0).toString()), MomentDinText(q.value(1).toString()),
                             q.value(2).toString(), q.value(3).toString()});
    q.finish();
}

// Collects all ids before returning, so that callers can run other statements on the connection
// while they go through them.
QList<qint64> FiseIntregi::iduri()
{
    QList<qint64> rezultat;
    if (m_c.goala())
        return rezultat;
    Interogare& q = m_c.interogare("SELECT id FROM fise ORDER BY id");
    m_c.executa(q, {}, "citirea listei de fise");
    while (q.next())
        rezultat.append(q.value(0).toLongLong());
    q.finish();
    return rezultat;
}

// One damaged record ends the whole reading with its exception; parcurgeCuVersiuni can pass over
// it.
QList<FisaArhivata> FiseIntregi::toate()
{
    QList<FisaArhivata> fise;
    for (qint64 id : iduri())
        if (auto f = citeste(id))
            fise.append(*f);
    return fise;
}

RaportImport FiseIntregi::importa(const QList<FisaArhivata>& fise, const std::function<void()>& laSfarsit)
{
    qsizetype urmatorul = 0;
    // Offers the list to the other importa one record at a time, without versions.
    return importa(
        [&](FisaCuVersiuni& f) {
            if (urmatorul == fise.size())
                return false;
            f = {fise[urmatorul++], {}};
            return true;
        },
        laSfarsit);
}

// One evaluation of an import: left out when the archive or the file already had it.
void FiseIntregi::importaUna(const FisaCuVersiuni& citita, int nr, QSet<QUuid>& vazute,
                             QList<LegaturiArhiva::Importata>& legate, RaportImport& raport)
{
    const FisaArhivata& f = citita.fisa;
    const std::optional<qint64> idExistent = idDupaUid(f.uid);
    if (idExistent || vazute.contains(f.uid)) {
        raport.sarite.append(
            idExistent
                ? QStringLiteral("Fisa %1 din fisier (id %2) exista deja in arhiva (id %3); a fost sarita.")
                      .arg(nr)
                      .arg(f.id)
                      .arg(*idExistent)
                : QStringLiteral("Fisa %1 din fisier (id %2) apare de doua ori in fisier; a fost sarita.")
                      .arg(nr)
                      .arg(f.id));
        return;
    }
    // Remembered before the writing, so a later record of the file with the same uid is left out.
    vazute.insert(f.uid);
    // Keeps the file's id if pastreazaIdul allows it, otherwise passes 0 to get a new one. The row
    // is new in both cases, so there are no older parts to remove.
    const qint64 id = scrieFisa(f, m_c.pastreazaIdul(f.id) ? f.id : 0, true);
    m_c.inSerie([&] {
        for (const VersiuneFisa& v : citita.versiuni)
            scrieVersiunePastrata(v, id);
    });
    scrieSuma(id);
    raport.adaugate.append(id);
    // Links are only noted here, as the evaluation one points to may come later in the file.
    if (!f.anterioara.isNull())
        legate.append({nr, f.uid});
}

// Takes records from urmatoarea until it returns false, in one or more transactions, and reports
// what was added and what was left out. A failure at any point takes back the batches already
// committed too, then passes the exception on.
RaportImport FiseIntregi::importa(const std::function<bool(FisaCuVersiuni&)>& urmatoarea,
                                  const std::function<void()>& laSfarsit)
{
    m_c.verificaScriere();
    // 0 means no limit: the whole file goes into one transaction and the time is not looked at.
    const int laLot = m_c.fiseLaLotImport();
    RaportImport raport;
    QSet<QUuid> vazute;
    QList<LegaturiArhiva::Importata> legate;
    FisaCuVersiuni citita;
    int nr = 0;
    bool maiSunt = true;
    qsizetype pastrate = 0; // added by the batches already committed
    try {
        while (maiSunt) {
            m_c.inTranzactie([&] {
                QElapsedTimer lot;
                lot.start();
                // The limits are tested before urmatoarea is called, so a full batch does not take
                // a record and lose it. With laLot 100 and 250 records, time aside, the batches
                // hold 100, 100 and 50, and the third call finds the end. With exactly 200, a
                // third and empty batch finds it.
                for (int inLot = 0; (laLot == 0 || (inLot < laLot && !lot.hasExpired(kDurataLotImportMs))) &&
                                    (maiSunt = urmatoarea(citita));
                     ++inLot)
                    importaUna(citita, ++nr, vazute, legate, raport);
                // Only the batch that reached the end goes on to the link check and laSfarsit, as
                // a circle can be judged only with all records in. Both run inside its
                // transaction, so a refusal undoes this batch.
                if (maiSunt)
                    return;
                LegaturiArhiva(m_c).refuzaCercurile(legate);
                if (laSfarsit)
                    laSfarsit();
            });
            // Counted after the transaction returns, so a batch that fails is not included.
            pastrate = raport.adaugate.size();
        }
    } catch (...) {
        // A file found wrong after some of it was committed adds nothing all the same.
        raport.adaugate.resize(pastrate);
        // The list now holds only committed ids: after 230 added and 200 committed, the other 30
        // went with their transaction and 200 are deleted here.
        if (!raport.adaugate.isEmpty())
            sterge(raport.adaugate);
        throw;
    }
    return raport;
}

// Imports a single record and runs cuEa with its new id in the same transaction, so both are kept
// or neither. When the archive already has the uid, the record is reported as left out and cuEa is
// not called.
RaportImport FiseIntregi::importaCu(const FisaArhivata& fisa, const std::function<void(qint64 id)>& cuEa)
{
    m_c.verificaScriere();
    RaportImport raport;
    m_c.inTranzactie([&] {
        QSet<QUuid> vazute;
        QList<LegaturiArhiva::Importata> legate;
        importaUna({fisa, {}}, 1, vazute, legate, raport);
        LegaturiArhiva(m_c).refuzaCercurile(legate);
        if (!raport.adaugate.isEmpty() && cuEa)
            cuEa(raport.adaugate.first());
    });
    return raport;
}

void FiseIntregi::parcurge(const std::function<void(const FisaArhivata&)>& laFisa)
{
    // The ids and the records are read inside one inCitire, so the list and what it leads to
    // belong to the same reading. An exception from citeste or laFisa ends the walk.
    m_c.inCitire([&] {
        for (qint64 id : iduri())
            if (const std::optional<FisaArhivata> f = citeste(id))
                laFisa(*f);
    });
}

// With deteriorari null the first damaged record or version ends the walk with an exception.
// Otherwise its message is collected and the walk goes on: a damaged record is skipped with its
// versions, while a damaged version is left out of a record that is still handed over.
void FiseIntregi::parcurgeCuVersiuni(const std::function<void(const FisaCuVersiuni&)>& laFisa,
                                     Deteriorari* deteriorari)
{
    m_c.inCitire([&] {
        for (qint64 id : iduri()) {
            std::optional<FisaArhivata> f;
            try {
                f = citeste(id);
            } catch (const EroareFisaDeteriorata& e) {
                if (!deteriorari)
                    throw;
                deteriorari->fise.append(e.mesaj());
                continue;
            }
            if (f)
                laFisa({std::move(*f), versiuni(id, deteriorari ? &deteriorari->versiuni : nullptr)});
        }
    });
}

Deteriorari FiseIntregi::verifica()
{
    Deteriorari deteriorari;
    // The callback has nothing to do, since reading each record and version already checks it.
    parcurgeCuVersiuni([](const FisaCuVersiuni&) {}, &deteriorari);
    return deteriorari;
}

// Computes the sum from the record as read back, not from the one in memory, so that it matches
// what citeste will read even where storing changes a value. It uses citesteFisa because the old
// sum no longer fits a row just changed. Call it after the last change to the row, in the same
// transaction.
void FiseIntregi::scrieSuma(qint64 id)
{
    if (!m_c.areSume())
        return;
    const std::optional<FisaArhivata> f = citesteFisa(id);
    if (f)
        m_c.executa(m_c.interogare("UPDATE fise SET suma = ? WHERE id = ?"), {SumaFisei(*f), id},
                    "scrierea sumei fisei");
}

void FiseIntregi::completeazaSumele()
{
    for (qint64 id : iduri()) {
        // A record whose parts do not agree is passed over without a sum, and the others still get
        // theirs.
        try {
            scrieSuma(id);
        } catch (const EroareFisaDeteriorata&) {
        }
    }
    // The sums are gathered first and written after the reading has finished, so the table is not
    // updated under its own open SELECT.
    struct Versiune {
        qint64 fisa;
        int nr;
        QString suma;
    };
    QList<Versiune> versiuni;
    Interogare& q = m_c.interogare("SELECT fisa_id, nr, moment, cale, continut FROM versiuni");
    m_c.executa(q, {}, "citirea versiunilor");
    while (q.next())
        versiuni.append({q.value(0).toLongLong(), q.value(1).toInt(),
                         SumaVersiunii(q.value(2).toString(), q.value(3).toString(), q.value(4).toString())});
    q.finish();
    for (const Versiune& v : versiuni)
        m_c.executa(m_c.interogare("UPDATE versiuni SET suma = ? WHERE fisa_id = ? AND nr = ?"),
                    {v.suma, v.fisa, v.nr}, "scrierea sumei versiunii");
}

// Reads the kept versions in the order of their numbers, checking each against its sum. With
// deteriorate given, damaged ones are left out and described there; without it the first one
// throws.
QList<VersiuneFisa> FiseIntregi::versiuni(qint64 id, QStringList* deteriorate)
{
    QList<VersiuneFisa> rezultat;
    if (m_c.goala())
        return rezultat;
    // An archive without sums gives NULL as the fifth column, so the loop reads both forms alike
    // and skips the comparison.
    Interogare& q = m_c.interogare(m_c.areSume() ? "SELECT nr, moment, cale, continut, suma FROM versiuni "
                                                   "WHERE fisa_id = ? ORDER BY nr"
                                                 : "SELECT nr, moment, cale, continut, NULL FROM versiuni "
                                                   "WHERE fisa_id = ? ORDER BY nr");
    m_c.executa(q, {id}, "citirea versiunilor");
    while (q.next()) {
        VersiuneFisa v;
        v.nr = q.value(0).toInt();
        v.moment = MomentDinText(q.value(1).toString());
        v.cale = q.value(2).toString();
        const QString text = q.value(3).toString();
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
        try {
            // Thrown without a text only to reach the catch below, which words the same message
            // for unreadable JSON, a wrong sum and an EroareArhiva from FisaDinJson.
            if (!doc.isObject() ||
                (!q.value(4).isNull() &&
                 q.value(4).toString() != SumaVersiunii(q.value(1).toString(), q.value(2).toString(), text)))
                throw EroareArhiva(QString());
            v.continut = FisaDinJson(doc.object());
        } catch (const EroareArhiva&) {
            const QString mesaj = QStringLiteral("Arhiva '%1': versiunea %2 a fisei %3 este deteriorata.")
                                      .arg(m_c.cale())
                                      .arg(v.nr)
                                      .arg(id);
            if (deteriorate) {
                deteriorate->append(mesaj);
                continue;
            }
            // Ends the reading before the exception leaves the loop.
            q.finish();
            throw EroareFisaDeteriorata(mesaj);
        }
        rezultat.append(v);
    }
    q.finish();
    return rezultat;
}

// A version as it was kept in another archive, under its own number.
void FiseIntregi::scrieVersiunePastrata(const VersiuneFisa& v, qint64 id)
{
    // The id inside the copy is replaced by the one the record has here, so the text and its sum
    // are made anew instead of being taken over.
    FisaArhivata continut = v.continut;
    continut.id = id;
    const QString text =
        QString::fromUtf8(QJsonDocument(FisaInJson(continut)).toJson(QJsonDocument::Compact));
    // If the number is already used for this record, the version in the archive stays and the
    // incoming one is dropped.
    m_c.executa(
        m_c.interogare("INSERT INTO versiuni (fisa_id, nr, moment, cale, continut) VALUES (?, ?, ?, ?, ?) "
                       "ON CONFLICT (fisa_id, nr) DO NOTHING"),
        {id, v.nr, TextMoment(v.moment), ValoareText(v.cale), text}, "pastrarea versiunii");
    // A version the archive had already under that number keeps its own sum.
    if (m_c.areSume())
        m_c.executa(
            m_c.interogare("UPDATE versiuni SET suma = ? WHERE fisa_id = ? AND nr = ? AND suma IS NULL"),
            {SumaVersiunii(TextMoment(v.moment), ValoareText(v.cale).toString(), text), id, v.nr},
            "pastrarea versiunii");
}

// Finds the local id of an evaluation known by its uid; nullopt when the archive is empty or does
// not have it.
std::optional<qint64> FiseIntregi::idDupaUid(const QUuid& uid)
{
    if (m_c.goala())
        return std::nullopt;
    Interogare& q = m_c.interogare("SELECT id FROM fise WHERE uid = ?");
    m_c.executa(q, {TextUid(uid)}, "cautarea fisei");
    std::optional<qint64> id;
    if (q.next())
        id = q.value(0).toLongLong();
    q.finish();
    return id;
}

// Deletes all the given evaluations or none, and joins the links around them.
void FiseIntregi::sterge(const QList<qint64>& ids)
{
    m_c.verificaScriere();
    // The locks are held until the end, so that no program takes one of these up
    // while they are being deleted.
    std::vector<std::unique_ptr<QLockFile>> lacate;
    // Every lock is taken before the first deletion. If one evaluation is open elsewhere, the
    // exception leaves with nothing deleted, and the locks already taken are released as the
    // vector goes. Ids no longer in the archive are skipped.
    for (qint64 id : ids) {
        const std::optional<QUuid> uid = LegaturiArhiva(m_c).uidFisei(id);
        if (!uid)
            continue;
        auto lacat = std::make_unique<QLockFile>(CaleLacatFisa(m_c.cale(), *uid));
        if (!IaLacatFisa(*lacat))
            throw EroareArhiva(
                QStringLiteral(
                    "Fisa %1 este deschisa in program si nu poate fi stearsa. Nicio fisa nu a fost "
                    "stearsa.")
                    .arg(id));
        lacate.push_back(std::move(lacat));
    }
    m_c.inTranzactie([&] {
        for (qint64 id : ids) {
            // The evaluations that follow this one are noted before the UPDATE, after which
            // nothing points to its uid any more and they could not be found.
            QList<qint64> urmatoare;
            if (m_c.areSume()) {
                Interogare& q = m_c.interogare(
                    "SELECT id FROM fise WHERE anterioara = (SELECT uid FROM fise WHERE id = ?)");
                m_c.executa(q, {id}, "pastrarea legaturilor");
                while (q.next())
                    urmatoare.append(q.value(0).toLongLong());
                q.finish();
            }
            // Followers take over the link of the deleted one: with B after A and C after B,
            // deleting B leaves C after A. Deleting A, which has no link, leaves B with none. This
            // must run before the DELETE, as both subqueries read the row about to go.
            m_c.executa(
                m_c.interogare("UPDATE fise SET anterioara = (SELECT anterioara FROM fise WHERE id = ?) "
                               "WHERE anterioara = (SELECT uid FROM fise WHERE id = ?)"),
                {id, id}, "pastrarea legaturilor");
            m_c.executa(m_c.interogare("DELETE FROM fise WHERE id = ?"), {id}, "stergerea fisei");
            // Their link has changed, so the old sums would make citeste report sound records as
            // damaged.
            for (qint64 u : urmatoare)
                scrieSuma(u);
        }
    });
}
