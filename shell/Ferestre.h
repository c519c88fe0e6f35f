#pragma once

#include <QWidget>
#include <functional>

// The program's windows. Each exists at most once: using it creates it hidden
// (running its load step), closing it discards it, and the next use creates it afresh.
enum class IdFereastra {
    frmSplash,
    frmDate,
    frmMain,
    frmTest,
    frmSalveaza,
    frmNF,
    frmMB,
    frmIB,
    frmPrint,
    frmPrevizualizare,
    frmArhiva,
    // The export file dialog: one per export, owned by the window it asks for, never in the registry.
    frmExport,
    // The shared archive's settings and the login to it: owned by the window they are opened
    // over, never in the registry.
    frmServer,
    frmAutentificare,
    // An evaluation in conflict with the server's copy: owned by the archive window.
    frmConflict,
    // A folder asked for in the program's own dialog: owned by the window it asks for.
    frmFolder,
    // The sheets of past years brought into the archive: owned by the archive window.
    frmFiseVechi
};

namespace Ferestre
{

// Creates the window hidden, with its designed texts and settings, and runs its load step.
using Fabrica = std::function<QWidget*()>;

void Inregistreaza(IdFereastra id, Fabrica fabrica);

// The window, created hidden first if it is not loaded.
QWidget* Ia(IdFereastra id);

template <class T> T* Ia(IdFereastra id)
{
    return qobject_cast<T*>(Ia(id));
}

// The window if it is loaded, else nullptr; never creates it.
QWidget* DacaExista(IdFereastra id);
bool EsteIncarcata(IdFereastra id);

// Modeless show: creates it if need be, makes it visible and the active window; returns at once.
void Arata(IdFereastra id);
// Invisible, state kept (does nothing when the window is not loaded).
void Ascunde(IdFereastra id);
// Removes the window with all its state (nothing when not loaded). The program ends
// when no window is loaded any more, hidden ones included. Safe to call from the
// window's own handlers: the widget is deleted later, the registry forgets it at once.
void Inchide(IdFereastra id);
// Enable or disable (a disabled window takes no mouse or keyboard input). Touching a
// window loads it hidden, as any use does; it is never shown by this.
void SeteazaActivata(IdFereastra id, bool activata);

// A window outside the registry (a dialog opened over one of the program's windows) has left the
// screen: the keyboard goes back to the window it was opened over, or to a box still on screen,
// once the events of its going are through. Without a window manager nothing else would give it
// back: the X server hands it to the root window.
void RedaTastatura(QWidget* stapan);

// The exit order of the data form and the main window: frmTest, frmMain, frmSalveaza,
// frmNF, frmDate, frmMB, frmIB, frmSplash, frmPrint, then the print preview and the archive.
void InchideToate();

// Called when the last loaded window has closed (the default quits the application with
// status 0). Tests replace it.
void SeteazaLaSfarsit(std::function<void()> laSfarsit);

} // namespace Ferestre
