#include "screens/ListaFoldere.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <unistd.h>

bool FolderAccesibil(const QString& cale)
{
    if (cale.isEmpty() || !QFileInfo(cale).isDir())
        return false;
    // access() answers for the effective user, including root and ACLs.
    return ::access(QFile::encodeName(cale).constData(), R_OK | X_OK) == 0;
}

void DeseneazaSemnFocus(QWidget* control)
{
    constexpr int kGrosime = 2;
    QPainter p(control);
    QPen creion(QColor(0x14, 0x26, 0x5a), kGrosime);
    creion.setJoinStyle(Qt::MiterJoin);
    p.setPen(creion);
    p.setBrush(Qt::NoBrush);
    p.drawRect(
        QRectF(control->rect()).adjusted(kGrosime / 2.0, kGrosime / 2.0, -kGrosime / 2.0, -kGrosime / 2.0));
}

// Keeps of the whole file system only the way down to the current folder and the
// current folder's own subfolders, so that the small list stays readable.
class FiltruCaleCurenta : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void SeteazaCale(const QString& cale)
    {
        m_cale = cale;
        invalidateFilter();
    }

    // Only the folders on the way down are open; the subfolders show as closed.
    bool hasChildren(const QModelIndex& parinte) const override
    {
        if (!parinte.isValid())
            return true;
        return PeDrum(cale(mapToSource(parinte))) && QSortFilterProxyModel::hasChildren(parinte);
    }

protected:
    bool filterAcceptsRow(int rand, const QModelIndex& parinte) const override
    {
        const QString folder = cale(sourceModel()->index(rand, 0, parinte));
        return m_cale.isEmpty() || PeDrum(folder) || cale(parinte) == m_cale;
    }

private:
    QString cale(const QModelIndex& index) const
    {
        return static_cast<const QFileSystemModel*>(sourceModel())->filePath(index);
    }

    // The current folder or one of the folders that hold it.
    bool PeDrum(const QString& folder) const
    {
        if (folder.isEmpty() || folder == m_cale)
            return true;
        const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        return m_cale.startsWith(prefix);
    }

    QString m_cale;
};

ListaFoldere::ListaFoldere(QWidget* parinte)
    : QFrame(parinte), m_eticheta(new QLabel(this)), m_arbore(new QTreeView(this)),
      m_model(new QFileSystemModel(this)), m_filtru(new FiltruCaleCurenta(this))
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    m_model->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    m_model->setReadOnly(true);
    m_model->setRootPath(QDir::rootPath());
    m_filtru->setSourceModel(m_model);
    // Folders load in the background: keep the current one in view as they arrive.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, &ListaFoldere::arataFolderulCurent);

    m_arbore->setModel(m_filtru);
    m_arbore->setHeaderHidden(true);
    for (int coloana = 1; coloana < m_model->columnCount(); ++coloana)
        m_arbore->hideColumn(coloana);
    m_arbore->setFrameShape(QFrame::NoFrame);
    m_arbore->setIndentation(10);
    m_arbore->setUniformRowHeights(true);
    m_arbore->setSelectionMode(QAbstractItemView::SingleSelection);
    m_arbore->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_arbore->setItemsExpandable(false);
    m_arbore->setRootIsDecorated(false);
    connect(m_arbore, &QTreeView::clicked, this, &ListaFoldere::folderAles);
    connect(m_arbore, &QTreeView::activated, this, &ListaFoldere::folderAles);
    // The frame shows whether the tree has the keyboard.
    m_arbore->installEventFilter(this);

    m_eticheta->setObjectName(QStringLiteral("lblCale"));
    m_eticheta->setTextFormat(Qt::PlainText);
    m_eticheta->setContentsMargins(2, 0, 2, 0);

    auto* asezare = new QVBoxLayout(this);
    // Room for the focus mark around the path and the tree.
    asezare->setContentsMargins(2, 2, 2, 2);
    asezare->setSpacing(0);
    asezare->addWidget(m_eticheta);
    asezare->addWidget(m_arbore, 1);
}

bool ListaFoldere::SeteazaCale(const QString& cale)
{
    if (!FolderAccesibil(cale))
        return false;
    m_cale = QDir::cleanPath(QFileInfo(cale).absoluteFilePath());
    m_filtru->SeteazaCale(m_cale);
    // Asking for the folder by path makes the model read the way down to it.
    m_model->index(m_cale);
    arataFolderulCurent();
    arataCale();
    return true;
}

void ListaFoldere::Reimprospateaza()
{
    // The model follows the folder on its own, but some time later; asking for each
    // subfolder by path lists it now.
    const QDir folder(m_cale);
    for (const QString& nume : folder.entryList(QDir::AllDirs | QDir::NoDotAndDotDot))
        m_model->index(folder.filePath(nume));
    m_filtru->invalidate();
    arataFolderulCurent();
}

void ListaFoldere::SeteazaCuloareFundal(const QColor& culoare)
{
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, culoare);
    paleta.setColor(QPalette::Base, culoare);
    setPalette(paleta);
    m_arbore->setPalette(paleta);
}

QStringList ListaFoldere::SubfoldereAfisate() const
{
    QStringList nume;
    const QModelIndex index = indexCurent();
    for (int rand = 0; rand < m_filtru->rowCount(index); ++rand)
        nume << m_filtru->index(rand, 0, index).data().toString();
    return nume;
}

void ListaFoldere::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    arataCale();
}

void ListaFoldere::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    if (m_arbore->hasFocus())
        DeseneazaSemnFocus(this);
}

bool ListaFoldere::eventFilter(QObject* obiect, QEvent* e)
{
    if (obiect == m_arbore && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
        update();
    return QFrame::eventFilter(obiect, e);
}

QModelIndex ListaFoldere::indexCurent() const
{
    return m_filtru->mapFromSource(m_model->index(m_cale));
}

void ListaFoldere::arataFolderulCurent()
{
    const QModelIndex index = indexCurent();
    if (!index.isValid())
        return;
    for (QModelIndex deschis = index; deschis.isValid(); deschis = deschis.parent())
        m_arbore->expand(deschis);
    m_arbore->setCurrentIndex(index);
    m_arbore->scrollTo(index, QAbstractItemView::PositionAtTop);
}

void ListaFoldere::arataCale()
{
    const int latime = qMax(0, m_eticheta->width() - 4);
    m_eticheta->setText(m_eticheta->fontMetrics().elidedText(m_cale, Qt::ElideMiddle, latime));
    m_eticheta->setToolTip(m_cale);
}

void ListaFoldere::folderAles(const QModelIndex& index)
{
    const QString cale = m_model->filePath(m_filtru->mapToSource(index));
    if (cale == m_cale || SeteazaCale(cale))
        return;
    // A folder the user may not enter stays closed; the selection goes back.
    m_arbore->setCurrentIndex(indexCurent());
}
