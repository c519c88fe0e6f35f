/*
 * Ties the archive keeper to the message and question windows. The start opens the archive and may
 * leave one question pending: the offer is stored in IntrebariPornirii, the action is set, and the
 * matching Da or Nu function later takes the offer from there and clears it. The remaining
 * functions let the screens run work on the archive and pass saves and prints on to the keeper.
 * The start must come first, since it connects the keeper's failure messages and opens the
 * archive.
 */
#include "app/ArhivaProgramului.h"

#include "app/ActiuneInAsteptare.h"
#include "app/ArhivareEvaluare.h"
#include "app/Program.h"
#include "archive/local/CopieArhiva.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/ListaArhiva.h"
#include "archive/records/LocatieArhiva.h"
#include "evaluare/Evaluare.h"
#include "evaluare/IncarcareChestionar.h"
#include "shell/Ferestre.h"
#include "shell/Mesaje.h"
#include "shell/frmIB.h"

#include <optional>

namespace
{

const QString kCaptiune = QStringLiteral("Arhiva");

void intreaba(Program& program, Actiune actiune, const QString& text);

// ", cu Editia 2 din 15.12.2026" (and whether it is an older one), empty when the archive
// can't say.
QString CuEditia(ArhivareEvaluare& arhivare, const FisaArhivata& fisa)
{
    const QString nume = arhivare.NumeEditiei(fisa.sha256Chestionar);
    return nume.isEmpty() ? QString() : QStringLiteral(", cu ") + nume;
}

void intreabaDacaContinua(Program& program, const FisaArhivata& fisa)
{
    // Stored before asking: the box carries only text, so ContinuaFisaDa and ContinuaFisaNu find
    // the evaluation here.
    program.IntrebariPornirii().oferita = fisa;
    // The four texts go into a single arg call, which replaces all the markers in one pass; with
    // chained calls, a name containing "%3" would itself be filled in.
    intreaba(program, Actiune::ContinuaFisa,
             QStringLiteral("Exista o fisa %1: %2, inceputa la %3%4. O continuati?")
                 .arg(TextStare(StareRand::Neterminata, RandDinFisa(fisa).sectiuni),
                      NumeCopil(fisa.nume, fisa.prenume),
                      fisa.creata.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")),
                      CuEditia(*program.Arhivare(), fisa)));
}

void intreaba(Program& program, Actiune actiune, const QString& text)
{
    // Set before the box is shown, so that no answer can meet the action of an earlier question.
    program.Actiunea().SeteazaActiune(actiune);
    auto* intrebare = Ferestre::Ia<frmIB>(IdFereastra::frmIB);
    intrebare->lblCaption->setText(QStringLiteral("ATENTIE"));
    intrebare->lblMessage->setText(text);
    Ferestre::Arata(IdFereastra::frmIB);
}

// A damaged archive moved aside at opening: its newest good copy is offered instead of the
// new empty one. False when there is none (the opening's message says what was done).
bool oferaCopia(Program& program, const QString& mesaj)
{
    const CopieGasita copie = UltimaCopieBuna(program.Arhivare()->Cale());
    if (copie.cale.isEmpty())
        return false;
    program.IntrebariPornirii().copiaOferita = copie;
    // Held back while the question is open: FolosesteCopiaNu shows it, and FolosesteCopiaDa puts
    // it before the reason when the copy fails.
    program.IntrebariPornirii().mesajDeteriorata = mesaj;
    intreaba(program, Actiune::FolosesteCopia,
             QStringLiteral("Arhiva este deteriorata. Folositi copia din %1?")
                 .arg(copie.moment.toString(QStringLiteral("dd.MM.yyyy hh:mm"))));
    return true;
}

} // namespace

