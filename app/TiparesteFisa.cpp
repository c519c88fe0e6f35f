#include "app/TiparesteFisa.h"

#include "app/ArhivaProgramului.h"
#include "app/FereastraTiparire.h"
#include "app/SalvareFisaPDF.h"
#include "evaluare/Evaluare.h"
#include "printing/Imprimare.h"
#include "questionnaire/TipulSectiune.h"
#include "rtf/CititorRTF.h"
#include "sheet/SalvareFisaRTF.h"
#include "shell/Ferestre.h"
#include "shell/Mesaje.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTextDocument>

namespace
{

// The staging file of the print, in a private temporary folder.
const QString kFisierTemporar = QStringLiteral("temp.rtf");

bool OpresteTiparirea(const QString& motiv)
{
    Ferestre::Inchide(IdFereastra::frmPrint);
    AfiseazaMesaj(QStringLiteral("Eroare"), motiv + QStringLiteral("\rFisa nu a fost tiparita."));
    return false;
}

} // namespace

bool TiparesteFisa(Program& program, const Evaluare& evaluare)
{
    const QPrinterInfo implicita = QPrinterInfo::defaultPrinter();
    if (implicita.isNull())
        return OpresteTiparirea(QStringLiteral("Nu este instalata nicio imprimanta."));
    return TiparesteFisa(program, evaluare, implicita.printerName(), 1);
}

bool TiparesteFisa(Program& program, const Evaluare& evaluare, const QString& numeImprimanta, int copii)
{
    const QPrinterInfo aleasa = QPrinterInfo::printerInfo(numeImprimanta);
    if (aleasa.isNull())
        return OpresteTiparirea(QStringLiteral("Imprimanta '%1' nu este instalata.").arg(numeImprimanta));

    QWidget* fereastra = Ferestre::Ia(IdFereastra::frmPrint);
    auto* tiparire = dynamic_cast<FereastraTiparire*>(fereastra);
    if (tiparire == nullptr)
        return OpresteTiparirea(QStringLiteral("Fereastra de tiparire nu a putut fi deschisa."));
    tiparire->ArataImprimanta(aleasa.printerName());
    Ferestre::Arata(IdFereastra::frmPrint);
    // Drawn at once: the print runs to its end before the event loop gets a turn.
    fereastra->repaint();

    // The copy of the sheet that is printed holds the child's data: it goes to a folder only this
    // user can open, and the folder goes with it when this returns, whatever happened.
    QTemporaryDir dosar(QDir::tempPath() + QStringLiteral("/velmora-tiparire-XXXXXX"));
    if (!dosar.isValid())
        return OpresteTiparirea(QStringLiteral("Folderul temporar al tiparirii nu a putut fi creat in '%1'.")
                                    .arg(QDir::toNativeSeparators(QDir::tempPath())));
    const QString fisierTemporar = dosar.filePath(kFisierTemporar);
    const RezultatScriere scriere = SalveazaFisaRTF(evaluare, fisierTemporar);
    if (!scriere.reusit)
        return OpresteTiparirea(scriere.motiv);
    const QString citire = IncarcaFisierRTF(fisierTemporar, tiparire->FisaTiparita());
    if (!citire.isEmpty())
        return OpresteTiparirea(citire);

    QPrinter imprimanta(aleasa, QPrinter::HighResolution);
    imprimanta.setDocName(TitluFisa(evaluare));
    imprimanta.setCopyCount(copii);
    const RezultatTiparire rezultat = TiparesteRTF(tiparire->FisaTiparita(), imprimanta, kMargineStanga,
                                                   kMargineSus, kMargineDreapta, kMargineJos);
    if (!rezultat.reusit)
        return OpresteTiparirea(rezultat.mesaj);
    ArhiveazaTiparirea(program, aleasa.printerName());
    return true;
}
