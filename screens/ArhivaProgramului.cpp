/*
 * Connects the archive keeper to the windows: opening at start, the offer to resume, and the calls
 * other screens make. PornesteArhiva either shows a message or parks an unfinished evaluation in
 * gOferita and asks about it; ContinuaFisaDa or ContinuaFisaNu later consumes that offer. A reason
 * recorded at start in gMotivNefolosibila is reused when the archive window can't be shown. The
 * functions that need the keeper fetch it again on every call and check it for null.
 */
#include "screens/ArhivaProgramului.h"

#include "archive/ArhivareEvaluare.h"
#include "archive/EroareArhiva.h"
#include "archive/LocatieArhiva.h"
#include "evaluare/Evaluare.h"
#include "evaluare/IncarcareChestionar.h"
#include "screens/StarePornire.h"
#include "screens/TrimitereProgramului.h"
#include "shell/Ferestre.h"
#include "shell/Mesaje.h"
#include "shell/frmIB.h"

#include <optional>

namespace
{

const QString kCaptiune = QStringLiteral("Arhiva");

// The evaluation offered at start, until the question is answered.
std::optional<FisaArhivata> gOferita;

// What the start said when the archive could not be opened.
QString gMotivNefolosibila;

void intreabaDacaContinua(const FisaArhivata& fisa)
{
    // The answer arrives later, in a function without parameters, so the evaluation and the
    // pending action must both be set before the box is shown.
    gOferita = fisa;
    Evaluare::Instanta().SeteazaActiune(Actiune::ContinuaFisa);
    auto* intrebare = Ferestre::Ia<frmIB>(IdFereastra::frmIB);
    intrebare->lblCaption->setText(QStringLiteral("ATENTIE"));
    intrebare->lblMessage->setText(
        QStringLiteral("Exista o fisa neterminata: %1 %2, inceputa la %3. O continuati?")
            .arg(fisa.nume, fisa.prenume,
                 fisa.creata.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"))));
    Ferestre::Arata(IdFereastra::frmIB);
}

} // namespace

void PornesteArhiva()
{
    ArhivareEvaluare* arhivare = ArhivareEvaluare::Curenta();
    if (arhivare == nullptr)
        return;
    // Connected before Deschide, so that a signal sent during opening is shown too. Run this
    // function once per keeper: a second run would connect the lambdas again and double each
    // message.
    QObject::connect(arhivare, &ArhivareEvaluare::scriereEsuata, arhivare, [](const QString& motiv) {
        AfiseazaMesaj(kCaptiune, QStringLiteral("Fisa nu a putut fi pastrata in arhiva.\r%1\rLucrul "
                                                "continua; fisa va fi pastrata intreaga la urmatorul pas "
                                                "care reuseste.")
                                     .arg(motiv));
    });
    QObject::connect(arhivare, &ArhivareEvaluare::arhivaRepornita, arhivare,
                     [](const QString& mesaj) { AfiseazaMesaj(kCaptiune, mesaj); });
    QString mesaj;
    try {
        // The edition the program read, wherever it was found.
        mesaj = EditiaCurenta()
                    ? arhivare->Deschide(CaleImplicitaArhiva())
                    : arhivare->Deschide(CaleImplicitaArhiva(), gCaleAplicatie + QStringLiteral("resc.dat"));
    } catch (const EroareArhiva& e) {
        mesaj = QStringLiteral("Fisele nu pot fi pastrate in arhiva.\r%1").arg(e.mesaj());
    }
    // Logged in at start: the steps go to the server from now on.
    TrimitereProgramului::Instanta().Porneste();
    // A message takes the place of the question: even when the archive did open, the unfinished
    // evaluation is not offered in this run of the function. The reason is kept only if the
    // archive stayed closed.
    if (!mesaj.isEmpty()) {
        if (!arhivare->Deschisa())
            gMotivNefolosibila = mesaj;
        AfiseazaMesaj(kCaptiune, mesaj);
        return;
    }
    if (const std::optional<FisaArhivata> fisa = arhivare->Neterminata())
        intreabaDacaContinua(*fisa);
}

void ContinuaFisaDa()
{
    Evaluare::Instanta().SeteazaActiune(Actiune::Niciuna);
    Ferestre::Inchide(IdFereastra::frmIB);
    ArhivareEvaluare* arhivare = ArhivareEvaluare::Curenta();
    if (!gOferita || arhivare == nullptr)
        return;
    // Copied before the reset, which destroys the stored value. Clearing the offer first means a
    // failed Continua can't be answered a second time.
    const FisaArhivata fisa = *gOferita;
    gOferita.reset();
    try {
        arhivare->Continua(fisa);
    } catch (const EroareEvaluare& e) {
        AfiseazaMesaj(
            kCaptiune,
            QStringLiteral("Fisa neterminata nu poate fi continuata; a ramas in arhiva.\r%1").arg(e.mesaj()));
        return;
    }
    // Reached only when Continua did not throw; after a failure the data form stays as it was.
    Ferestre::Arata(IdFereastra::frmMain);
    Ferestre::Inchide(IdFereastra::frmDate);
}

void ContinuaFisaNu()
{
    Evaluare::Instanta().SeteazaActiune(Actiune::Niciuna);
    ArhivareEvaluare* arhivare = ArhivareEvaluare::Curenta();
    if (gOferita && arhivare != nullptr)
        arhivare->Renunta(*gOferita);
    gOferita.reset();
}

QString MotivArhivaNefolosibila()
{
    // An empty reason gives no line break either, so callers can append the result
    // unconditionally.
    return gMotivNefolosibila.isEmpty() ? QString() : QLatin1Char('\r') + gMotivNefolosibila;
}

void ArataArhiva()
{
    ArhivareEvaluare* arhivare = ArhivareEvaluare::Curenta();
    if (arhivare == nullptr || !arhivare->Deschisa()) {
        AfiseazaMesaj(kCaptiune, QStringLiteral("Arhiva nu poate fi folosita.") + MotivArhivaNefolosibila());
        return;
    }
    Ferestre::Arata(IdFereastra::frmArhiva);
}

bool ExecutaInArhiva(const std::function<void(Arhiva&)>& lucru, const QString& ceFacea)
{
    ArhivareEvaluare* arhivare = ArhivareEvaluare::Curenta();
    try {
        // A missing keeper is thrown as an archive error to share the message below. Other
        // exception types from lucru are not caught here and reach the caller.
        if (arhivare == nullptr)
            throw EroareArhiva(QStringLiteral("Arhiva nu este deschisa."));
        arhivare->Executa(lucru);
    } catch (const EroareArhiva& e) {
        AfiseazaMesaj(kCaptiune, ceFacea + QLatin1Char('\r') + e.mesaj());
        return false;
    }
    return true;
}

void ArhiveazaSalvarea(const QString& cale)
{
    // Without a keeper the save goes unrecorded, and the caller gets no sign of it.
    if (ArhivareEvaluare* arhivare = ArhivareEvaluare::Curenta())
        arhivare->Salvata(cale);
}

void ArhiveazaTiparirea(const QString& imprimanta)
{
    if (ArhivareEvaluare* arhivare = ArhivareEvaluare::Curenta())
        arhivare->Tiparita(imprimanta);
}
