#pragma once

#include "archive/Arhiva.h"
#include "archive/records/ChestionareArhiva.h"
#include "sheet/CitireFisa.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

struct ChestionarCitit;

// A service's sheets of past years brought into the archive: each sheet read back (CitireFisa),
// matched to an edition of the questionnaire by its texts, scored again from its answers and kept
// as a saved evaluation, then the evaluations of one child linked in date order. A sheet whose
// texts no edition has brings its own: an edition built from the sheet's texts, marked as read
// from sheets (ChestionarArhivat::dinFise, its variants' points unknown), the sheet's printed
// totals kept as the results; the later sheets of that questionnaire match it by its texts.
//
// The RTF is read by the caller's reader (the RTF reader is Qt Gui, a layer this one does not
// use): it hands the paragraphs' text, or nullopt for bytes that are no RTF.
using ParagrafeDinRTF = std::function<std::optional<QStringList>(const QByteArray&)>;

enum class SoartaFisa {
    Importata,
    Sarita,   // the same sheet (the same bytes) is in the archive already
    Refuzata, // with the reason
};

struct RezultatFisaVeche {
    QString cale;
    SoartaFisa soarta = SoartaFisa::Refuzata;
    QString motiv;
    qint64 id = 0; // the evaluation it became, or the one already there
    // Imported with an edition built from the sheets, which this evaluation brought into the
    // archive.
    bool editieNoua = false;
};

struct RaportFiseVechi {
    QList<RezultatFisaVeche> fise;
    int legaturi = 0; // re-evaluations linked
    int editii = 0;   // editions built from sheets whose questionnaire the archive did not have
    int copii = 0;    // children with at least one of them
    // Evaluations with the same names and another address: perhaps the same child, not linked.
    QStringList indoielnice;

    int numar(SoartaFisa soarta) const;
};

class ImportFise
{
public:
    // curent: the questionnaire the program would start with, matched besides the editions kept
    // (and kept with the first sheet made with it).
    ImportFise(Arhiva& arhiva, ParagrafeDinRTF paragrafe, std::optional<ChestionarArhivat> curent);
    ~ImportFise();

    // One file, in a transaction of its own.
    RezultatFisaVeche importaFisier(const QString& cale);
    // Every file under the folder and its sub-folders, by path; then the links. progres is told
    // each file done with what became of it (and how many are done of how many); when it returns
    // false the import stops there, keeping what was imported, and links what it imported.
    using Progres = std::function<bool(const RezultatFisaVeche& rezultat, int facute, int total)>;
    RaportFiseVechi importaFolder(const QString& folder, const Progres& progres = {});
    // Links the evaluations of the same child (same names and address) in date order, those
    // imported among them; the doubtful ones listed.
    void leagaCopiii(const QList<qint64>& importate, RaportFiseVechi& raport);

    // One evaluation as the links need it.
    struct Evaluata {
        qint64 id;
        QDate zi;
        QDateTime creata;
        QUuid anterioara;
        QString adresa;
    };

private:
    using NumeCopil = std::pair<QString, QString>;
    // Links one child's evaluations in date order; the number of links made.
    int leagaInOrdine(QList<Evaluata> copil);
    struct Editie {
        ChestionarArhivat chestionar;
        std::shared_ptr<const ChestionarCitit> citit;
    };
    QList<Editie>& editii();
    // The edition the sheet's own texts make, kept with the sheet's evaluation; nullopt and why
    // not when its texts can't be kept whole in a questionnaire file. Its titles as the editions
    // have them where they print the same.
    std::optional<Editie> editieDinFisa(const FisaCitita& citita, QString& motiv);
    RezultatFisaVeche pastreaza(const QString& cale, const QByteArray& octeti, const FisaCitita& citita,
                                const Editie& editie, const std::array<Sectiune, kMaxSectiuni>& sectiuni);
    FisaArhivata fisaDin(const FisaCitita& citita, const Editie& editie,
                         const std::array<Sectiune, kMaxSectiuni>& sectiuni) const;

    Arhiva& m_arhiva;
    ParagrafeDinRTF m_paragrafe;
    std::optional<ChestionarArhivat> m_curent;
    std::optional<QList<Editie>> m_editii;
    QHash<qint64, NumeCopil> m_numeImportate;
    // Editions built from sheets in this run whose first evaluation is not kept yet.
    QSet<QString> m_editiiDeNumarat;
};
