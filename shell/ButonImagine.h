#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// A picture that acts as a button: the pressed picture while any mouse button is held,
// the released picture again on release wherever the pointer is, and clicked() only
// when the release happens over the control. A double click is one click: its second
// press shows the pressed picture but clicks nothing. From the keyboard it is reached by
// Tab, framed while it has the focus, and pressed by Space or Enter (clicked() on the
// key's release). Pictures come from ilsData1 by key.
class ButonImagine : public QWidget
{
    Q_OBJECT
public:
    // Geometry in twips; the keys are the released and pressed pictures ("btnx1", "btnx2").
    ButonImagine(QWidget* parinte, const QString& cheieEliberat, const QString& cheieApasat, int stanga,
                 int sus, int latime, int inaltime);

    QString CheieAfisata() const { return m_cheieAfisata; } // "" until the first press
    QPixmap Imagine() const { return m_imagine; }

    // What a screen reader says for a picture: the word drawn on it ("OK" for "btnok1").
    static QString NumeAccesibil(const QString& cheieEliberat);

signals:
    void apasat();
    void eliberat();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    static bool TastaDeApasare(int tasta);
    void arataImagine(const QString& cheie);

    QString m_cheieEliberat;
    QString m_cheieApasat;
    QString m_cheieAfisata;
    QPixmap m_imagine;
    // A mouse button is held on the control.
    bool m_apasat = false;
    // The press being held is the second one of a double click.
    bool m_dubluClic = false;
    // The key (Space or Enter) pressed on this button and not yet released; 0 for none.
    int m_tastaApasata = 0;
};
