#pragma once

#include "archive/SeriiProgres.h"
#include "files/ScriereAtomica.h"

#include <QImage>
#include <QWidget>

class QPainter;

// A child's progress: each section's degree of integration (0 to 100 %) at each of the
// child's evaluations, one line with points per section, the evaluations' days under the
// horizontal axis and the sections' titles in a legend. Drawn by the program, the same
// on the screen, in a PNG picture and on a one-page PDF; the picture and the page say
// above it whose progress it is and when the evaluations were, as they leave the program.
class GraficProgres : public QWidget
{
    Q_OBJECT

public:
    explicit GraficProgres(QWidget* parent = nullptr);

    void seteazaSerii(const SeriiProgres& serii);
    const SeriiProgres& serii() const { return m_serii; }

    // The chart drawn on a white picture of this size.
    QImage imagine(QSize marime) const;
    // Written atomically, readable by the owner only: the chart is a child's health data.
    [[nodiscard]] RezultatScriere salveazaPng(const QString& cale) const;
    // One A4 landscape page.
    [[nodiscard]] RezultatScriere salveazaPdf(const QString& cale) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Draws on a surface of marime logical units, whatever the device.
    void deseneaza(QPainter& p, const QSizeF& marime, bool cuTitlu) const;
    double deseneazaTitlul(QPainter& p, const QSizeF& marime, double u) const;
    QPointF deplasare(qsizetype sectiune, qsizetype evaluare, double u) const;

    SeriiProgres m_serii;
};
