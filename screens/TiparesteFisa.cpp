/*
 * Runs the print as a chain of steps, each needing the one before: find the default printer, show
 * frmPrint, write the sheet as RTF, load it into that window's rtfPrint, and print from there. The
 * first step that fails leaves through OpresteTiparirea with its reason.
 */
#include "screens/TiparesteFisa.h"

#include "printing/Imprimare.h"
#include "questionnaire/TipulSectiune.h"
#include "rtf/CititorRTF.h"
#include "screens/ArhivaProgramului.h"
#include "screens/frmPrint.h"
#include "sheet/SalvareFisaRTF.h"
#include "shell/Ferestre.h"
#include "shell/Mesaje.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

namespace
{

// The staging file of the print, in the current folder.
const QString kFisierTemporar = QStringLiteral("temp.rtf");

// The result is false in every case, so a failing step can report and return in one statement.
bool OpresteTiparirea(const QString& motiv)
{
    Ferestre::Inchide(IdFereastra::frmPrint);
    AfiseazaMesaj(QStringLiteral("Eroare"), motiv + QStringLiteral("\rFisa nu a fost tiparita."));
    return false;
}

} // namespace

bool TiparesteFisa()
{
    const QPrinterInfo implicita = QPrinterInfo::defaultPrinter();
    if (implicita.isNull())
        return OpresteTiparirea(QStringLiteral("Nu este instalata nicio imprimanta."));

    auto* fereastra = Ferestre::Ia<frmPrint>(IdFereastra::frmPrint);
    if (fereastra == nullptr)
        return OpresteTiparirea(QStringLiteral("Fereastra de tiparire nu a putut fi deschisa."));
    fereastra->lblImprimanta->setText(implicita.printerName());
    Ferestre::Arata(IdFereastra::frmPrint);
    // Drawn at once: the print runs to its end before the event loop gets a turn.
    fereastra->repaint();

    const RezultatScriere scriere = SalveazaFisaRTF(kFisierTemporar);
    if (!scriere.reusit)
        return OpresteTiparirea(scriere.motiv);
    const QString citire = IncarcaFisierRTF(kFisierTemporar, *fereastra->rtfPrint);
    if (!citire.isEmpty())
        return OpresteTiparirea(citire);

    QPrinter imprimanta(implicita, QPrinter::HighResolution);
    // simplified trims the ends and joins runs of blanks, so an empty gPrenume leaves no trailing
    // blank in the job's name.
    imprimanta.setDocName(QStringLiteral("Fisa %1 %2").arg(gNume, gPrenume).simplified());
    const RezultatTiparire rezultat = TiparesteRTF(*fereastra->rtfPrint, imprimanta, kMargineStanga,
                                                   kMargineSus, kMargineDreapta, kMargineJos);
    if (!rezultat.reusit)
        return OpresteTiparirea(rezultat.mesaj);
    // Reached only after TiparesteRTF reports success, so a failed print never gets here.
    ArhiveazaTiparirea(implicita.printerName());
    return true;
}