void PornesteArhiva(Program& program)
{
    ArhivareEvaluare* arhivare = program.Arhivare();
    if (arhivare == nullptr)
        return;
    // Connected before the opening, because Deschide can already emit scriereEsuata while it
    // stores the current edition.
    QObject::connect(arhivare, &ArhivareEvaluare::scriereEsuata, arhivare, [](const QString& motiv) {
        AfiseazaMesaj(kCaptiune, QStringLiteral("Fisa nu a putut fi pastrata in arhiva.\r%1\rLucrul "
                                                "continua; fisa va fi pastrata intreaga la urmatorul pas "
                                                "care reuseste.")
                                     .arg(motiv));
    });
    QObject::connect(arhivare, &ArhivareEvaluare::arhivaRepornita, arhivare,
                     [](const QString& mesaj) { AfiseazaMesaj(kCaptiune, mesaj); });
    QString mesaj;
    // With a current edition its stored SHA-256 selects the evaluations; without one the keeper
    // computes it from resc.dat in the program's folder.
    try {
        // The edition the program read, wherever it was found.
        mesaj = program.Evaluarea().EditiaCurenta()
                    ? arhivare->Deschide(CaleImplicitaArhiva())
                    : arhivare->Deschide(CaleImplicitaArhiva(),
                                         program.StarePornirii().caleAplicatie + QStringLiteral("resc.dat"));
    } catch (const EroareArhiva& e) {
        mesaj = QStringLiteral("Fisele nu pot fi pastrate in arhiva.\r%1").arg(e.mesaj());
    }
    // Logged in at start: the steps go to the server from now on.
    program.Trimitere().Porneste();
    // Any message ends the start here, so an unfinished evaluation is looked for only after a
    // silent opening. An unopened archive leaves its reason for later messages; one moved aside
    // shows the copy question instead of the message, or the message itself when no good copy
    // exists.
    if (!mesaj.isEmpty()) {
        if (!arhivare->Deschisa())
            program.IntrebariPornirii().motivNefolosibila = mesaj;
        else if (!arhivare->MutataCaDeteriorata().isEmpty() && oferaCopia(program, mesaj))
            return;
        AfiseazaMesaj(kCaptiune, mesaj);
        return;
    }
    // Filled with the evaluations passed over as damaged; they are named only when no readable one
    // is found to offer.
    QStringList deteriorate;
    if (const std::optional<FisaArhivata> fisa = arhivare->Neterminata(&deteriorate))
        intreabaDacaContinua(program, *fisa);
    else if (!deteriorate.isEmpty())
        AfiseazaMesaj(kCaptiune, deteriorate.join(QLatin1Char('\r')) +
                                     QStringLiteral("\rO copie a arhivei o poate avea intreaga "
                                                    "(velmora-arhiva restore)."));
}

void ContinuaFisaDa(Program& program)
{
    program.Actiunea().SeteazaActiune(Actiune::Niciuna);
    Ferestre::Inchide(IdFereastra::frmIB);
    ArhivareEvaluare* arhivare = program.Arhivare();
    std::optional<FisaArhivata>& oferita = program.IntrebariPornirii().oferita;
    if (!oferita || arhivare == nullptr)
        return;
    // Copied out first, since oferita refers to the program's own state and the reset destroys its
    // content. A second yes then finds nothing and returns.
    const FisaArhivata fisa = *oferita;
    oferita.reset();
    try {
        // Neterminata left this evaluation locked for the program, so Continua keeps that lock
        // instead of taking a new one.
        arhivare->Continua(fisa);
    } catch (const EroareEvaluare& e) {
        AfiseazaMesaj(
            kCaptiune,
            QStringLiteral("Fisa neterminata nu poate fi continuata; a ramas in arhiva.\r%1").arg(e.mesaj()));
        return;
    }
    Ferestre::Arata(IdFereastra::frmMain);
    Ferestre::Inchide(IdFereastra::frmDate);
}

void ContinuaFisaNu(Program& program)
{
    program.Actiunea().SeteazaActiune(Actiune::Niciuna);
    ArhivareEvaluare* arhivare = program.Arhivare();
    std::optional<FisaArhivata>& oferita = program.IntrebariPornirii().oferita;
    // Renunta queues the evaluation as closed and gives its lock back only after that write.
    if (oferita && arhivare != nullptr)
        arhivare->Renunta(*oferita);
    oferita.reset();
}

