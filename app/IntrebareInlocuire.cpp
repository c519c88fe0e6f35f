#include "app/IntrebareInlocuire.h"

#include "app/Program.h"
#include "shell/Ferestre.h"
#include "shell/frmIB.h"

#include <QFileInfo>
#include <QPointer>
#include <memory>
#include <utility>

namespace
{

// The question box's hooks act on the program's pending action. While the box asks about
// a file they are put aside, so that an action left pending elsewhere is neither run nor
// lost by the answer.

// Puts the hooks back in the box, while it is there, and hands out the waiting answer, once.
std::function<void(bool)> Incheie(IntrebareDeschisa& i)
{
    if (!i.deschisa)
        return {};
    i.deschisa = false;
    if (frmIB* cutie = std::exchange(i.cutie, nullptr)) {
        cutie->DecizieDa = std::exchange(i.da, nullptr);
        cutie->DecizieNu = std::exchange(i.nu, nullptr);
    }
    i.da = nullptr;
    i.nu = nullptr;
    return std::exchange(i.raspuns, nullptr);
}

void Raspunde(IntrebareDeschisa& intrebare, bool da)
{
    const std::function<void(bool)> raspuns = Incheie(intrebare);
    if (!raspuns)
        return;
    if (da)
        Ferestre::Inchide(IdFereastra::frmIB);
    raspuns(da);
}

} // namespace

void IntreabaInlocuirea(Program& program, QObject* intrebator, const QString& cale,
                        std::function<void(bool)> raspuns)
{
    IntreabaDaNu(program, intrebator,
                 QStringLiteral("Fisierul '%1' exista deja. Il inlocuiti?").arg(QFileInfo(cale).fileName()),
                 std::move(raspuns));
    if (auto* cutie = qobject_cast<frmIB*>(Ferestre::DacaExista(IdFereastra::frmIB)))
        cutie->IncadreazaNu();
}

void IntreabaDaNu(Program& program, QObject* intrebator, const QString& intrebare,
                  std::function<void(bool)> raspuns)
{
    auto* cutie = Ferestre::Ia<frmIB>(IdFereastra::frmIB);
    if (cutie == nullptr || intrebator == nullptr)
        return;
    IntrebareDeschisa& i = program.IntrebareaDaNu();
    Incheie(i); // a question left open cannot be answered any more
    i.cutie = cutie;
    i.da = std::exchange(cutie->DecizieDa, nullptr);
    i.nu = std::exchange(cutie->DecizieNu, nullptr);
    i.raspuns = std::move(raspuns);
    i.deschisa = true;

    // Yes is the button's click, after the box has enabled the windows again; any other
    // end of this box is a no. The box is asked for by its pointer: a later box is another.
    auto ramas = std::make_shared<bool>(true);
    // The program outlives the asker and the box these run for.
    QObject::connect(cutie->imgDa, &ButonImagine::clicked, intrebator, [ramas, &i] {
        if (std::exchange(*ramas, false))
            Raspunde(i, true);
    });
    QObject::connect(cutie->imgNu, &ButonImagine::clicked, intrebator, [ramas, &i] {
        if (std::exchange(*ramas, false))
            Raspunde(i, false);
    });
    QObject::connect(cutie, &QObject::destroyed, intrebator, [ramas, &i] {
        if (std::exchange(*ramas, false))
            Raspunde(i, false);
    });
    // An asker that goes first takes its question with it.
    QObject::connect(intrebator, &QObject::destroyed, cutie, [ramas, &i] {
        if (std::exchange(*ramas, false))
            Incheie(i);
    });

    cutie->lblCaption->setText(QStringLiteral("ATENTIE"));
    cutie->lblMessage->setText(intrebare);
    Ferestre::Arata(IdFereastra::frmIB);
}
