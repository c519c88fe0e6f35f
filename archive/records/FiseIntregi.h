#pragma once

#include "archive/records/ConexiuneArhiva.h"
#include "archive/records/FisaArhivata.h"
#include "archive/records/FisaCuVersiuni.h"
#include "archive/records/LegaturiArhiva.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>

// What an import did: the evaluations added (their ids in this archive) and one
// sentence for each one left out because the archive already held it.
// The longest a batch of an import holds the archive's write lock.
constexpr qint64 kDurataLotImportMs = 500;

struct RaportImport {
    QList<qint64> adaugate;
    QStringList sarite;
};

// What a reading through the archive passed over, one sentence each: records and saved
// versions whose content is no longer what was written.
struct Deteriorari {
    QStringList fise;
    QStringList versiuni;
    bool goale() const { return fise.isEmpty() && versiuni.isEmpty(); }
};

// Whole evaluations in the archive's tables: each written in one transaction with its
// sections, answers and history, read back whole, imported, deleted, and the read-only
// versions kept at each save. Any connection: the SQL is the common kind.
class FiseIntregi
{
public:
    explicit FiseIntregi(ConexiuneArhiva& conexiune) : m_c(conexiune) {}

    // As Arhiva::scrie. The versions in pastrate are written too (their numbers kept),
    // before the new one: those of an evaluation carried into an archive started again.
    // inceput runs first in the same transaction (what must be written with the evaluation),
    // laSfarsit last (what is known of the write only once it is done).
    void scrie(FisaArhivata& fisa, bool cuVersiune, const QList<VersiuneFisa>& pastrate = {},
               const QList<FisaArhivata>& amanate = {}, const std::function<void()>& inceput = {},
               const std::function<void(qint64 id)>& laSfarsit = {});
    // Checked against its sum where the archive keeps them: throws EroareFisaDeteriorata
    // naming it when its content is no longer what was written.
    std::optional<FisaArhivata> citeste(qint64 id);
    QList<FisaArhivata> toate();
    QList<qint64> iduri();
    // Each checked as a record is; with deteriorate, a damaged one is passed over and named
    // there instead of thrown.
    QList<VersiuneFisa> versiuni(qint64 id, QStringList* deteriorate = nullptr);
    // The id of the evaluation with this uid; nullopt when the archive has none.
    std::optional<qint64> idDupaUid(const QUuid& uid);
    // A local file's deletion (ConexiuneSqlite::stergeFise): refused while one of them is being
    // worked on (its lock file taken), the child's chain relinked, in one transaction.
    void sterge(const QList<qint64>& ids);
    RaportImport importa(const QList<FisaArhivata>& fise, const std::function<void()>& laSfarsit = {});
    // The same for the evaluations urmatoarea gives one at a time until it returns
    // false, each with its versions (kept under their numbers). A connection that takes
    // an import in batches (ConexiuneArhiva::fiseLaLotImport) commits every so many
    // evaluations, and at least every kDurataLotImportMs, so that a program writing
    // meanwhile waits no longer; otherwise it is one transaction. A program stopped
    // meanwhile leaves whole evaluations only, and the import run again adds the rest. What
    // urmatoarea throws (the file found wrong) undoes the whole import: the batches
    // already committed are deleted. One left out is left out with its versions.
    // laSfarsit runs last inside the last transaction, once every evaluation was read.
    RaportImport importa(const std::function<bool(FisaCuVersiuni&)>& urmatoarea,
                         const std::function<void()>& laSfarsit = {});
    // One evaluation as importa() adds it, in a transaction of its own; cuEa runs in that
    // transaction once it was added (not when the archive already held it), for what is
    // kept with it.
    RaportImport importaCu(const FisaArhivata& fisa, const std::function<void(qint64 id)>& cuEa);
    // Every evaluation, by id, one at a time as one read sees the archive.
    void parcurge(const std::function<void(const FisaArhivata&)>& laFisa);
    // The same with the versions of each, read in that same view. With deteriorari, a damaged
    // record or version is passed over and named there instead of ending the reading.
    void parcurgeCuVersiuni(const std::function<void(const FisaCuVersiuni&)>& laFisa,
                            Deteriorari* deteriorari = nullptr);
    // Every record and version checked against its sum: those that are damaged, named.
    Deteriorari verifica();
    // The sums of the records and versions of an archive made before them, in the
    // transaction of the step that brings it up to date (a record already damaged gets none).
    void completeazaSumele();
    // The record's sum written anew from what it holds now, after a change of its row alone
    // (a link); nothing when the archive keeps no sums.
    void scrieSuma(qint64 id);

private:
    // noua: a row just made, with nothing of an earlier write to take away.
    qint64 scrieFisa(const FisaArhivata& fisa, qint64 id, bool noua = false);
    void importaUna(const FisaCuVersiuni& citita, int nr, QSet<QUuid>& vazute,
                    QList<LegaturiArhiva::Importata>& legate, RaportImport& raport);
    void scrieSectiuni(const FisaArhivata& fisa, qint64 id);
    void scrieRaspunsurile(const FisaArhivata& fisa, qint64 id);
    void scrieEvenimente(const FisaArhivata& fisa, qint64 id);
    void stergeSurplusul(const FisaArhivata& fisa, qint64 id);
    std::optional<FisaArhivata> citesteFisa(qint64 id);
    void citesteSectiuni(FisaArhivata& fisa);
    void citesteEvenimente(FisaArhivata& fisa);
    void scrieVersiune(const FisaArhivata& fisa, qint64 id);
    void scrieVersiunePastrata(const VersiuneFisa& versiune, qint64 id);

    ConexiuneArhiva& m_c;
};
