#pragma once

// Installs the Romanian of the texts Qt shows itself (the context menus of the text boxes and
// the scroll bars, the standard buttons, the stock dialogs), compiled into the program. Called
// once the application exists, before any window; calling it again does nothing. False when the
// translation could not be loaded: Qt then shows its own English.
bool IncarcaTraducerea();
