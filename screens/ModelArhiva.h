#pragma once

#include "app/RanduriArhivei.h"
#include "archive/records/RandArhiva.h"
#include "archive/records/StareTrimitere.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class ListaInFundal;

// The archive's list as the archive window's table shows it. The rows are read once; the
// search and the sorting work here, in memory, on indexes into them, so that a hundred
// thousand evaluations stay quick to search as one types. A large archive's list comes in
// two parts: its first rows at once, the rest read in the background (ListaInFundal) and
// put under them when they are there. Until then the first rows are shown in the archive's
// order; whatever needs every row (a search, another order, an evaluation further down)
// first waits for the rest, so that it is never answered from part of the list.
class ModelArhiva : public QAbstractTableModel, public RanduriArhivei
{
    Q_OBJECT
public:
    enum Coloana {
        Nume,
        Prenume,
        Varsta,
        DataCompletarii,
        Evaluator,
        Stare,
        Modificata,
        InceputaDe, // the login that began it, on a service's shared archive
        Server,     // where it stands with that server: "pe server", "netrimisa", "in conflict"
        Editia,     // of the questionnaire: "Editia 2 din 15.12.2026"
        PrimaSectiune
    };
    // A section's percentage (double), for the bar; none for a section not scored.
    static constexpr int RolProcent = Qt::UserRole + 1;

    explicit ModelArhiva(QObject* parinte = nullptr);
    ~ModelArhiva() override;

    // The rows as the archive lists them, the most recently changed first. The search
    // typed so far is kept; the order goes back to the most recent first.
    void SeteazaRanduri(QList<RandArhiva> randuri);
    // The first rows of a list of total rows, in the archive's order; the whole list is
    // read meanwhile from the archive at cale and put in their place when it is there.
    void SeteazaPrimele(QList<RandArhiva> primele, int total, const QString& cale);
    // The service's shared archive's list (ListaServiciului) beside the local one: a row
    // held here takes the login that began it; one held only there is added with its id on
    // the server and none here. Replaces what an earlier call added. Waits for the rest of
    // the local list first.
    void AdaugaServiciul(QList<RandArhiva> serviciu);
    // Where each evaluation stands with the service's server (Arhiva::stariTrimitere), kept
    // across readings of the list, and one that changed since.
    void SeteazaStariTrimitere(std::map<QUuid, StareTrimitere> stari);
    void SchimbaStareaTrimiterii(const QUuid& uid, StareTrimitere stare);
    // nullopt for one never sent; one held only on the server is there.
    std::optional<StareTrimitere> StareaTrimiterii(const RandArhiva& r) const;
    // The editions' names (NumeleEditiilor) by their SHA-256, kept across readings of the
    // list, and the program's own edition.
    void SeteazaEditii(std::map<QString, QString> nume, const QString& curenta);
    // The name of the edition the evaluation was made with; empty when the archive does not
    // know it.
    QString NumeEditie(const RandArhiva& r) const;
    // Whether it was made with another edition than the program's own.
    bool AltaEditie(const RandArhiva& r) const { return r.chestionar != m_editiaCurenta; }
    // Whether the service's rows are in the list.
    bool CuServiciul() const { return m_cuServiciul; }
    // The evaluations of that evaluation's child among the list's rows: every one reached
    // through the links, backwards and forwards, in the order Arhiva::evaluariCopil gives; by
    // uid, those held only on the server among them.
    QList<QUuid> EvaluariCopil(const QUuid& uid) const;
    // Whether part of the list is still being read.
    bool SeIncarca() const { return m_rest != nullptr; }
    // Waits for the rest of the list, if it is still being read, and shows it.
    void TerminaIncarcarea();
    // Shows only the rows whose surname and first name hold every word typed, whatever the
    // case and the accents.
    void Cauta(const QString& text);

    // The rows are kept packed (see Pastrate): each of these makes its row again, a copy.
    RandArhiva Rand(int rand) const; // a row as shown
    // The row shown for the evaluation of that id in the local archive, or -1.
    int RandulFisei(qint64 idLocal) const;
    // The same for any evaluation of the list, one held only on the server too.
    int RandulDupaUid(const QUuid& uid) const;
    // An evaluation of the list, shown or not (nullopt when the list does not hold it).
    std::optional<RandArhiva> Fisa(qint64 idLocal) const override;
    std::optional<RandArhiva> FisaDupaUid(const QUuid& uid) const override;
    QList<RandArhiva> RanduriAfisate() const;
    int NumarTotal() const override { return m_rest ? m_total : m_p.numar(); }

