#include "shell/Ferestre.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <map>
#include <vector>

namespace
{

struct Intrare {
    Ferestre::DescriereFereastra descriere;
    bool inregistrata = false;
    QPointer<QWidget> fereastra;
    // The object the registry still counts as loaded; cleared as soon as the window is
    // closed, so that its later destruction is not counted twice.
    QObject* incarcata = nullptr;
    bool inConstructie = false;
};

// A map: an entry keeps its place while a window's load step reaches for other windows.
std::map<IdFereastra, Intrare>& tabel()
{
    static std::map<IdFereastra, Intrare> intrari;
    return intrari;
}

std::function<void()>& laSfarsit()
{
    static std::function<void()> f = [] { QCoreApplication::exit(0); };
    return f;
}

Intrare& intrare(IdFereastra id)
{
    return tabel()[id];
}

const Ferestre::DescriereFereastra* descriere(IdFereastra id)
{
    const auto it = tabel().find(id);
    return it != tabel().end() && it->second.inregistrata ? &it->second.descriere : nullptr;
}

// The windows in the order they were last shown, the latest last.
std::vector<IdFereastra>& ordineAfisare()
{
    static std::vector<IdFereastra> ordine;
    return ordine;
}

// Set while the exit closes every window: nothing is brought forward meanwhile.
bool gInchidereGenerala = false;

int rangCutie(IdFereastra id)
{
    const Ferestre::DescriereFereastra* d = descriere(id);
    return d ? d->rangCutie : 0;
}

bool esteCutie(IdFereastra id)
{
    return rangCutie(id) > 0;
}

// The boxes, the lowest first.
QList<IdFereastra> cutiile()
{
    QList<IdFereastra> cutii = Ferestre::InOrdinea(&Ferestre::DescriereFereastra::rangCutie);
    cutii.removeIf([](IdFereastra id) { return !esteCutie(id); });
    return cutii;
}

QWidget* vizibila(IdFereastra id)
{
    const auto it = tabel().find(id);
    if (it == tabel().end())
        return nullptr;
    QWidget* w = it->second.fereastra;
    return w && w->isVisible() ? w : nullptr;
}

bool oCutiePeEcran()
{
    const QList<IdFereastra> cutii = cutiile();
    return std::any_of(cutii.begin(), cutii.end(), [](IdFereastra id) { return vizibila(id) != nullptr; });
}

// The dialog on screen over the window, the one opened last over the one opened last: the
// window's keyboard is its own. nullptr when there is none.
QWidget* dialogDeasupra(QWidget* w)
{
    QWidget* sus = nullptr;
    for (QWidget* copil : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (copil->isWindow() && copil->isVisible() && copil->windowType() != Qt::Popup &&
            copil->windowType() != Qt::ToolTip)
            sus = copil;
    }
    if (sus == nullptr)
        return nullptr;
    QWidget* maiSus = dialogDeasupra(sus);
    return maiSus ? maiSus : sus;
}

void aduceInFata(QWidget* w)
{
    w->raise();
    QWidget* tinta = w;
    if (QWidget* dialog = dialogDeasupra(w)) {
        dialog->raise();
        tinta = dialog;
    }
    tinta->activateWindow();
}

// A message or question box on screen stays above every other window of the program
// and keeps the keyboard, whatever was shown after it: the windows under it are
// disabled, and without a window manager nothing else would bring it back. A box of a higher
// rank goes above a lower one (the message box above the question box, which it may speak for).
bool aduceCutiileInFata()
{
    QWidget* sus = nullptr;
    for (IdFereastra cutie : cutiile()) {
        if (QWidget* w = vizibila(cutie)) {
            w->raise();
            sus = w;
        }
    }
    if (sus)
        sus->activateWindow();
    return sus != nullptr;
}

// The box that has the keyboard while boxes are on screen: the one of the highest rank.
QWidget* cutiaDeSus()
{
    const QList<IdFereastra> cutii = cutiile();
    for (auto it = cutii.rbegin(); it != cutii.rend(); ++it) {
        if (QWidget* w = vizibila(*it))
            return w;
    }
    return nullptr;
}

// The registry's windows and those opened over them (the settings of the shared archive, the
// login, a conflict): a box on screen stays above each of them.
bool esteAlProgramului(const QWindow* fereastra)
{
    const QWidgetList ferestre = QApplication::topLevelWidgets();
    return std::any_of(ferestre.begin(), ferestre.end(),
                       [&](const QWidget* w) { return w->windowHandle() == fereastra; });
}

// A window manager gives the keyboard to the window clicked, disabled or not, and without one
// the keyboard may stay with the window under the pointer when the window that had it goes
// away: either way, while a box is on screen, another window of the program that gets the
// keyboard hands it back to the box, once the events of the change are through.
void dupaSchimbareaFocusului(QWindow* fereastra)
{
    QWidget* cutie = cutiaDeSus();
    if (gInchidereGenerala || !cutie || !fereastra || fereastra == cutie->windowHandle() ||
        !esteAlProgramului(fereastra))
        return;
    QTimer::singleShot(0, cutie, [] {
        QWidget* sus = cutiaDeSus();
        if (sus && QApplication::activeWindow() != sus && !gInchidereGenerala)
            aduceCutiileInFata();
    });
}

// A window opened over another one and kept outside the registry (the export dialogs, the server's
// settings, Qt's file dialog over them) that leaves the screen: the keyboard goes back to the window
// it was opened over. Popups and tooltips hand nothing on: Qt gives the keyboard back itself.
class DupaDialog : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obiect, QEvent* e) override
    {
        if (e->type() == QEvent::Hide && obiect->isWidgetType() && !e->spontaneous()) {
            auto* w = static_cast<QWidget*>(obiect);
            const Qt::WindowType tip = w->windowType();
            if (w->isWindow() && w->parentWidget() != nullptr && tip != Qt::Popup && tip != Qt::ToolTip &&
                tip != Qt::SplashScreen)
                Ferestre::RedaTastatura(w->parentWidget()->window());
        }
        return QObject::eventFilter(obiect, e);
    }
};

