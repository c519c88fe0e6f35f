#include "screens/ListaFoldere.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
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

ListaFoldere::ListaFoldere(QWidget* parinte)
    : QFrame(parinte), m_eticheta(new QLabel(this)), m_arbore(new QTreeView(this)),
      m_model(new QFileSystemModel(this))
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    m_model->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    m_model->setReadOnly(true);
    m_model->setRootPath(QDir::rootPath());

    m_arbore->setModel(m_model);
    m_arbore->setHeaderHidden(true);
    for (int coloana = 1; coloana < m_model->columnCount(); ++coloana)
        m_arbore->hideColumn(coloana);
    m_arbore->setFrameShape(QFrame::NoFrame);
    m_arbore->setIndentation(10);
    m_arbore->setUniformRowHeights(true);
    m_arbore->setSelectionMode(QAbstractItemView::SingleSelection);
    m_arbore->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_arbore, &QTreeView::clicked, this, &ListaFoldere::folderAles);
    connect(m_arbore, &QTreeView::activated, this, &ListaFoldere::folderAles);

    m_eticheta->setObjectName(QStringLiteral("lblCale"));
    m_eticheta->setTextFormat(Qt::PlainText);
    m_eticheta->setContentsMargins(2, 0, 2, 0);

    auto* asezare = new QVBoxLayout(this);
    asezare->setContentsMargins(1, 1, 1, 1);
    asezare->setSpacing(0);
    asezare->addWidget(m_eticheta);
    asezare->addWidget(m_arbore, 1);
}

bool ListaFoldere::SeteazaCale(const QString& cale)
{
    if (!FolderAccesibil(cale))
        return false;
    m_cale = QDir::cleanPath(QFileInfo(cale).absoluteFilePath());

    const QModelIndex index = m_model->index(m_cale);
    for (QModelIndex parinte = index.parent(); parinte.isValid(); parinte = parinte.parent())
        m_arbore->expand(parinte);
    m_arbore->expand(index);
    m_arbore->setCurrentIndex(index);
    if (index.isValid())
        m_arbore->scrollTo(index, QAbstractItemView::PositionAtTop);
    arataCale();
    emit caleSchimbata(m_cale);
    return true;
}

void ListaFoldere::Reimprospateaza()
{
    // The model follows the folder on its own, but only some time later; asking for
    // each entry by path lists it now.
    const QDir folder(m_cale);
    const QStringList subfoldere = folder.entryList(QDir::AllDirs | QDir::NoDotAndDotDot);
    for (const QString& nume : subfoldere)
        m_model->index(folder.filePath(nume));
    m_arbore->expand(m_model->index(m_cale));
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
    const QModelIndex index = m_model->index(m_cale);
    for (int rand = 0; rand < m_model->rowCount(index); ++rand)
        nume << m_model->fileName(m_model->index(rand, 0, index));
    return nume;
}

void ListaFoldere::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    arataCale();
}

void ListaFoldere::arataCale()
{
    const int latime = qMax(0, m_eticheta->width() - 4);
    m_eticheta->setText(m_eticheta->fontMetrics().elidedText(m_cale, Qt::ElideMiddle, latime));
    m_eticheta->setToolTip(m_cale);
}

void ListaFoldere::folderAles(const QModelIndex& index)
{
    const QString cale = m_model->filePath(index);
    if (cale == m_cale || SeteazaCale(cale))
        return;
    // A folder the user may not enter stays closed; the selection goes back.
    m_arbore->setCurrentIndex(m_model->index(m_cale));
}
