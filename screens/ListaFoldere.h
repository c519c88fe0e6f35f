#pragma once

#include <QColor>
#include <QFrame>
#include <QString>
#include <QStringList>

class QFileSystemModel;
class QLabel;
class QModelIndex;
class QTreeView;
class FiltruCaleCurenta;

// The folder list of the save dialog, as a tree: the folders from the file-system root
// down to the current folder, then the current folder's subfolders under it; the
// current folder's path is written above the tree. The current folder is where the
// sheet goes; choosing a folder in the tree makes it the current one.
class ListaFoldere : public QFrame
{
    Q_OBJECT
public:
    explicit ListaFoldere(QWidget* parinte = nullptr);

    QString Cale() const { return m_cale; }

    // Opens the folder. False, with the current folder unchanged, when it is not a
    // folder that can be listed.
    bool SeteazaCale(const QString& cale);

    // Lists again the subfolders of the current folder (after a folder was made in it).
    void Reimprospateaza();

    void SeteazaCuloareFundal(const QColor& culoare);

    QTreeView* Arbore() const { return m_arbore; }
    // The names of the folders the tree shows under the current folder.
    QStringList SubfoldereAfisate() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* obiect, QEvent* e) override;

private:
    QModelIndex indexCurent() const;
    void arataFolderulCurent();
    void arataCale();
    void folderAles(const QModelIndex& index);

    QLabel* m_eticheta;
    QTreeView* m_arbore;
    QFileSystemModel* m_model;
    FiltruCaleCurenta* m_filtru;
    QString m_cale;
};

// True for a folder whose content the user may list and enter.
bool FolderAccesibil(const QString& cale);

// The mark of the save dialog's lists that has the keyboard: a dark frame two pixels
// wide just inside the control's edge, seen on any of the skin's colours.
void DeseneazaSemnFocus(QWidget* control);
