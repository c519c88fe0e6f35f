#pragma once

#include "archive/RandArhiva.h"
#include "archive/StareTrimitere.h"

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
class ModelArhiva : public QAbstractTableModel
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
    // The first rows of a list of total rows, in the archive's order, and the reading of
    // the whole list, which replaces them when it is done.
    // The first rows of a list of total rows, in the archive's order; the whole list is
    // read meanwhile from the archive at cale and put in their place when it is there.
    void SeteazaPrimele(QList<RandArhiva> primele, int total, const QString& cale);
    // The service's shared archive's list (ListaServiciului) beside the local one: a row
    // held here takes the login that began it; one held only there is added, under minus
    // its id on the server. Replaces what an earlier call added. Waits for the rest of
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
    // through the links, backwards and forwards, in the order Arhiva::evaluariCopil gives.
    QList<qint64> EvaluariCopil(qint64 id) const;
    // Whether part of the list is still being read.
    bool SeIncarca() const { return m_rest != nullptr; }
    // Waits for the rest of the list, if it is still being read, and shows it.
    void TerminaIncarcarea();
    // Shows only the rows whose surname and first name hold every word typed, whatever the
    // case and the accents.
    void Cauta(const QString& text);

    const RandArhiva& Rand(int rand) const; // a row as shown
    // The row shown for that evaluation, or -1.
    int RandulFisei(qint64 id) const;
    // An evaluation of the list, shown or not (nullptr when the list does not hold it).
    const RandArhiva* Fisa(qint64 id) const;
    const RandArhiva* FisaDupaUid(const QUuid& uid) const;
    QList<RandArhiva> RanduriAfisate() const;
    int NumarTotal() const { return m_rest ? m_total : int(m_randuri.size()); }
    int NumarSectiuni() const { return int(m_titluri.size()); }

    int rowCount(const QModelIndex& parinte = QModelIndex()) const override;
    int columnCount(const QModelIndex& parinte = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int sectiune, Qt::Orientation orientare, int rol = Qt::DisplayRole) const override;
    void sort(int coloana, Qt::SortOrder ordine = Qt::AscendingOrder) override;

signals:
    // The whole list is shown; eroare says why it could not be read, empty when it was.
    void incarcata(const QString& eroare);

private:
    void preiaRestul();
    void puneRanduri(QList<RandArhiva> randuri);
    void sorteaza();
    void asazaSectiunile();
    // The section of row rand (of m_randuri) under a section's column, nullptr where its
    // edition has none of that title.
    const RezultatRand* sectiunea(int rand, int coloana) const;
    double procent(int rand, int coloana) const;
    QString textCelula(int rand, int coloana) const;
    void filtreaza();
    const std::vector<QString>& cheiText(int coloana);

    QList<RandArhiva> m_randuri;
    // The sections' columns: every title of the editions the rows use, matched by title,
    // so that a section stands under its own heading whatever edition it was scored in.
    QStringList m_titluri;
    std::vector<std::vector<int>> m_locuri; // for each list of titles met: each column's section in it, or -1
    std::vector<int> m_felRand;             // for each row: which of those lists it has
    std::vector<int> m_ordine;              // every row, in the order chosen
    std::vector<int> m_afisate;             // the rows found, in that order
    QString m_cheie;                        // the search as CheieCautare gives it
    // Every row's search key one after another, and where each begins (one more: the end).
    QString m_chei;
    std::vector<qsizetype> m_inceputChei;
    int m_coloana = -1; // the order chosen: a column (none: the archive's), and its way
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
