#pragma once

#include "archive/records/SeriiProgres.h"
#include "files/ScriereAtomica.h"

#include <QFontMetricsF>
#include <QImage>
#include <QWidget>

#include <optional>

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
    // Where the plot lies on the surface and where an evaluation's day and a value fall.
    struct Asezare {
        QRectF zona;
        QList<qint64> zile; // each evaluation's day
        qint64 prima = 0;
        qint64 ultima = 0;
        double linie = 0; // a line of text
        bool legendaDreapta = false;
        double latimeLegenda = 0;
        int peRand = 1;
        double x(qsizetype evaluare) const;
        double y(float procent) const;
    };
    // [section][evaluation]: none where the section was not scored.
    using Puncte = QList<QList<std::optional<QPointF>>>;

    // Draws on a surface of marime logical units, whatever the device, its texts at least
    // pixeliMinim high.
    void deseneaza(QPainter& p, const QSizeF& marime, bool cuTitlu, double pixeliMinim) const;
    double deseneazaTitlul(QPainter& p, const QSizeF& marime, double u) const;
    Asezare aseaza(const QSizeF& marime, double sus, const QFontMetricsF& fm, double u) const;
    void deseneazaAxele(QPainter& p, const Asezare& a, double u) const;
    void deseneazaZilele(QPainter& p, const Asezare& a, const QFontMetricsF& fm, double u) const;
    void deseneazaLiniile(QPainter& p, const Asezare& a, double u) const;
    void deseneazaLegenda(QPainter& p, const Asezare& a, const QSizeF& marime, const QFontMetricsF& fm,
                          double u) const;
    Puncte puncte(const Asezare& a) const;
    // The sideways offset of a point's marker among the points of equal value on its day.
    double alaturare(const Puncte& puncte, qsizetype sectiune, qsizetype evaluare, double u) const;

    SeriiProgres m_serii;
};
