#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class CerereParola;
class Program;

// The shared archive at start, after the splash: when server.conf names a server, the
// program's server session logs in with libpq's own password (~/.pgpass) or asks for one in the box cerere
// shows over peste (cerere lives as long as the program). The login runs in the background:
// the windows answer meanwhile, and the archive does not wait for it (apoi runs at once, or after the message
// about a server.conf that can't be read). What went wrong is told in the message box once no other box is on
// screen, and the program goes on with the local archive. A server that does not answer is
// tried again in the background, with the sender's pauses, until it does.
void PornesteServerul(Program& program, const CerereParola& cerere, QWidget* peste,
                      const std::function<void()>& apoi);

// The same login to the server the settings name now (SesiuneServer::Configureaza), while
// the program runs: just after the settings window saved them. apoi runs once it is over,
// after the box or the message it may have shown has been closed.
void ConecteazaServerul(Program& program, const CerereParola& cerere, QWidget* peste,
                        const std::function<void()>& apoi);
