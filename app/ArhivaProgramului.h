#pragma once

#include <QString>

#include <functional>

class Arhiva;
class Program;

// The archive on the program's screens: opened once the questionnaire is read, the
// question whether to go on with an unfinished evaluation, and its messages in the
// message box. Nothing happens while the program runs without a keeper (tests of
// single windows).

// Opens the archive, tells the user what went wrong with it, or offers the most recent
// unfinished evaluation of this questionnaire; starts the program's sending. Run after the
// splash.
void PornesteArhiva(Program& program);

// The answer to the question above (the pending action is Actiune::ContinuaFisa): yes
// loads the evaluation and shows the main window; no keeps it in the archive and leaves
// the empty data form.
void ContinuaFisaDa();
void ContinuaFisaNu();

// The answer to "Arhiva este deteriorata. Folositi copia din ...?", asked at start when the
// archive was found damaged and moved aside (the pending action is Actiune::FolosesteCopia):
// yes puts the copy in the archive's place, no keeps the new archive started; each then says
// where the damaged one was kept.
void FolosesteCopiaDa();
void FolosesteCopiaNu();

// The "Arhiva" buttons: shows the archive window, which reads the list anew, or says in the
// message box why the archive can't be used.
void ArataArhiva();

// Runs lucru on the program's archive. When the archive is not open or lucru fails, the
// message box says ceFacea and why, and the result is false.
bool ExecutaInArhiva(const std::function<void(Arhiva&)>& lucru, const QString& ceFacea);

// Why the archive can't be used, as a new line of a message ("\r" and the reason); empty
// when it can or when nothing was said at start.
QString MotivArhivaNefolosibila();

// The sheet was written to cale / printed on imprimanta: kept in the evaluation's history.
void ArhiveazaSalvarea(const QString& cale);
void ArhiveazaTiparirea(const QString& imprimanta);
