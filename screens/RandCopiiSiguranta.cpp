/*
 * Shows two stacked labels, one for the last copy of the archive and one for the second folder, a
 * link that can be clicked or pressed. The archive's path is found once, at construction, while
 * Reimprospateaza asks for the state of the copies each time and rewrites both texts. Mouse and
 * keyboard meet in lblAlDoileaFolder_LinkActivated, which asks for a folder; the answer comes back
 * to alegeFolderul, which tries to store it and then refreshes the lines.
 */
#include "screens/RandCopiiSiguranta.h"

#include "archive/local/CopieArhiva.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/LocatieArhiva.h"
#include "screens/SemnFocus.h"
#include "screens/frmFolder.h"
#include "shell/Controale.h"
#include "shell/Mesaje.h"
#include "shell/Twips.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

constexpr quint32 kBleumarin = 0x00800000;
const QString kCaptiune = QStringLiteral("Arhiva");

QLabel* eticheta(QWidget* parinte, const QString& nume)
{
    auto* e = new QLabel(parinte);
    e->setObjectName(nume);
    e->setFont(FontVB(QStringLiteral("Arial"), 8.25, false));
    e->setWordWrap(true);
    SeteazaCuloareText(e, CuloareBGR(kBleumarin));
    return e;
}

// The folder by its name on the line, whole in the tooltip: the line is narrow.
QString textUltimaCopie(const StareCopiiSiguranta& stare)
{
    if (stare.ultima.cale.isEmpty())
        return QStringLiteral("Nicio copie a arhivei inca.");
    // The inner absolutePath drops the file name and the outer fileName keeps the last folder:
    // /a/Copii/x.db shows as Copii. Both values go in through one arg call, so a folder name
    // holding %1 is not filled in again.
    return QStringLiteral("Ultima copie: %1, in '%2'.")
        .arg(stare.ultima.moment.toString(QStringLiteral("dd.MM.yyyy HH:mm")),
             QFileInfo(QFileInfo(stare.ultima.cale).absolutePath()).fileName());
}

QString caleArhivei()
{
    // Called from the constructor's initializer list: an exception let out here would keep the
    // widget from being built, so the path is left empty instead.
    try {
        return CaleImplicitaArhiva();
    } catch (const EroareArhiva&) {
        return QString(); // the window says why the archive can't be used
    }
}

} // namespace

RandCopiiSiguranta::RandCopiiSiguranta(QWidget* parinte, const QRect& loc)
    : QWidget(parinte), m_caleArhiva(caleArhivei())
{
    setObjectName(QStringLiteral("RandCopii"));
    setGeometry(loc);
    auto* asezare = new QVBoxLayout(this);
    asezare->setContentsMargins(0, 0, 0, 0);
    asezare->setSpacing(0);
    lblCopii = eticheta(this, QStringLiteral("lblCopii"));
    // The text carries a folder's name, which must not be read as markup.
    lblCopii->setTextFormat(Qt::PlainText);
    lblAlDoileaFolder = eticheta(this, QStringLiteral("lblAlDoileaFolder"));
    lblAlDoileaFolder->setTextFormat(Qt::RichText);
    // One stop for Tab, like a button: a label's own link keyboard would keep Tab inside it.
    lblAlDoileaFolder->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    lblAlDoileaFolder->setFocusPolicy(Qt::StrongFocus);
    lblAlDoileaFolder->installEventFilter(this);
    SemnFocus::Pune(lblAlDoileaFolder);
    asezare->addWidget(lblCopii);
    asezare->addWidget(lblAlDoileaFolder);
    connect(lblAlDoileaFolder, &QLabel::linkActivated, this,
            &RandCopiiSiguranta::lblAlDoileaFolder_LinkActivated);
    Reimprospateaza();
}

void RandCopiiSiguranta::Reimprospateaza()
{
    const StareCopiiSiguranta stare = StareaCopiilorSiguranta(m_caleArhiva);
    lblCopii->setText(textUltimaCopie(stare));
    lblCopii->setToolTip(stare.ultima.cale.isEmpty() ? QString()
                                                     : QDir::toNativeSeparators(stare.ultima.cale));
    const QString alDoilea = AlDoileaFolderCopiiSiguranta();
    QString starea;
    // The order matters: with no folder chosen the other states mean nothing, and the folder's
    // name appears only when neither obstacle is reported.
    if (alDoilea.isEmpty())
        starea = QStringLiteral(": niciunul");
    else if (stare.alDoileaIndisponibil)
        starea = QStringLiteral(" nu este disponibil"); // a stick not plugged in: no copy goes there
    else if (!stare.problemaAlDoilea.isEmpty())
        starea = QStringLiteral(": indisponibil");
    else
        starea = QStringLiteral(": ") + QFileInfo(alDoilea).fileName();
    // The label is rich text, so the state is escaped: a folder named A&B goes in as A&amp;B. The
    // href only makes the link active; the handler ignores its value.
    lblAlDoileaFolder->setText(
        QStringLiteral("<a href=\"alege\">Al doilea folder</a>%1").arg(starea.toHtmlEscaped()));
    lblAlDoileaFolder->setToolTip(stare.problemaAlDoilea.isEmpty() ? QDir::toNativeSeparators(alDoilea)
                                                                   : stare.problemaAlDoilea);
}

bool RandCopiiSiguranta::eventFilter(QObject* obiect, QEvent* eveniment)
{
    if (obiect == lblAlDoileaFolder && eveniment->type() == QEvent::KeyPress) {
        const int tasta = static_cast<QKeyEvent*>(eveniment)->key();
        if (tasta == Qt::Key_Return || tasta == Qt::Key_Enter || tasta == Qt::Key_Space) {
            // Returning true ends the key's handling here, so neither the label nor its parent
            // acts on it too.
            lblAlDoileaFolder_LinkActivated(QString());
            return true;
        }
    }
    return QWidget::eventFilter(obiect, eveniment);
}

void RandCopiiSiguranta::lblAlDoileaFolder_LinkActivated(const QString& /*legatura*/)
{
    // An empty path or a folder that can't be reached now fails isDir, and the choice then starts
    // from the home folder.
    const QString inceput = AlDoileaFolderCopiiSiguranta();
    CereFolder(this, QStringLiteral("Al doilea folder pentru copii"),
               QFileInfo(inceput).isDir() ? inceput : QDir::homePath(),
               [this](const QString& folder) { alegeFolderul(folder); });
}

void RandCopiiSiguranta::alegeFolderul(const QString& folder)
{
    // An empty text means the folder was kept. The lines are refreshed after a refusal too, so
    // they show the setting in force.
    const QString motiv = AlegeAlDoileaFolderCopiiSiguranta(folder);
    if (!motiv.isEmpty())
        AfiseazaMesaj(kCaptiune, QStringLiteral("Folderul pentru copii nu a fost pastrat.\r%1").arg(motiv));
    Reimprospateaza();
}
