#pragma once

#include <QComboBox>
#include <QList>
#include <QString>

// A mounted volume the evaluator can save on.
struct Volum {
    QString radacina; // the folder the volume is mounted on
    QString nume;     // its label, often empty
};

// The mounted volumes, pseudo file systems left out, in the system's order.
QList<Volum> VolumeAccesibile();

// True when the volume mounted at radacina is there and its root can be listed.
bool VolumGata(const QString& radacina);

// The drive list of the save dialog: one line per volume, its root folder and its
// label. It starts at the volume of the current folder. The box is narrow: the open list
// is as wide as its longest line, and each line, and the box, tell it whole as a tooltip.
class ListaFoldere;

class ListaDrive : public QComboBox
{
    Q_OBJECT
public:
    explicit ListaDrive(QWidget* parinte = nullptr);

    void AdaugaVolum(const Volum& volum);
    // After another volume was chosen: the folder list moves to its root, or, when the
    // volume is not ready (no disc, unmounted), the evaluator is told and nothing moves.
    void DuceFolderele(ListaFoldere& foldere) const;
    // The root folder of the volume shown.
    QString Radacina() const;

    void showPopup() override;

protected:
    // The skin's colours hide the style's focus mark: the box draws its own.
    void paintEvent(QPaintEvent* e) override;

private:
    void arataTextulIntreg();
};