void urmaresteFocusul()
{
    static bool conectat = false;
    auto* aplicatie = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (conectat || !aplicatie)
        return;
    conectat = true;
    QObject::connect(aplicatie, &QGuiApplication::focusWindowChanged, aplicatie, dupaSchimbareaFocusului);
    aplicatie->installEventFilter(new DupaDialog(aplicatie));
}

// The window a window belongs to: kept above it (a transient owner, as desktop dialogs have)
// and shown centred on it. A box belongs to the window it speaks for, the one shown last.
QWidget* proprietar(IdFereastra id)
{
    if (esteCutie(id)) {
        const std::vector<IdFereastra>& ordine = ordineAfisare();
        for (auto it = ordine.rbegin(); it != ordine.rend(); ++it) {
            if (esteCutie(*it))
                continue;
            if (QWidget* w = vizibila(*it))
                return w;
        }
        return nullptr;
    }
    if (const Ferestre::DescriereFereastra* d = descriere(id)) {
        for (IdFereastra posibil : d->proprietari) {
            if (QWidget* w = vizibila(posibil))
                return w;
        }
    }
    return nullptr;
}

// Centred on its owner wherever the owner was dragged, and whole on the owner's screen.
void centreazaPe(QWidget* w, const QWidget* stapan)
{
    QPoint pozitie = stapan->geometry().center() - w->rect().center();
    if (const QScreen* ecran = stapan->screen()) {
        const QRect zona = ecran->availableGeometry();
        pozitie.setX(qBound(zona.left(), pozitie.x(), qMax(zona.left(), zona.right() + 1 - w->width())));
        pozitie.setY(qBound(zona.top(), pozitie.y(), qMax(zona.top(), zona.bottom() + 1 - w->height())));
    }
    w->move(pozitie);
}

