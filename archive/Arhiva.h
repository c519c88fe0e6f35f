#pragma once

#include "archive/records/ChestionareArhiva.h"
#include "archive/records/ConexiuneArhiva.h"
#include "archive/records/FisaArhivata.h"
#include "archive/records/FiseIntregi.h"
#include "archive/records/FiseVechi.h"
#include "archive/records/LegaturiArhiva.h"
#include "archive/records/ListaArhiva.h"
#include "archive/records/OptiuniArhiva.h"
#include "archive/records/RandArhiva.h"
#include "archive/records/StareTrimitere.h"

#include <QHash>
#include <QString>
#include <map>
#include <memory>
#include <optional>

// The archive of evaluations, the one entry the rest of the program uses: the whole
// records (FiseIntregi), the list (ListaArhiva) and the links (LegaturiArhiva) over one
// connection (ConexiuneSqlite for the local file, ConexiunePostgres for the server). Used by one thread (the
// one that opened it). Several programs may use the same file at once; each waits for the others' short
// writes. Every failure is an EroareArhiva whose message names the file.
class Arhiva
{
public:
    // Opens the archive at cale, creating its folder (0700) and file (0600) when missing
    // and bringing an older version up to date. Throws EroareArhiva when it can't be
    // used: folder or file not creatable, file damaged (and not moved aside), made by a
    // newer version of the program (left untouched).
    Arhiva(const QString& cale, const OptiuniArhiva& optiuni);
    // The archive behind another connection, already open.
    explicit Arhiva(std::unique_ptr<ConexiuneArhiva> conexiune);
    ~Arhiva();
    Arhiva(const Arhiva&) = delete;
    Arhiva& operator=(const Arhiva&) = delete;

    const QString& cale() const { return m_conexiune->cale(); }
    // Where a damaged file was moved while opening; empty when none was.
    const QString& caleMutata() const { return m_conexiune->caleMutata(); }
    // The sentence for the user about that move; empty when none was made.
    QString mesajMutare() const { return m_conexiune->mesajMutare(); }
    // The sentence for the user when a write found the archive no longer at its place
    // and started it again there; empty otherwise. Given once: taking it empties it.
    QString iaMesajRepornire();

    // Keeps the whole evaluation in one transaction: added when its id is 0 (the id is
    // then set), replaced otherwise. On failure nothing of this write is kept and the
    // archive holds what the last successful write left. The link to an earlier
    // evaluation (anterioara) is taken only when the evaluation is added; later it is
    // changed by leaga() alone, so that a program still writing it never undoes a link
    // made meanwhile. With cuVersiune the evaluation as written is also kept as its next
    // read-only version, dated and named by its last save; each of amanate (states
    // saved while writes failed) is kept as a version before it.
    // When the archive is no longer the file at its place (removed, renamed, replaced),
    // it is started again there first and the evaluation goes into it whole, with the
    // versions the old file still shows (iaMesajRepornire() then says so).
    void scrie(FisaArhivata& fisa, bool cuVersiune = false, const QList<FisaArhivata>& amanate = {});
    // The file was found damaged by another reading of it (the day's copy): the program's archive
    // is kept aside and started again at its place at the next write, as after a write that finds
    // it damaged. False when this opening only reports such a file.
    bool marcheazaDeteriorata() { return m_conexiune->marcheazaDeteriorata(); }
    // The connection itself, for the writes of other units made through the program's writer
    // (ArhivaInFundal::scriereDinAltFir: the sender's marks, an evaluation brought from the server).
    ConexiuneArhiva& conexiune() { return *m_conexiune; }

    // On a server, a later write of it is refused when another program changed it
    // after this read.
    std::optional<FisaArhivata> citeste(qint64 id);
    // Every evaluation, by id.
    QList<FisaArhivata> toate() { return m_fise.toate(); }
    QList<qint64> iduri() { return m_fise.iduri(); }

    // The versions kept of an evaluation, the first save first.
    QList<VersiuneFisa> versiuni(qint64 id) { return m_fise.versiuni(id); }

    // Every evaluation as a row of the list, the most recently changed first. Reads the
    // archive in one statement whatever its size (an older archive opened only for
    // reading: table by table in one read transaction), as one consistent picture.
    QList<RandArhiva> lista() { return m_lista.lista(); }
    // Every evaluation as a row of the list, by id, each handed to rand as soon as it is
    // read (until rand returns false), so that a list of any size needs the memory of one
    // row. The search key is made only with cuCheie.
    void parcurgeLista(const std::function<bool(RandArhiva&&)>& rand, bool cuCheie = false)
    {
        m_lista.parcurge(rand, cuCheie);
    }
    // The columns of the tool's list, as stored (ListaArhiva::parcurgeColoaneText).
    bool parcurgeColoaneLista(const std::function<bool(const RandCitit&)>& rand)
    {
        return m_lista.parcurgeColoaneText(rand);
    }
    // The first rows of lista(), the most recently changed, read without the others.
    QList<RandArhiva> primeleDinLista(int cate) { return m_lista.primele(cate); }
    qint64 numarFise() { return m_lista.numar(); }

