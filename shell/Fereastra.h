#pragma once

#include "shell/Ferestre.h"
#include "shell/Geometrie.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

// The pointer in screen pixels, as every caption move event records it.
struct PozitieCursor {
    qint32 x = 0;
    qint32 y = 0;
};

// Where a window first appears.
enum class PozitieStart { CentruEcran, ImplicitSistem };

// The common frame of the program's windows: borderless, no taskbar entry, a fixed size
// in twips, a back colour, the background picture drawn unscaled from the top-left,
// an activation step each time it becomes the active window, and dragging by its
// caption label.
class Fereastra : public QWidget
{
    Q_OBJECT
public:
    Fereastra(IdFereastra id, int latimeTwips, int inaltimeTwips, quint32 culoareBGR, PozitieStart pozitie);
    Fereastra(IdFereastra id, const CadruFereastra& cadru, PozitieStart pozitie)
        : Fereastra(id, cadru.latime, cadru.inaltime, cadru.culoare, pozitie)
    {
    }

    IdFereastra id() const { return m_id; }

    // Set by the skin step; drawn unscaled from the top-left corner.
    void SeteazaImagineFundal(const QPixmap& imagine);
    QPixmap ImagineFundal() const { return m_fundal; }

    // Caption dragging state of the window.
    bool Deplasare = false;
    qint16 PozitieX = 0; // pointer position in the caption at the press, twips
    qint16 PozitieY = 0;
    // The pointer where the caption's last move event saw it.
    PozitieCursor Cursor;

protected:
    // The window's activation step; runs on every activation.
    virtual void Activare() {}

    // Makes the label the window's drag handle (press, move, release).
    void SeteazaEtichetaDeplasare(QLabel* lblCaption);

    bool event(QEvent* e) override;
    bool eventFilter(QObject* obiect, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void lblCaption_MouseDown(QMouseEvent* e);
    void lblCaption_MouseMove();
    void lblCaption_MouseUp();

    IdFereastra m_id;
    int m_inaltimeProiectata;
    QPixmap m_fundal;
    QLabel* m_lblCaption = nullptr;
};
