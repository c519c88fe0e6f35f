#pragma once

#include "archive/RandArhiva.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <vector>

// The archive's list as the archive window's table shows it. The rows are read once; the
// search and the sorting work here, in memory, on indexes into them, so that ten thousand
// evaluations stay quick to search as one types.
class ModelArhiva : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Coloana { Nume, Prenume, Varsta, DataCompletarii, Evaluator, Stare, Modificata, PrimaSectiune };
    // A section's percentage (double), for the bar; none for a section not scored.
    static constexpr int RolProcent = Qt::UserRole + 1;

    explicit ModelArhiva(QObject* parinte = nullptr);

    // The rows as the archive lists them, the most recently changed first. The search
    // typed so far is kept; the order goes back to the most recent first.
    void SeteazaRanduri(QList<RandArhiva> randuri);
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
    int NumarTotal() const { return int(m_randuri.size()); }
    int NumarSectiuni() const { return int(m_titluri.size()); }

    int rowCount(const QModelIndex& parinte = QModelIndex()) const override;
    int columnCount(const QModelIndex& parinte = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int sectiune, Qt::Orientation orientare, int rol = Qt::DisplayRole) const override;
    void sort(int coloana, Qt::SortOrder ordine = Qt::AscendingOrder) override;

private:
    QString textCelula(const RandArhiva& r, int coloana) const;
    void filtreaza();
    const std::vector<QString>& cheiText(int coloana);

    QList<RandArhiva> m_randuri;
    QStringList m_titluri;      // the sections' titles, from the newest row that has each
    std::vector<int> m_ordine;  // every row, in the order chosen
    std::vector<int> m_afisate; // the rows found, in that order
    QString m_cheie;            // the search as CheieCautare gives it
    // Made the first time a column of text is sorted: its texts without accents or case.
    QHash<int, std::vector<QString>> m_cheiSortare;
};
