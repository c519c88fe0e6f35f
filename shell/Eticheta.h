#pragma once

#include <QLabel>

class QScrollBar;
class QTextLayout;

// A label in which a carriage return (CR or CR LF) starts a new line, as in every label of
// the program; text() keeps the text exactly as it was set. A wrapping label breaks a
// word that is wider than itself rather than cut it: after an underscore if it has one
// ("NUME_PRENUME_..."), anywhere otherwise. A text taller than the label can be scrolled
// (wheel, scroll bar, arrow and page keys) once the label is allowed to (SeteazaDerulare).

// A message's carriage returns (CR or CR LF) as the line breaks of a label.
QString TextCuRanduri(const QString& text);

class Eticheta : public QLabel
{
    Q_OBJECT
public:
    explicit Eticheta(const QString& text = QString(), QWidget* parinte = nullptr);

    // The height the whole text takes at that width, in pixels.
    int InaltimeText(int latime) const;

    // With derulare, a text taller than the label gets a scroll bar at the right edge.
    void SeteazaDerulare(bool derulare);
    // The scroll bar, shown only while the text does not fit; null without scrolling.
    QScrollBar* Derulare() const { return m_derulare; }
    // Fits the scroll bar to the text and the label's size (after either changes).
    void ActualizeazaDerularea();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString textAfisat() const;
    // Lays the text out in lines no wider than latime; returns the height used.
    qreal aseaza(QList<QTextLayout*>& paragrafe, qreal latime) const;
    int latimeText() const;

    QScrollBar* m_derulare = nullptr;
};
