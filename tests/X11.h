#pragma once

// What the window tests ask the X server itself, under xvfb-run: the stacking order of the
// program's windows, which window has the keyboard, and clicks and keys sent through the
// server as a mouse and a keyboard send them (the XTEST extension), so that a window manager
// sees them too. Xlib and libXtst are loaded at run time: the tests build without their
// headers, and a platform other than xcb simply has none of this.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPoint>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <dlfcn.h>

namespace X11
{

using Fereastra = unsigned long;

// Xlib's XWindowAttributes, field for field (the tests build without Xlib's headers).
struct Atribute {
    int x, y, width, height, border_width, depth;
    void* visual;
    Fereastra root;
    int c_class, bit_gravity, win_gravity, backing_store;
    unsigned long backing_planes, backing_pixel;
    int save_under;
    Fereastra colormap;
    int map_installed, map_state;
    long all_event_masks, your_event_mask, do_not_propagate_mask;
    int override_redirect;
    void* screen;
};
constexpr int kVizibila = 2; // IsViewable

struct Functii {
    void* xlib = nullptr;
    void* xtst = nullptr;
    void* ecran = nullptr;
    void* (*XOpenDisplay)(const char*) = nullptr;
    int (*XFlush)(void*) = nullptr;
    int (*XSync)(void*, int) = nullptr;
    int (*XFree)(void*) = nullptr;
    Fereastra (*XDefaultRootWindow)(void*) = nullptr;
    int (*XQueryTree)(void*, Fereastra, Fereastra*, Fereastra*, Fereastra**, unsigned int*) = nullptr;
    int (*XGetInputFocus)(void*, Fereastra*, int*) = nullptr;
    int (*XGetWindowAttributes)(void*, Fereastra, Atribute*) = nullptr;
    int (*XTranslateCoordinates)(void*, Fereastra, Fereastra, int, int, int*, int*, Fereastra*) = nullptr;
    void* (*XSetErrorHandler)(int (*)(void*, void*)) = nullptr;
    unsigned char (*XKeysymToKeycode)(void*, unsigned long) = nullptr;
    int (*XTestFakeKeyEvent)(void*, unsigned int, int, unsigned long) = nullptr;
    int (*XTestFakeButtonEvent)(void*, unsigned int, int, unsigned long) = nullptr;
    int (*XTestFakeMotionEvent)(void*, int, int, int, unsigned long) = nullptr;
};

template <class F> void Leaga(void* biblioteca, const char* nume, F& functie)
{
    functie = biblioteca ? reinterpret_cast<F>(dlsym(biblioteca, nume)) : nullptr;
}

inline Functii& X()
{
    static Functii f = [] {
        Functii g;
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return g;
        g.xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        g.xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        Leaga(g.xlib, "XOpenDisplay", g.XOpenDisplay);
        Leaga(g.xlib, "XFlush", g.XFlush);
        Leaga(g.xlib, "XSync", g.XSync);
        Leaga(g.xlib, "XFree", g.XFree);
        Leaga(g.xlib, "XDefaultRootWindow", g.XDefaultRootWindow);
        Leaga(g.xlib, "XQueryTree", g.XQueryTree);
        Leaga(g.xlib, "XGetInputFocus", g.XGetInputFocus);
        Leaga(g.xlib, "XGetWindowAttributes", g.XGetWindowAttributes);
        Leaga(g.xlib, "XTranslateCoordinates", g.XTranslateCoordinates);
        Leaga(g.xlib, "XSetErrorHandler", g.XSetErrorHandler);
        Leaga(g.xlib, "XKeysymToKeycode", g.XKeysymToKeycode);
        Leaga(g.xtst, "XTestFakeKeyEvent", g.XTestFakeKeyEvent);
        Leaga(g.xtst, "XTestFakeButtonEvent", g.XTestFakeButtonEvent);
        Leaga(g.xtst, "XTestFakeMotionEvent", g.XTestFakeMotionEvent);
        const bool toate = g.XOpenDisplay && g.XFlush && g.XSync && g.XFree && g.XDefaultRootWindow &&
                           g.XQueryTree && g.XGetInputFocus && g.XGetWindowAttributes &&
                           g.XTranslateCoordinates && g.XSetErrorHandler && g.XKeysymToKeycode &&
                           g.XTestFakeKeyEvent && g.XTestFakeButtonEvent && g.XTestFakeMotionEvent;
        if (toate) {
            g.ecran = g.XOpenDisplay(nullptr);
            // A window asked about can be gone by the time the question arrives (a window
            // manager's frame): the answer is then "no such window", not the end of the test.
            g.XSetErrorHandler([](void*, void*) { return 0; });
        }
        return g;
    }();
    return f;
}

// A real X server, with Xlib and XTEST at hand.
inline bool Disponibil()
{
    return X().ecran != nullptr;
}

// Under tools/cu-openbox.sh.
inline bool CuManagerDeFerestre()
{
    return qEnvironmentVariable("VELMORA_MANAGER_FERESTRE") == QLatin1String("openbox");
}

inline void Sincronizeaza()
{
    X().XSync(X().ecran, 0);
}

// The window's parent in the X tree (a window manager puts each window into a frame of its own).
inline Fereastra Parinte(Fereastra w)
{
    Fereastra radacina = 0, parinte = 0, *copii = nullptr;
    unsigned int n = 0;
    if (!X().XQueryTree(X().ecran, w, &radacina, &parinte, &copii, &n))
        return 0;
    if (copii)
        X().XFree(copii);
    return parinte;
}

// The window that stands for it among the screen's top-level windows: its window manager's
// frame, or itself without one.
inline Fereastra DeSus(const QWidget* fereastra)
{
    const Fereastra radacina = X().XDefaultRootWindow(X().ecran);
    Fereastra w = fereastra->winId();
    for (Fereastra p = Parinte(w); p != 0 && p != radacina; p = Parinte(w))
        w = p;
    return w;
}

// Where the window stands among the screen's top-level windows, 0 at the bottom; -1 when it
// is not there.
inline int LocInStiva(const QWidget* fereastra)
{
    const Fereastra radacina = X().XDefaultRootWindow(X().ecran);
    const Fereastra w = DeSus(fereastra);
    Fereastra r = 0, parinte = 0, *copii = nullptr;
    unsigned int n = 0;
    if (!X().XQueryTree(X().ecran, radacina, &r, &parinte, &copii, &n))
        return -1;
    int loc = -1;
    for (unsigned int i = 0; i < n; ++i) {
        if (copii[i] == w)
            loc = int(i);
    }
    if (copii)
        X().XFree(copii);
    return loc;
}

// Whether the X server shows the window now (false too when it is gone).
inline bool Vizibila(Fereastra w)
{
    Atribute a{};
    return X().XGetWindowAttributes(X().ecran, w, &a) != 0 && a.map_state == kVizibila;
}

// Where the X server has the inside of the window now, on the screen.
inline QPoint LocPeServer(const QWidget* fereastra)
{
    int x = 0, y = 0;
    Fereastra copil = 0;
    X().XTranslateCoordinates(X().ecran, fereastra->winId(), X().XDefaultRootWindow(X().ecran), 0, 0, &x, &y,
                              &copil);
    return {x, y};
}

// Whether the X server shows the window, and where Qt has put it (an unmapped window keeps its
// last place, so the place alone says nothing).
inline bool Asezata(const QWidget* fereastra)
{
    return Vizibila(fereastra->winId()) && Vizibila(DeSus(fereastra)) &&
           LocPeServer(fereastra) == fereastra->mapToGlobal(QPoint());
}

// Whether the X server sends the keys to this window (or to a window inside it).
inline bool AreTastatura(const QWidget* fereastra)
{
    Fereastra focus = 0;
    int revenire = 0;
    X().XGetInputFocus(X().ecran, &focus, &revenire);
    const Fereastra radacina = X().XDefaultRootWindow(X().ecran);
    // 0 is None, 1 PointerRoot: the keys would go to whatever is under the pointer.
    for (Fereastra w = focus; w > 1 && w != radacina; w = Parinte(w)) {
        if (w == fereastra->winId())
            return true;
    }
    return false;
}

// A left click of the mouse at a point of the screen. A second click at the same point comes after
// the double-click interval, as a person's next click does: sooner, it would be a double click.
inline void Click(const QPoint& ecran)
{
    static QPoint ultimul(-1, -1);
    static QElapsedTimer deLaUltimul;
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    if (ecran == ultimul && deLaUltimul.isValid() && deLaUltimul.elapsed() <= interval)
        QTest::qWait(int(interval - deLaUltimul.elapsed()) + 50);
    ultimul = ecran;
    deLaUltimul.start();
    X().XTestFakeMotionEvent(X().ecran, -1, ecran.x(), ecran.y(), 0);
    X().XTestFakeButtonEvent(X().ecran, 1, 1, 0);
    X().XTestFakeButtonEvent(X().ecran, 1, 0, 0);
    X().XFlush(X().ecran);
}

// A click in the middle of a control.
inline void Click(const QWidget* control)
{
    Click(control->mapToGlobal(control->rect().center()));
}

// A key pressed and released on the keyboard (an X keysym: 0xff0d Return, 0xff1b Escape).
inline void Tasta(unsigned long keysym)
{
    const unsigned char cod = X().XKeysymToKeycode(X().ecran, keysym);
    X().XTestFakeKeyEvent(X().ecran, cod, 1, 0);
    X().XTestFakeKeyEvent(X().ecran, cod, 0, 0);
    X().XFlush(X().ecran);
}

constexpr unsigned long kEnter = 0xff0d;
constexpr unsigned long kEscape = 0xff1b;

} // namespace X11
