#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>
#include <QWidget>

class ButonImagine;

// The plain controls the screens are built from, placed in twips like the windows.

// The name of element i of an indexed group of controls ("lblProc_3").
QString NumeIndexat(const QString& grup, int index);

// A label at a place in twips. Texts are shown as typed (never as markup); a label
// that is not sized to its text wraps at word boundaries and cuts what does not fit.
QLabel* EtichetaNoua(QWidget* parinte, const QString& nume, const QString& text, int stanga, int sus,
                     int latime, int inaltime, const QFont& font, Qt::Alignment aliniere);

// The panels of the windows that are more than a form (the archive, the print preview): their
// labels in bold Arial 9.75 navy blue, placed in twips like any label.
QFont FontPanou();
QLabel* EtichetaPanou(QWidget* parinte, const QString& nume, const QString& text, int stanga, int sus,
                      int latime, int inaltime, Qt::Alignment aliniere = Qt::AlignLeft | Qt::AlignVCenter);

// Sized to its text from its left edge, like a label with automatic size.
void MarimeDupaText(QLabel* eticheta);

// The caption label of a draggable window: top 0, centred, white, transparent.
QLabel* EtichetaTitlu(QWidget* fereastra, const QString& text, int stanga, int latime, int inaltime,
                      double puncte);

// A picture button named nume whose released and pressed pictures are cheie + "1" and cheie + "2".
ButonImagine* ButonNou(QWidget* parinte, const QString& nume, const QString& cheie, int stanga, int sus,
                       int latime, int inaltime);

// A picture control with a fixed picture; a stretched picture fills the control.
QLabel* ImagineNoua(QWidget* parinte, const QString& nume, int stanga, int sus, int latime, int inaltime,
                    const QPixmap& imagine, bool intinsa);

void SeteazaCuloareText(QWidget* control, const QColor& culoare);
// Makes the control opaque in that colour (also the base colour of a text box).
void SeteazaCuloareFundal(QWidget* control, const QColor& culoare);

// A one-line text box at a place in twips. A line break or a tab pasted into it becomes a
// blank: the box cannot show a second line, and the sheet must print what was seen. Without a
// border it has no inner margin and draws its text with whole-pixel letter widths, as on
// the platform the forms were drawn for, so that a value as wide as the box shows whole.
class CasetaSimpla : public QLineEdit
{
    Q_OBJECT
public:
    CasetaSimpla(QWidget* parinte, const QString& nume, int stanga, int sus, int latime, int inaltime,
                 bool chenar);

protected:
    void changeEvent(QEvent* e) override;

private:
    void potrivesteFontul();
};

// A rectangle shape: black border, solid white fill. Its width is kept in twips, as
// set, and drawn at the nearest pixel.
class Dreptunghi : public QWidget
{
    Q_OBJECT
public:
    Dreptunghi(QWidget* parinte, const QString& nume, int stanga, int sus, int latime, int inaltime);

    double LatimeTwips() const { return m_latimeTwips; }
    void SeteazaLatimeTwips(double latime);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    double m_latimeTwips;
};

// An option button whose text wraps over the button's height instead of being cut at
// the right edge, and which answers a click anywhere on it; a double click is one click.
// The text is shown exactly: an ampersand is a character, not an access key.
class ButonOptiune : public QRadioButton
{
    Q_OBJECT
public:
    ButonOptiune(QWidget* parinte, const QString& nume, int stanga, int sus, int latime, int inaltime);

    void SeteazaText(const QString& text);
    QString Text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* e) override;
    bool hitButton(const QPoint& pozitie) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QString m_text;
    // The press being held is the second one of a double click.
    bool m_dubluClic = false;
};
