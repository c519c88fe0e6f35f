#pragma once

#include <QString>

#include <functional>

class Arhiva;
class Program;

// The archive on the program's screens: opened once the questionnaire is read, the
// question whether to go on with an unfinished evaluation, and its messages in the
// message box. Nothing happens while the program runs without a keeper (tests of
// single windows). What the start asked is kept by the program (Program::IntrebariPornirii).

// Opens the archive, tells the user what went wrong with it, or offers the most recent
// unfinished evaluation of this questionnaire; starts the program's sending. Run after the
// splash.
void PornesteArhiva(Program& program);

// The answer to the question above (the pending action is Actiune::ContinuaFisa): yes
// loads the evaluation and shows the main window; no keeps it in the archive and leaves
// the empty data form.
void ContinuaFisaDa(Program& program);
void ContinuaFisaNu(Program& program);

// The answer to "Arhiva este deteriorata. Folositi copia din ...?", asked at start when the
// archive was found damaged and moved aside (the pending action is Actiune::FolosesteCopia):
// yes puts the copy in the archive's place, no keeps the new archive started; each then says
// where the damaged one was kept.
void FolosesteCopiaDa(Program& program);
void FolosesteCopiaNu(Program& program);

// The "Arhiva" buttons: shows the archive window, which reads the list anew, or says in the
// message box why the archive can't be used.
void ArataArhiva(const Program& program);

// Runs lucru on the program's archive. When the archive is not open or lucru fails, the
// message box says ceFacea and why, and the result is false.
bool ExecutaInArhiva(Program& program, const std::function<void(Arhiva&)>& lucru, const QString& ceFacea);

// Why the archive can't be used, as a new line of a message ("\r" and the reason); empty
// when it can or when nothing was said at start.
QString MotivArhivaNefolosibila(const Program& program);

// The sheet was written to cale / printed on imprimanta: kept in the evaluation's history.
void ArhiveazaSalvarea(Program& program, const QString& cale);
void ArhiveazaTiparirea(Program& program, const QString& imprimanta);