// Before a window appears: its owner, and its place over it. A window without an owner on
// screen keeps its own place and has none. The owner is given to the X server (WM_TRANSIENT_FOR),
// where it keeps the stacking under a window manager. The boxes get none: Qt counts a window
// with an owner as active along with its owner and would not hand it the keyboard, while the
// registry raises the boxes above everything itself; the offscreen platform has no stacking.
void aseazaLaProprietar(IdFereastra id, QWidget* w)
{
    if (w->isVisible())
        return;
    QWidget* stapan = proprietar(id);
    if (stapan)
        centreazaPe(w, stapan);
    // The platform window is made now, so that its owner is known before it is mapped.
    w->winId();
    if (esteCutie(id) || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    if (QWindow* fereastra = w->windowHandle())
        fereastra->setTransientParent(stapan ? stapan->windowHandle() : nullptr);
}

// After the active window or a box went away, the keyboard goes to a box still on
// screen, else to the window shown last, so that the user is never left without an
// active window (there may be no window manager to choose one).
void activeazaUrmatoarea()
{
    if (gInchidereGenerala || aduceCutiileInFata())
        return;
    const std::vector<IdFereastra>& ordine = ordineAfisare();
    for (auto it = ordine.rbegin(); it != ordine.rend(); ++it) {
        if (QWidget* w = vizibila(*it)) {
            aduceInFata(w);
            return;
        }
    }
}

// Called when a window leaves the screen: hands the keyboard on if it had it.
void dupaDisparitie(IdFereastra id, QWidget* w)
{
    auto& ordine = ordineAfisare();
    ordine.erase(std::remove(ordine.begin(), ordine.end(), id), ordine.end());
    if (esteCutie(id) || QApplication::activeWindow() == w || QApplication::activeWindow() == nullptr)
        activeazaUrmatoarea();
}

bool niciunaIncarcata()
{
    for (const auto& [id, i] : tabel()) {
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

void Inregistreaza(DescriereFereastra d)
{
    Intrare& i = intrare(d.id);
    i.descriere = std::move(d);
    i.inregistrata = true;
    urmaresteFocusul();
}

void Inregistreaza(IdFereastra id, Fabrica fabrica)
{
    Intrare& i = intrare(id);
    i.descriere.id = id;
    i.descriere.fabrica = std::move(fabrica);
    i.inregistrata = true;
    urmaresteFocusul();
}

const DescriereFereastra* Descriere(IdFereastra id)
{
    return descriere(id);
}

QList<IdFereastra> InOrdinea(int DescriereFereastra::*loc)
{
    std::vector<const DescriereFereastra*> descrieri;
    for (const auto& [id, i] : tabel()) {
        if (i.inregistrata)
            descrieri.push_back(&i.descriere);
    }
    // Stable, over a map ordered by id: windows of the same place keep the order of their ids.
    std::stable_sort(
        descrieri.begin(), descrieri.end(),
        [loc](const DescriereFereastra* a, const DescriereFereastra* b) { return a->*loc < b->*loc; });
    QList<IdFereastra> ordine;
    for (const DescriereFereastra* d : descrieri)
        ordine.append(d->id);
    return ordine;
}

QWidget* Ia(IdFereastra id)
{
    Intrare& i = intrare(id);
    if (i.fereastra)
        return i.fereastra;
    // A window's load step may ask for itself (the splash skins itself from its own
    // lists); it is not there yet, so the caller goes on without it.
    if (i.inConstructie || !i.descriere.fabrica)
        return nullptr;

    // Registered before the application was made (by a static object), the focus is followed
    // from the first window on.
    urmaresteFocusul();
    i.inConstructie = true;
    QWidget* w = i.descriere.fabrica();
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
    const auto it = tabel().find(id);
    return it != tabel().end() ? it->second.fereastra : nullptr;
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
    aseazaLaProprietar(id, w);
    auto& ordine = ordineAfisare();
    ordine.erase(std::remove(ordine.begin(), ordine.end(), id), ordine.end());
    ordine.push_back(id);
    if (!esteCutie(id) && oCutiePeEcran()) {
        // Shown under a box: never asked to be activated, since an activation asked for before
        // the window is mapped is carried out when the map arrives, after the box had taken the
        // keyboard back (X without a window manager).
        w->setAttribute(Qt::WA_ShowWithoutActivating, true);
        w->show();
        w->setAttribute(Qt::WA_ShowWithoutActivating, false);
        aduceCutiileInFata();
        return;
    }
    w->show();
    aduceInFata(w);
    // The box of the highest rank is above the others already.
    const QList<IdFereastra> cutii = cutiile();
    if (cutii.isEmpty() || id != cutii.last())
        aduceCutiileInFata();
}

void Ascunde(IdFereastra id)
{
    QWidget* w = DacaExista(id);
    if (!w || w->isHidden())
        return;
    w->hide();
    dupaDisparitie(id, w);
}

void Inchide(IdFereastra id)
{
    Intrare& i = intrare(id);
    QWidget* w = i.fereastra;
    if (!w)
        return;
    i.fereastra = nullptr;
    i.incarcata = nullptr;
    const bool eraVizibila = w->isVisible();
    w->hide();
    w->deleteLater();
    if (eraVizibila)
        dupaDisparitie(id, w);
    verificaSfarsit();
}

void RedaTastatura(QWidget* stapan)
{
    if (stapan == nullptr)
        return;
    QTimer::singleShot(0, stapan, [stapan] {
        if (gInchidereGenerala || aduceCutiileInFata() || !stapan->isVisible())
            return;
        // Another of the program's windows took the keyboard meanwhile: it keeps it.
        QWidget* activa = QApplication::activeWindow();
        if (activa != nullptr && activa != stapan && activa->isVisible())
            return;
        aduceInFata(stapan);
    });
}

void SeteazaActivata(IdFereastra id, bool activata)
{
    if (QWidget* w = Ia(id))
        w->setEnabled(activata);
}

void InchideToate()
{
    gInchidereGenerala = true;
    for (IdFereastra id : InOrdinea(&DescriereFereastra::locInchidere))
        Inchide(id);
    gInchidereGenerala = false;
}

void SeteazaLaSfarsit(std::function<void()> f)
{
    laSfarsit() = std::move(f);
}

} // namespace Ferestre
