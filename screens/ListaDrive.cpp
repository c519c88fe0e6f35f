/*
 * Fills a combo box with the mounted volumes worth saving on and moves a folder list to the root
 * of the one chosen. The volumes are read once, when the box is built, while readiness is checked
 * only when DuceFolderele runs, as a disc may have gone in between. Each line keeps its root
 * folder as item data, and the other methods work from that, not from the text shown.
 */
#include "screens/ListaDrive.h"

#include "screens/ListaFoldere.h"
#include "shell/Mesaje.h"

#include <QAbstractItemView>
#include <QDir>
#include <QPainter>
#include <QSet>
#include <QStorageInfo>

namespace
{

bool SubFolder(const QString& cale, const QString& folder)
{
    // The added slash makes whole folder names match: /run/media is under /run, /runner is not.
    // folder must come without a slash at its end.
    return cale == folder || cale.startsWith(folder + QLatin1Char('/'));
}

// Kernel and system file systems that hold nothing an evaluator could save on.
bool SistemPseudo(const QStorageInfo& volum)
{
    static const QSet<QByteArray> tipuri = {
        "autofs", "binfmt_misc", "bpf",      "cgroup",          "cgroup2",    "configfs",  "debugfs",
        "devpts", "devtmpfs",    "efivarfs", "fusectl",         "hugetlbfs",  "mqueue",    "nsfs",
        "proc",   "pstore",      "ramfs",    "rpc_pipefs",      "securityfs", "selinuxfs", "squashfs",
        "sysfs",  "tracefs",     "rootfs",   "fuse.gvfsd-fuse", "fuse.portal"};
    // The type is tested before the place. tmpfs is not in the set, so one mounted on /tmp stays
    // in the list, while /dev/shm is dropped by its path below.
    if (tipuri.contains(volum.fileSystemType()))
        return true;
    const QString radacina = volum.rootPath();
    // Removable media are mounted under /run/media by the desktop.
    if (SubFolder(radacina, QStringLiteral("/run")))
        return !SubFolder(radacina, QStringLiteral("/run/media"));
    for (const char* folder : {"/proc", "/sys", "/dev", "/var/run", "/var/lock", "/snap", "/boot/efi"}) {
        if (SubFolder(radacina, QLatin1String(folder)))
            return true;
    }
    return false;
}

} // namespace

QList<Volum> VolumeAccesibile()
{
    QList<Volum> volume;
    for (const QStorageInfo& volum : QStorageInfo::mountedVolumes()) {
        if (!SistemPseudo(volum))
            volume.append({volum.rootPath(), volum.name()});
    }
    return volume;
}

bool VolumGata(const QString& radacina)
{
    QStorageInfo volum(radacina);
    // FolderAccesibil adds what the volume's state does not tell: whether this user may list and
    // enter the root.
    return volum.isValid() && volum.isReady() && FolderAccesibil(radacina);
}

ListaDrive::ListaDrive(QWidget* parinte) : QComboBox(parinte)
{
    for (const Volum& volum : VolumeAccesibile())
        AdaugaVolum(volum);
    // The result is -1 when the current folder's volume was left out of the list; the box then
    // stays on its first line.
    const int curent = findData(QStorageInfo(QDir::currentPath()).rootPath());
    if (curent >= 0)
        setCurrentIndex(curent);
    // The signal is connected only on the next line, so the tooltip for the starting line is set
    // by hand.
    arataTextulIntreg();
    connect(this, &QComboBox::currentIndexChanged, this, &ListaDrive::arataTextulIntreg);
}

void ListaDrive::AdaugaVolum(const Volum& volum)
{
    const QString text =
        volum.nume.isEmpty() ? volum.radacina : QStringLiteral("%1 [%2]").arg(volum.radacina, volum.nume);
    addItem(text, volum.radacina);
    setItemData(count() - 1, text, Qt::ToolTipRole);
    arataTextulIntreg();
}

void ListaDrive::arataTextulIntreg()
{
    setToolTip(currentText());
}

void ListaDrive::showPopup()
{
    // Made wide enough for the longest mount path, with room for the style's margins
    // around a line and a scroll bar; the list may go past the dialog's edge.
    const QFontMetrics litere = view()->fontMetrics();
    int text = 0;
    for (int i = 0; i < count(); ++i)
        text = qMax(text, litere.horizontalAdvance(itemText(i)));
    const int margini = 2 * view()->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                        4 * litere.averageCharWidth();
    view()->setMinimumWidth(qMax(width(), text + margini));
    QComboBox::showPopup();
}

void ListaDrive::paintEvent(QPaintEvent* e)
{
    // The base class paints first, otherwise it would cover the focus mark.
    QComboBox::paintEvent(e);
    if (hasFocus())
        DeseneazaSemnFocus(this);
}

QString ListaDrive::Radacina() const
{
    // With no line chosen this is an empty string, which VolumGata refuses through
    // FolderAccesibil, so DuceFolderele shows its message.
    return currentData().toString();
}

void ListaDrive::DuceFolderele(ListaFoldere& foldere) const
{
    const QString radacina = Radacina();
    if (!VolumGata(radacina)) {
        AfiseazaMesaj(QStringLiteral("Eroare"),
                      QStringLiteral("Drive-ul nu este gata. Introduceti CD-ul, discheta, etc"));
        return;
    }
    foldere.SeteazaCale(radacina);
}
