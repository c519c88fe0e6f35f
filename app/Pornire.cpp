#include "app/Pornire.h"

#include "app/ArhivareEvaluare.h"
#include "app/Program.h"
#include "archive/server/LucrariServer.h"
#include "shell/Ferestre.h"
#include "shell/Traducere.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>

void Main(Program& program)
{
    // Appended as it is: a folder that already ends in a separator still gets one.
    program.StarePornirii().caleAplicatie = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    program.StarePornirii().pornire = 1;
    Ferestre::Arata(IdFereastra::frmSplash);
}

int PornesteVelmora(int argc, char** argv, const std::function<void(Program&)>& inregistreazaFerestre)
{
    QApplication app(argc, argv);
    // Ties the windows to the menu entry ro.velmora.Velmora.desktop and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("ro.velmora.Velmora"));
    // The data form's labels are designed in MS Sans Serif; Liberation Sans keeps their widths.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    // The windows are hidden and shown all the time; the program ends when the window
    // registry holds no window any more, hidden ones included.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own texts (a text box's context menu) in the program's words.
    IncarcaTraducerea();
    int cod = 0;
    // Outlives the program: what of it still waits for the server is waited for last.
    LucrariServer lucrari;
    {
        Program program(lucrari);
        inregistreazaFerestre(program);
        // Opened after the splash; on the way out the program writes what is still queued.
        program.PornesteArhivarea();
        Main(program);
        cod = QApplication::exec();
        // The windows are gone: the server is waited for a little, never for as long as it
        // keeps silent.
        lucrari.IncepeSfarsitul();
    }
    // A thread still waiting for a frozen server ends with the process, at once: everything is in
    // the local archive (the writing thread finished above), and what was not sent goes at the
    // next start.
    return lucrari.Incheie(cod);
}
