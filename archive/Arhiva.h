#pragma once

#include "archive/FisaArhivata.h"
#include "archive/RandArhiva.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>

class QSqlQuery;

// The row of a whole record, as Arhiva::lista() gives it.
RandArhiva RandDinFisa(const FisaArhivata& fisa);

// How an archive is opened.
struct OptiuniArhiva {
    // Only reads: the file must exist and is never changed, not even its journal mode.
    bool doarCitire = false;
    // A file that is not a sound archive is moved aside under a time-stamped name and a
    // new archive started in its place; otherwise opening fails.
    bool mutaDeteriorata = false;
    // The archive is the program's own: its folder is kept at 0700 even if it was not,
    // when it is the program's data folder (a folder named through VELMORA_ARHIVA keeps
    // its mode), and the program's writer copies it each day (ArhivaInFundal).
    bool folderulProgramului = false;
    // The whole file is read through once to find damage before it is used. A second
    // connection of a program that has just checked it may leave this out: on a large
    // archive it costs more than everything else the opening does.
    bool verificaIntegritatea = true;

    // The program: creates what is missing, moves a damaged file aside.
    static OptiuniArhiva Program();
    // The archive window of the program, whose start has checked the file already and
    // whose writing thread has it open: a damaged file is reported, not moved aside.
    static OptiuniArhiva Fereastra();
    // A tool that only reads, and one that also adds evaluations.
    static OptiuniArhiva Citire();
    static OptiuniArhiva Scriere();
};

// What an import did: the evaluations added (their ids in this archive) and one
// sentence for each one left out because the archive already held it.
struct RaportImport {
    QList<qint64> adaugate;
    QStringList sarite;
};

// The local archive of evaluations: one SQLite file, used by one thread (the one that
// opened it). Several programs may use the same file at once; each waits for the
// others' short writes. Every failure is an EroareArhiva whose message names the file.
class Arhiva
{
public:
    // Opens the archive at cale, creating its folder (0700) and file (0600) when missing
    // and bringing an older version up to date. Throws EroareArhiva when it can't be
    // used: folder or file not creatable, file damaged (and not moved aside), made by a
    // newer version of the program (left untouched).
    Arhiva(const QString& cale, const OptiuniArhiva& optiuni);
    ~Arhiva();
    Arhiva(const Arhiva&) = delete;
    Arhiva& operator=(const Arhiva&) = delete;

    const QString& cale() const { return m_cale; }
    // Where a damaged file was moved while opening; empty when none was.
    const QString& caleMutata() const { return m_caleMutata; }
    // The sentence for the user about that move; empty when none was made.
    QString mesajMutare() const;

    // Keeps the whole evaluation in one transaction: added when its id is 0 (the id is
    // then set), replaced otherwise. On failure nothing of this write is kept and the
    // archive holds what the last successful write left. The link to an earlier
    // evaluation (anterioara) is taken only when the evaluation is added; later it is
    // changed by leaga() alone, so that a program still writing it never undoes a link
    // made meanwhile. With cuVersiune the evaluation as written is also kept as its next
    // read-only version, dated and named by its last save.
    void scrie(FisaArhivata& fisa, bool cuVersiune = false);

    std::optional<FisaArhivata> citeste(qint64 id);
    // Every evaluation, by id.
    QList<FisaArhivata> toate();
    QList<qint64> iduri();
    // The most recently changed evaluation of this questionnaire that is unfinished and
    // was not closed, if any.
    std::optional<FisaArhivata> ultimaNeterminata(const QString& sha256Chestionar);
    // The ids of all of those, the most recently changed first.
    QList<qint64> neterminate(const QString& sha256Chestionar);

    // The versions kept of an evaluation, the first save first.
    QList<VersiuneFisa> versiuni(qint64 id);

    // Every evaluation as a row of the list, the most recently changed first. Reads the
    // archive in three statements whatever its size, as one consistent picture.
    QList<RandArhiva> lista();

    // Links the evaluation to the earlier one it evaluates again (anterioaraId 0 takes
    // the link away). Throws EroareArhiva, changing nothing, when either does not
    // exist, they are the same or the link would close a circle.
    void leaga(qint64 id, qint64 anterioaraId);
    // The evaluations of the same child: every one reached through links, backwards and
    // forwards, this one too; ordered by the typed date (the day it was begun when the
    // date is not one), then by when each was begun. Empty when id does not exist.
    QList<qint64> evaluariCopil(qint64 id);
    // The evaluations with exactly the same surname and first name that are not linked
    // to this one's child yet, in the same order; none when both names are empty.
    QList<qint64> aceleasiNume(qint64 id);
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
    RaportImport importa(const QList<FisaArhivata>& fise);

private:
    void deschide(const OptiuniArhiva& optiuni);
    bool esteDeteriorata(const OptiuniArhiva& optiuni);
    void mutaDeoparte();
    void deschideConexiunea(bool doarCitire);
    template <typename Lucru> void inTranzactie(Lucru&& lucru);
    qint64 scrieFisa(const FisaArhivata& fisa, qint64 id);
    void scrieSectiuni(const FisaArhivata& fisa, qint64 id);
    void scrieEvenimente(const FisaArhivata& fisa, qint64 id);
    void stergeSurplusul(const FisaArhivata& fisa, qint64 id);
    void citesteSectiuni(FisaArhivata& fisa);
    void citesteEvenimente(FisaArhivata& fisa);
    void scrieVersiune(const FisaArhivata& fisa, qint64 id);
    void citesteFiseLista(QList<RandArhiva>& randuri, QHash<qint64, qsizetype>& unde,
                          QList<QDateTime>& schimbari);
    void citesteStariLista(QList<RandArhiva>& randuri, const QHash<qint64, qsizetype>& unde,
                           const QList<QDateTime>& schimbari);
    void citesteSectiuniLista(QList<RandArhiva>& randuri, const QHash<qint64, qsizetype>& unde);
    std::optional<QUuid> uidFisei(qint64 id);
    QList<qint64> ordoneaza(QSqlQuery& q);
    void golesteJurnalul();
    QSqlQuery& interogare(const char* sql);
    void executa(QSqlQuery& q, std::initializer_list<QVariant> valori, const char* ceFacea);
    [[noreturn]] void esec(const QSqlQuery& q, const char* ceFacea);
    void verificaScriere() const;

    QString m_cale;
    QString m_caleMutata;
    QString m_conexiune;
    bool m_doarCitire = false;
    bool m_goala = false; // read-only on a file that was never set up: holds nothing
    QSqlDatabase m_bd;
    std::map<const char*, std::unique_ptr<QSqlQuery>> m_interogari;
};
