#pragma once

// The windows' ids, their names and nothing else: what the registry does with a window is given
// by the window itself, where it is built (Ferestre::Inregistrare). The names stay together
// because windows and flows show one another by id without including one another; any other
// value is an id as good (a window of a test).
enum class IdFereastra : int {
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
