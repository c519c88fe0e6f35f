#pragma once

// How an archive is opened.
struct OptiuniArhiva {
    // Only reads: the file must exist and is never changed, not even its journal mode.
    bool doarCitire = false;
    // A file that is not a sound archive is moved aside under a time-stamped name and a
    // new archive started in its place; otherwise opening fails. The same when the
    // archive is found no longer at its place before a write.
    bool mutaDeteriorata = false;
    // The archive is the program's own: its folder is kept at 0700 even if it was not,
    // when it is the program's data folder (a folder named through VELMORA_ARHIVA keeps
    // its mode), and the program's writer copies it each day (ArhivaInFundal).
    bool folderulProgramului = false;
    // The file is read through for damage (quick_check) before it is used when the files
    // beside it show that a writer was killed (UrmeCadere), never at every opening: on a
    // large archive that read-through costs more than everything else the opening does.
    // A second connection of a program that has just opened it leaves this out.
    bool verificaIntegritatea = true;
    // Every page and index is checked (integrity_check), whatever the files beside it
    // show: velmora-arhiva check.
    bool verificareIntreaga = false;
    // The file is read through (quick_check) at this opening whatever the files beside it
    // show: the program's first opening on a day without a copy, whose copy of the day reads
    // the file through anyway (ArhivaInFundal), so that damage is found before it is written.
    bool verificareRapida = false;

    // The program: creates what is missing, moves a damaged file aside.
    static OptiuniArhiva Program();
    // The archive window of the program, whose start has checked the file already and
    // whose writing thread has it open: a damaged file is reported, not moved aside.
    static OptiuniArhiva Fereastra();
    // A tool that only reads, and one that also adds evaluations.
    static OptiuniArhiva Citire();
    static OptiuniArhiva Scriere();
    // The thorough check on request: reads only; a damaged file is reported
    // (EroareArhivaDeteriorata), not moved.
    static OptiuniArhiva Verificare();
};
