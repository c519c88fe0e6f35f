/*
 * Turns an evaluation into RTF, reads that into a QTextDocument and renders it as PDF bytes.
 * Failures travel as text, empty meaning success, and one in an early stage returns before
 * anything is written to cale.
 */
#include "app/SalvareFisaPDF.h"

#include "evaluare/Evaluare.h"
#include "printing/DocumentPdf.h"
#include "questionnaire/TipulSectiune.h"
#include "rtf/CititorRTF.h"
#include "rtf/ScriitorRTF.h"
#include "scoring/Punctaj.h"
#include "sheet/SalvareFisaRTF.h"

#include <QTextDocument>

QString ConstruiesteDocumentFisa(const Evaluare& evaluare, QTextDocument& document)
{
    QString text;
    try {
        text = ConstruiesteFisaRTF(evaluare);
    } catch (const EroarePunctaj& e) {
        // Only a section whose stored percentage cannot be shown gets here.
        return e.mesaj();
    }
    // The document is only filled here, so no undo history is kept.
    document.setUndoRedoEnabled(false);
    if (!CitesteRTF(OctetiRTF(text), document))
        return QStringLiteral("fisa nu a putut fi citita.");
    return {};
}

QString TitluFisa(const Evaluare& evaluare)
{
    // Both names go in with one arg call, so a "%2" typed in the first is not replaced by the
    // second.
    return QStringLiteral("Fisa %1 %2")
        .arg(evaluare.Persoana(CampPersoana::Nume), evaluare.Persoana(CampPersoana::Prenume))
        .simplified();
}

RezultatScriere SalveazaFisaPDF(const Evaluare& evaluare, const QString& cale)
{
    QTextDocument document;
    const QString eroare = ConstruiesteDocumentFisa(evaluare, document);
    // The last character goes: "fisa nu a putut fi citita." is passed on without its full stop.
    if (!eroare.isEmpty())
        return {false, MotivScriereEsuata(cale, eroare.chopped(1))};
    const DocumentPdf pdf = ScriePdf(document, TitluFisa(evaluare),
                                     evaluare.Persoana(CampPersoana::NumeCompletator).simplified());
    if (!pdf.eroare.isEmpty())
        return {false, MotivScriereEsuata(cale, pdf.eroare.chopped(1))};
    // The sheet is a child's health data: readable by its owner only.
    return ScrieAtomic(cale, pdf.octeti, true);
}
