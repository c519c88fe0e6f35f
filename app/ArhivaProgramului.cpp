#include "app/ArhivaProgramului.h"

#include "app/ActiuneInAsteptare.h"
#include "app/ArhivareEvaluare.h"
#include "app/Program.h"
#include "app/StarePornire.h"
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

// The evaluation offered at start, until the question is answered.
std::optional<FisaArhivata> gOferita;

// What the start said when the archive could not be opened.
QString gMotivNefolosibila;

void intreaba(Actiune actiune, const QString& text);

// ", cu Editia 2 din 15.12.2026" (and whether it is an older one), empty when the archive
// can't say.
QString CuEditia(const FisaArhivata& fisa)
{
    const QString nume = ArhivareEvaluare::Curenta()->NumeEditiei(fisa.sha256Chestionar);
    return nume.isEmpty() ? QString() : QStringLiteral(", cu ") + nume;
}

void intreabaDacaContinua(const FisaArhivata& fisa)
{
    gOferita = fisa;
    intreaba(Actiune::ContinuaFisa,
             QStringLiteral("Exista o fisa %1: %2, inceputa la %3%4. O continuati?")
                 .arg(TextStare(StareRand::Neterminata, RandDinFisa(fisa).sectiuni),
                      NumeCopil(fisa.nume, fisa.prenume),
                      fisa.creata.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")),
                      CuEditia(fisa)));
}

// The copy offered at start in place of a damaged archive, until the question is answered, and
// what the opening said of the damaged one.
std::optional<CopieGasita> gCopiaOferita;
QString gMesajDeteriorata;

void intreaba(Actiune actiune, const QString& text)
{
    ActiuneInAsteptare::Instanta().SeteazaActiune(actiune);
    auto* intrebare = Ferestre::Ia<frmIB>(IdFereastra::frmIB);
    intrebare->lblCaption->setText(QStringLiteral("ATENTIE"));
    intrebare->lblMessage->setText(text);
    Ferestre::Arata(IdFereastra::frmIB);
}

// A damaged archive moved aside at opening: its newest good copy is offered instead of the
// new empty one. False when there is none (the opening's message says what was done).
bool oferaCopia(const QString& mesaj)
{
    const CopieGasita copie = UltimaCopieBuna(ArhivareEvaluare::Curenta()->Cale());
    if (copie.cale.isEmpty())
        return false;
    gCopiaOferita = copie;
    gMesajDeteriorata = mesaj;
    intreaba(Actiune::FolosesteCopia, QStringLiteral("Arhiva este deteriorata. Folositi copia din %1?")
                                          .arg(copie.moment.toString(QStringLiteral("dd.MM.yyyy hh:mm"))));
    return true;
}

} // namespace

void PornesteArhiva(Program& program)
{
    ArhivareEvaluare* arhivare = ArhivareEvaluare::Curenta();
    if (arhivare == nullptr)
        return;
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
    program.Trimitere().Porneste();
    if (!mesaj.isEmpty()) {
        if (!arhivare->Deschisa())
            gMotivNefolosibila = mesaj;
        else if (!arhivare->MutataCaDeteriorata().isEmpty() && oferaCopia(mesaj))
            return;
        AfiseazaMesaj(kCaptiune, mesaj);
        return;
    }
    QStringList deteriorate;
    if (const std::optional<FisaArhivata> fisa = arhivare->Neterminata(&deteriorate))
        intreabaDacaContinua(*fisa);
    else if (!deteriorate.isEmpty())
        AfiseazaMesaj(kCaptiune, deteriorate.join(QLatin1Char('\r')) +
                                     QStringLiteral("\rO copie a arhivei o poate avea intreaga "
                                                    "(velmora-arhiva restore)."));
}

void ContinuaFisaDa()
{
    ActiuneInAsteptare::Instanta().SeteazaActiune(Actiune::Niciuna);
    Ferestre::Inchide(IdFereastra::frmIB);
    ArhivareEvaluare* arhivare = ArhivareEvaluare::Curenta();
    if (!gOferita || arhivare == nullptr)
        return;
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
    Ferestre::Arata(IdFereastra::frmMain);
    Ferestre::Inchide(IdFereastra::frmDate);
}

void ContinuaFisaNu()
{
    ActiuneInAsteptare::Instanta().SeteazaActiune(Actiune::Niciuna);
    ArhivareEvaluare* arhivare = ArhivareEvaluare::Curenta();
    if (gOferita && arhivare != nullptr)
        arhivare->Renunta(*gOferita);
    gOferita.reset();
}

void FolosesteCopiaDa()
{
    ActiuneInAsteptare::Instanta().SeteazaActiune(Actiune::Niciuna);
    Ferestre::Inchide(IdFereastra::frmIB);
    ArhivareEvaluare* arhivare = ArhivareEvaluare::Curenta();
    if (!gCopiaOferita || arhivare == nullptr)
        return;
    const CopieGasita copie = *gCopiaOferita;
    gCopiaOferita.reset();
    const QString deteriorata = arhivare->MutataCaDeteriorata();
    try {
        arhivare->FolosesteCopia(copie.cale);
    } catch (const EroareArhiva& e) {
        AfiseazaMesaj(kCaptiune,
                      gMesajDeteriorata + QStringLiteral("\rCopia nu a putut fi folosita.\r") + e.mesaj());
        return;
    }
    AfiseazaMesaj(
        kCaptiune,
        QStringLiteral("Arhiva a fost inlocuita cu copia din %1 ('%2'). Arhiva deteriorata a fost "
                       "pastrata sub numele '%3'.")
            .arg(copie.moment.toString(QStringLiteral("dd.MM.yyyy hh:mm")), copie.cale, deteriorata));
}

void FolosesteCopiaNu()
{
    ActiuneInAsteptare::Instanta().SeteazaActiune(Actiune::Niciuna);
    gCopiaOferita.reset();
    AfiseazaMesaj(kCaptiune, gMesajDeteriorata);
}

QString MotivArhivaNefolosibila()
{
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
    if (ArhivareEvaluare* arhivare = ArhivareEvaluare::Curenta())
        arhivare->Salvata(cale);
}

void ArhiveazaTiparirea(const QString& imprimanta)
{
    if (ArhivareEvaluare* arhivare = ArhivareEvaluare::Curenta())
        arhivare->Tiparita(imprimanta);
}
