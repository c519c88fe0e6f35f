#include "shell/Ferestre.h"

#include "shell/frmIB.h"
#include "shell/frmMB.h"

#include <QCoreApplication>
#include <QPointer>
#include <array>

namespace
{

constexpr int kNumarFerestre = 9;

struct Intrare {
    Ferestre::Fabrica fabrica;
    QPointer<QWidget> fereastra;
    // The object the registry still counts as loaded; cleared as soon as the window is
    // closed, so that its later destruction is not counted twice.
    QObject* incarcata = nullptr;
    bool inConstructie = false;
};

std::array<Intrare, kNumarFerestre>& tabel()
{
    static std::array<Intrare, kNumarFerestre> intrari = [] {
        std::array<Intrare, kNumarFerestre> t;
        // The two boxes belong to the shell; the program may still register its own.
        t[int(IdFereastra::frmMB)].fabrica = [] { return new frmMB; };
        t[int(IdFereastra::frmIB)].fabrica = [] { return new frmIB; };
        return t;
    }();
    return intrari;
}

std::function<void()>& laSfarsit()
{
    static std::function<void()> f = [] { QCoreApplication::exit(0); };
    return f;
}

Intrare& intrare(IdFereastra id)
{
    return tabel()[static_cast<int>(id)];
}

bool niciunaIncarcata()
{
    for (const Intrare& i : tabel()) {
        if (i.incarcata || i.inConstructie)
            return false;
    }
    return true;
}

void verificaSfarsit()
{
    if (niciunaIncarcata() && laSfarsit())
        laSfarsit()();
}

} // namespace

namespace Ferestre
{

void Inregistreaza(IdFereastra id, Fabrica fabrica)
{
    intrare(id).fabrica = std::move(fabrica);
}

QWidget* Ia(IdFereastra id)
{
    Intrare& i = intrare(id);
    if (i.fereastra)
        return i.fereastra;
    // A window's load step may ask for itself (the splash skins itself from its own
    // lists); it is not there yet, so the caller goes on without it.
    if (i.inConstructie || !i.fabrica)
        return nullptr;

    i.inConstructie = true;
    QWidget* w = i.fabrica();
    i.inConstructie = false;
    if (!w)
        return nullptr;
    i.fereastra = w;
    i.incarcata = w;
    QObject::connect(w, &QObject::destroyed, [id](QObject* obiect) {
        Intrare& e = intrare(id);
        if (e.incarcata != obiect)
            return;
        // Destroyed without going through Inchide.
        e.incarcata = nullptr;
        e.fereastra = nullptr;
        verificaSfarsit();
    });
    return w;
}

QWidget* DacaExista(IdFereastra id)
{
    return intrare(id).fereastra;
}

bool EsteIncarcata(IdFereastra id)
{
    return DacaExista(id) != nullptr;
}

void Arata(IdFereastra id)
{
    QWidget* w = Ia(id);
    if (!w)
        return;
    w->show();
    w->raise();
    w->activateWindow();
}

void Ascunde(IdFereastra id)
{
    if (QWidget* w = DacaExista(id))
        w->hide();
}

void Inchide(IdFereastra id)
{
    Intrare& i = intrare(id);
    QWidget* w = i.fereastra;
    if (!w)
        return;
    i.fereastra = nullptr;
    i.incarcata = nullptr;
    w->hide();
    w->deleteLater();
    verificaSfarsit();
}

void SeteazaActivata(IdFereastra id, bool activata)
{
    if (QWidget* w = Ia(id))
        w->setEnabled(activata);
}

void InchideToate()
{
    for (IdFereastra id : {IdFereastra::frmTest, IdFereastra::frmMain, IdFereastra::frmSalveaza,
                           IdFereastra::frmNF, IdFereastra::frmDate, IdFereastra::frmMB, IdFereastra::frmIB,
                           IdFereastra::frmSplash, IdFereastra::frmPrint})
        Inchide(id);
}

void SeteazaLaSfarsit(std::function<void()> f)
{
    laSfarsit() = std::move(f);
}

} // namespace Ferestre
