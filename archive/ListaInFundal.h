#pragma once

#include "archive/records/RandArhiva.h"

#include <QList>
#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class LucratorFundal;
class LucrariServer;

// The whole list of an archive read in a thread of its own, over a connection of its
// own that only reads, so that a window shows its first rows at once and the rest when
// they are there, without holding up the program's writes. The rows come the most
// recently changed first, with their search keys, as Arhiva::lista() gives them.
class ListaInFundal
{
public:
    // Reads the list and returns it; asks oprit every few hundred rows and gives up (with
    // nothing) when it says true. Throws EroareArhiva.
    using Citire = std::function<QList<RandArhiva>(const std::function<bool()>& oprit)>;

    // Starts reading the archive at cale; gata is called from the reading thread once it
    // is done (read or failed).
    ListaInFundal(const QString& cale, std::function<void()> gata);
    // The same for a list read by citire (the service's shared archive), counted by lucrari
    // for the program's end, which must outlive this object.
    ListaInFundal(Citire citire, std::function<void()> gata, LucrariServer& lucrari);
    // Stops the reading where it is; waits for the thread of the local file's, and hands one
    // reading by citire to LucrariServer::Lasa, to end by itself telling nobody (a server may
    // not answer).
    ~ListaInFundal();
    ListaInFundal(const ListaInFundal&) = delete;
    ListaInFundal& operator=(const ListaInFundal&) = delete;

    bool gata() const;
    // Waits until it is done and takes the rows (empty after a failure, which eroare()
    // then tells, or when taken already).
    QList<RandArhiva> ia();
    QString eroare() const;

private:
    ListaInFundal(Citire citire, std::function<void()> gata, LucrariServer* lucrari);
    // Shared with the thread, which may outlive this object (left to LucrariServer).
    struct Stare;
    static void citeste(Stare& stare, const Citire& citire);

    std::shared_ptr<Stare> m_stare;
    // The server's reading's (nullptr for the local file, which is waited for).
    LucrariServer* m_lucrari = nullptr;
    std::unique_ptr<LucratorFundal> m_fir;
};