    // Links the evaluation to the earlier one it evaluates again (anterioaraId 0 takes
    // the link away). Throws EroareArhiva, changing nothing, when either does not
    // exist, they are the same or the link would close a circle.
    void leaga(qint64 id, qint64 anterioaraId);
    // The evaluations of the same child: every one reached through links, backwards and
    // forwards, this one too; ordered by the typed date (the day it was begun when the
    // date is not one), then by when each was begun. Empty when id does not exist.
    QList<qint64> evaluariCopil(qint64 id) { return m_legaturi.evaluariCopil(id); }
    // The evaluations with exactly the same surname and first name that are not linked
    // to this one's child yet, in the same order; none when both names are empty.
    QList<qint64> aceleasiNume(qint64 id) { return m_legaturi.aceleasiNume(id); }
    // Deletes the evaluations with everything kept about them (sections, answers,
    // history, versions) in one transaction, then empties the journal so that nothing
    // of them is left in the files. An evaluation that re-evaluated a deleted one is
    // linked to the deleted one's own earlier evaluation. Ids not in the archive are
    // passed over. Throws EroareArhiva, deleting nothing, when one of them is being
    // worked on in a program (this one or another copy): that program would write it
    // again at its next step.
    void sterge(const QList<qint64>& ids);

    // Adds the evaluations in one transaction: either all that are new are added or,
    // on failure, none. One already held (same uid) is left out and reported. An id
    // that is free here is kept, otherwise a new one is given.
    // The editions in chestionare (checked by the reader of the file) are kept in the same
    // transaction, those the archive lacks.
    RaportImport importa(const QList<FisaArhivata>& fise, const QList<ChestionarArhivat>& chestionare = {});
    // The same for evaluations read one at a time (an export read as a stream), each with
    // its versions, kept under their numbers with it: each is asked of urmatoarea until it
    // returns false; whatever it throws undoes the import. One already held is left out
    // with its versions. The editions chestionare() gives once the last evaluation was read
    // are kept too.
    RaportImport importaFlux(const std::function<bool(FisaCuVersiuni&)>& urmatoarea,
                             const std::function<QList<ChestionarArhivat>()>& chestionare = {});
    // An evaluation read back from a sheet of past years (ImportFise), added as importa()
    // adds it with its edition, and the sheet itself in the same transaction where the archive
    // keeps sheets (ConexiuneArhiva::areFiseVechi): a kill leaves both or neither.
    RaportImport importaDinFisa(const FisaArhivata& fisa, const ChestionarArhivat& chestionar,
                                const FisaVeche& veche);
    // The sheet the evaluation was read back from, byte for byte; nullopt for any other.
    std::optional<FisaVeche> fisaVeche(qint64 id) { return FiseVechi(*m_conexiune).citeste(id); }
    // Every evaluation, by id, handed to laFisa one at a time as one read sees the
    // archive: memory stays that of one evaluation whatever the archive's size.
    void parcurge(const std::function<void(const FisaArhivata&)>& laFisa) { m_fise.parcurge(laFisa); }
    // The same with the versions of each (an export): memory stays that of one evaluation
    // with its versions. With deteriorari, a record or version whose content is no longer
    // what was written is passed over and named there (FiseIntregi).
    void parcurgeCuVersiuni(const std::function<void(const FisaCuVersiuni&)>& laFisa,
                            Deteriorari* deteriorari = nullptr)
    {
        m_fise.parcurgeCuVersiuni(laFisa, deteriorari);
    }
    // Every record and version checked against the sum written with it (velmora-arhiva check).
    Deteriorari verificaFisele() { return m_fise.verifica(); }

    // ---- Sending to the service's server (TrimitereServer, EvidentaTrimiteri)
    // Each evaluation's state, by uid; empty, and nullopt, for an archive never sent.
    std::map<QUuid, StareTrimitere> stariTrimitere();
    std::optional<StareTrimitere> stareTrimitere(const QUuid& uid);
    // The evaluations kept here only as the server's copy (on the server exactly as here):
    // those sterge() may remove from this computer without losing anything. Local id to uid.
    QHash<qint64, QUuid> copiiAleServerului();

    // ---- Editions of the questionnaire (ChestionareArhiva)
    // An edition the program has (the one it read at start, one it opened an evaluation
    // with): it is kept with the first evaluation written that names it, in the same
    // transaction, in this file or in one started again at its place. When evaluations
    // already name it and the archive lacks it (evaluations made before editions were kept,
    // or imported without it), it is kept now.
    void cunoasteEditia(const ChestionarArhivat& chestionar);
    std::optional<ChestionarArhivat> chestionar(const QString& sha256)
    {
        return m_chestionare.citeste(sha256);
    }
    QList<ChestionarArhivat> chestionare() { return m_chestionare.toate(); }
    QList<EditieArhivata> editii() { return m_chestionare.editii(); }
    // The unfinished evaluations not closed that can be opened: made with the current
    // edition (shaCurent) or one kept; the most recently changed first.
    QList<qint64> neterminateDeschise(const QString& shaCurent)
    {
        return m_chestionare.neterminate(shaCurent);
    }

private:
    void verificaLocul();
    void scrieLaLoc(FisaArhivata& fisa, bool cuVersiune, const QList<FisaArhivata>& amanate);
    void pastreazaEditia(const QString& sha256);
    QList<VersiuneFisa> versiuniRamase(const QUuid& uid);

    std::unique_ptr<ConexiuneArhiva> m_conexiune;
    FiseIntregi m_fise;
    ChestionareArhiva m_chestionare;
    // The editions the program has, by SHA-256, to be kept with the evaluations naming them.
    std::map<QString, ChestionarArhivat> m_editiiCunoscute;
    ListaArhiva m_lista;
    LegaturiArhiva m_legaturi;
    QString m_mesajRepornire;
    // The evaluation written when the archive was started again, with the versions read
    // from the file that was gone, until they are written.
    QUuid m_uidRamas;
    QList<VersiuneFisa> m_versiuniRamase;
};
