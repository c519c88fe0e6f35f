#pragma once

#include "shell/IdFereastra.h"

#include <QList>
#include <QWidget>
#include <functional>

// The program's windows. Each exists at most once: using it creates it hidden (running its load
// step), closing it discards it, and the next use creates it afresh.
namespace Ferestre
{

// Creates the window hidden, with its designed texts and settings, and runs its load step.
using Fabrica = std::function<QWidget*()>;

// How a window stands while a message or question box is on screen: the boxes are modal, and
// since the windows have no modal parent of their own, the box disables the others itself.
enum class SubCutie {
    // Takes its input as always.
    Libera,
    // Disabled, and loaded hidden first when it is not loaded (touching a window loads it).
    Blocata,
    // Disabled only while it is loaded: loading it costs too much to do in passing.
    BlocataDacaEsteIncarcata
};

// All the registry knows of a window, given where the window is built. The places are numbers
// that order the windows among themselves; only their order counts.
struct DescriereFereastra {
    IdFereastra id{};
    Fabrica fabrica{};
    // The windows it belongs to, the first of them on screen being its owner: it is kept above
    // it and shown centred on it. None: it keeps its own place.
    QList<IdFereastra> proprietari{};
    // A message or question box: above every other window of the program, keeping the keyboard,
    // and belonging to the window shown last. Its rank puts one box above another (the higher
    // above); 0 for a window that is not a box.
    int rangCutie = 0;
    SubCutie subCutie = SubCutie::Libera;
    // Its place in the order a box disables the windows, and in the order it enables them again.
    int locBlocare = 0;
    int locDeblocare = 0;
    // Its place in the order the exit command closes the windows.
    int locInchidere = 0;
    // It keeps the skin's picture lists: asking for a picture loads it, hidden.
    bool tineImaginile = false;
};

// Registers a window; an id registered again takes the new description (a window of it that is
// loaded stays until it is closed).
void Inregistreaza(DescriereFereastra descriere);
// Another factory for a registered window, its rules kept (tests put stand-ins in its place).
void Inregistreaza(IdFereastra id, Fabrica fabrica);

// A window's registration, made where it is built, by a static object of its own unit:
//     const Ferestre::Inregistrare kInregistrare{{.id = ..., .fabrica = ..., ...}};
struct Inregistrare {
    explicit Inregistrare(DescriereFereastra descriere) { Inregistreaza(std::move(descriere)); }
};

// The registered window's description, or nullptr.
const DescriereFereastra* Descriere(IdFereastra id);
// The registered windows ordered by one of their places (lowest first).
QList<IdFereastra> InOrdinea(int DescriereFereastra::*loc);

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

// The exit command: closes every registered window in the order of their closing places.
void InchideToate();

// Called when the last loaded window has closed (the default quits the application with
// status 0). Tests replace it.
void SeteazaLaSfarsit(std::function<void()> laSfarsit);

} // namespace Ferestre