void FolosesteCopiaDa(Program& program)
{
    program.Actiunea().SeteazaActiune(Actiune::Niciuna);
    Ferestre::Inchide(IdFereastra::frmIB);
    ArhivareEvaluare* arhivare = program.Arhivare();
    std::optional<CopieGasita>& copiaOferita = program.IntrebariPornirii().copiaOferita;
    if (!copiaOferita || arhivare == nullptr)
        return;
    const CopieGasita copie = *copiaOferita;
    copiaOferita.reset();
    // Held by value, so that the last message names the file moved aside at opening, whatever the
    // replacement does to the keeper's own path.
    const QString deteriorata = arhivare->MutataCaDeteriorata();
    try {
        arhivare->FolosesteCopia(copie.cale);
    } catch (const EroareArhiva& e) {
        AfiseazaMesaj(kCaptiune, program.IntrebariPornirii().mesajDeteriorata +
                                     QStringLiteral("\rCopia nu a putut fi folosita.\r") + e.mesaj());
        return;
    }
    AfiseazaMesaj(
        kCaptiune,
        QStringLiteral("Arhiva a fost inlocuita cu copia din %1 ('%2'). Arhiva deteriorata a fost "
                       "pastrata sub numele '%3'.")
            .arg(copie.moment.toString(QStringLiteral("dd.MM.yyyy hh:mm")), copie.cale, deteriorata));
}

void FolosesteCopiaNu(Program& program)
{
    program.Actiunea().SeteazaActiune(Actiune::Niciuna);
    program.IntrebariPornirii().copiaOferita.reset();
    AfiseazaMesaj(kCaptiune, program.IntrebariPornirii().mesajDeteriorata);
}

QString MotivArhivaNefolosibila(const Program& program)
{
    const QString& motiv = program.IntrebariPornirii().motivNefolosibila;
    return motiv.isEmpty() ? QString() : QLatin1Char('\r') + motiv;
}

void ArataArhiva(const Program& program)
{
    const ArhivareEvaluare* arhivare = program.Arhivare();
    if (arhivare == nullptr || !arhivare->Deschisa()) {
        // With a reason kept from the start the text gets a second line; without one it stays this
        // single sentence.
        AfiseazaMesaj(kCaptiune,
                      QStringLiteral("Arhiva nu poate fi folosita.") + MotivArhivaNefolosibila(program));
        return;
    }
    Ferestre::Arata(IdFereastra::frmArhiva);
}

bool ExecutaInArhiva(Program& program, const std::function<void(Arhiva&)>& lucru, const QString& ceFacea)
{
    ArhivareEvaluare* arhivare = program.Arhivare();
    try {
        // Thrown inside the try so that a missing keeper ends in the same message and false result
        // as a closed archive.
        if (arhivare == nullptr)
            throw EroareArhiva(QStringLiteral("Arhiva nu este deschisa."));
        // Waits until lucru has run in the writing thread: it may capture the caller's locals by
        // reference, but must not touch windows. Only EroareArhiva becomes false; other exceptions
        // reach the caller.
        arhivare->Executa(lucru);
    } catch (const EroareArhiva& e) {
        AfiseazaMesaj(kCaptiune, ceFacea + QLatin1Char('\r') + e.mesaj());
        return false;
    }
    return true;
}

void ArhiveazaSalvarea(Program& program, const QString& cale)
{
    // Only null is tested here: Salvata itself does nothing while the archive is closed or the
    // evaluation is only shown, and begins a record if there is none.
    if (ArhivareEvaluare* arhivare = program.Arhivare())
        arhivare->Salvata(cale);
}

void ArhiveazaTiparirea(Program& program, const QString& imprimanta)
{
    // Unlike a save, a print adds only a history entry, with no read-only version and no change of
    // status.
    if (ArhivareEvaluare* arhivare = program.Arhivare())
        arhivare->Tiparita(imprimanta);
}