    int rowCount(const QModelIndex& parinte = QModelIndex()) const override;
    int columnCount(const QModelIndex& parinte = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int sectiune, Qt::Orientation orientare, int rol = Qt::DisplayRole) const override;
    void sort(int coloana, Qt::SortOrder ordine = Qt::AscendingOrder) override;

signals:
    // The whole list is shown; eroare says why it could not be read, empty when it was.
    void incarcata(const QString& eroare);

private:
    // A row as kept: its numbers, and where its texts and results are in Pastrate.
    struct RandPastrat {
        qint64 idLocal = 0;  // 0 for none: no database gives it
        qint64 idServer = 0; // the same
        qint64 creata = 0;   // milliseconds since 1970 UTC, kFaraMoment for none
        qint64 modificata = 0;
        QUuid uid;
        QUuid anterioara;
        quint32 texte = 0;       // where its surname, first name and address begin in Pastrate::texte
        quint32 lungimi[3] = {}; // their lengths
        quint32 rezultate = 0;   // where its sections' results begin in Pastrate::rezultate
        quint32 comune[7] = {};  // its shared texts, in Pastrate::comune (see CampComun)
        int fel = 0;             // which list of titles it has (Pastrate::feluri)
        StareRand stare = StareRand::Neterminata;
    };
    enum CampComun {
        ComunVarsta,
        ComunData,
        ComunCompletator,
        ComunFunctia,
        ComunTipHandicap,
        ComunInceputaDe,
        ComunChestionar
    };
    struct RezultatPastrat {
        float procent = 0.0f;
        qint16 punctaj = 0;
        qint16 punctajMaxim = 0;
    };
    // Every row of the list, packed: as RandArhiva each row has its texts and its list of
    // results each in a block of its own, which for a hundred thousand evaluations is
    // tens of megabytes more than the texts themselves.
    struct Pastrate {
        std::vector<RandPastrat> randuri;
        QString texte;               // every row's own texts one after another
        std::vector<QString> comune; // the texts rows share, each once; the first is empty
        std::vector<RezultatPastrat> rezultate;
        std::vector<bool> punctate; // beside rezultate
        // The sections' columns: every title of the editions the rows use, matched by title,
        // so that a section stands under its own heading whatever edition it was scored in.
        QStringList titluri;
        std::vector<QStringList> feluri;      // each list of titles met
        std::vector<std::vector<int>> locuri; // for each: each column's section in it, or -1
        // Every row's search key one after another, and where each begins (one more: the end).
        QString chei;
        std::vector<quint32> inceputChei;

        int numar() const { return int(randuri.size()); }
        QStringView text(const RandPastrat& r, int camp) const;
        RandArhiva rand(int i) const;
    };

    struct Impachetare;

    void preiaRestul();
    void puneRanduri(QList<RandArhiva> randuri);
    void dupaImpachetare();
    void sorteaza();
    // The section of row rand (of m_p.randuri) under a section's column, -1 where its
    // edition has none of that title; else its place in m_p.rezultate.
    int sectiunea(int rand, int coloana) const;
    double procent(int rand, int coloana) const;
    QString textCelula(int rand, int coloana) const;
    const QString& comun(int rand, CampComun camp) const
    {
        return m_p.comune[m_p.randuri[size_t(rand)].comune[camp]];
    }
    void filtreaza();
    const std::vector<QString>& cheiText(int coloana);
    int cautaId(qint64 idLocal) const;
    int randulPastratului(int fisa) const;
    bool totPunctat(int rand) const;
    int rangStare(int rand) const;
    std::optional<StareTrimitere> stareaTrimiterii(bool aici, const QUuid& uid) const;
    QString numeEditie(const QString& chestionar) const;
    int cautaUid(const QUuid& uid) const;

    Pastrate m_p;
    std::vector<int> m_ordine;  // every row, in the order chosen
    std::vector<int> m_afisate; // the rows found, in that order
    QString m_cheie;            // the search as CheieCautare gives it
    int m_coloana = -1;         // the order chosen: a column (none: the archive's), and its way
    Qt::SortOrder m_ordinea = Qt::AscendingOrder;
    std::unique_ptr<ListaInFundal> m_rest; // the whole list, while it is being read
    int m_total = 0;                       // how many rows it has, meanwhile
    bool m_cuServiciul = false;
    std::map<QUuid, StareTrimitere> m_stariTrimitere;
    std::map<QString, QString> m_numeEditii;
    QString m_editiaCurenta;
    // Made the first time a column of text is sorted: its texts without accents or case.
    QHash<int, std::vector<QString>> m_cheiSortare;
};
