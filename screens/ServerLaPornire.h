#pragma once

#include <QWidget>
#include <functional>

// The shared archive at start, after the splash: when server.conf names a server, the
// program logs in with libpq's own password (~/.pgpass) or asks for one in frmAutentificare,
// shown over peste. Anything that goes wrong is told in the message box and the program
// goes on with the local archive. apoi runs once all this is over, after the message box
// it may have shown has been closed.
void PornesteServerul(QWidget* peste, const std::function<void()>& apoi);

// The same login to the server the settings name now (LegaturaServer::Configureaza), while
// the program runs: just after the settings window saved them.
void ConecteazaServerul(QWidget* peste, const std::function<void()>& apoi);
