/*
 * Builds a message box on the skinned window and fits its height to the message. The constructor
 * lays out the labels at their designed places; each show or layout request then runs the fit,
 * which measures the wrapped text, limits the growth to the screen, resizes and moves the window,
 * and finally adjusts the message label. The window title and accessible description are refreshed
 * from the labels on the same pass.
 */
#include "shell/CutieDialog.h"

#include "shell/FunctiiAPI.h"
#include "shell/Geometrie.h"
#include "shell/Twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace
{

constexpr int kLatimeTwips = Geometrie::kFrmMB.latime;
constexpr int kInaltimeTwips = Geometrie::kFrmMB.inaltime;
// The message label's designed place.
constexpr int kMesajStanga = 480, kMesajSus = 630, kMesajLatime = 2895, kMesajInaltime = 2070;
// Room kept free above and below a box grown to the screen's height, in pixels.
constexpr int kMargineEcran = 8;

} // namespace

CutieDialog::CutieDialog(IdFereastra id) : Fereastra(id, Geometrie::kFrmMB, PozitieStart::CentruEcran)
{
    lblCaption = new Eticheta(QStringLiteral("Eroare"), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setGeometry(RectTwips(840, 0, 2655, Geometrie::kInaltimeTitlu));
    lblCaption->setFont(FontVB(QStringLiteral("Arial"), 11.25, true));
    QPalette p = lblCaption->palette();
    p.setColor(QPalette::WindowText, CuloareBGR(0x00FFFFFF));
    lblCaption->setPalette(p);
    lblCaption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    lblMessage = new Eticheta(QStringLiteral("Label1"), this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setGeometry(RectTwips(kMesajStanga, kMesajSus, kMesajLatime, kMesajInaltime));
    lblMessage->setFont(FontVB(QStringLiteral("Arial"), 9, true));
    p = lblMessage->palette();
    p.setColor(QPalette::WindowText, CuloareBGR(0x00000080));
    lblMessage->setPalette(p);
    lblMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblMessage->setWordWrap(true);
    lblMessage->SeteazaDerulare(true);

    SeteazaEtichetaDeplasare(lblCaption);
    AplicaAspectLaAfisare(this, ListaImagini::ilsData1, QStringLiteral("frmmb"));
}

// Growth is measured from the designed sizes, not the current ones, so repeated calls give the
// same result and a shorter message shrinks the box back.
void CutieDialog::PotrivesteMesajul()
{
    const QRect proiectat = RectTwips(kMesajStanga, kMesajSus, kMesajLatime, kMesajInaltime);
    const QSize marimeProiectata(Px(kLatimeTwips), Px(kInaltimeTwips));
    int plus = qMax(0, lblMessage->InaltimeText(proiectat.width()) - proiectat.height());
    QRect ecran;
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        ecran = s->availableGeometry();
    // A 200 pixel box on a 600 pixel screen grows by at most 600 - 2 * 8 - 200 = 384; the inner
    // qMax keeps a small screen from making it negative.
    if (ecran.isValid())
        plus = qMin(plus, qMax(0, ecran.height() - 2 * kMargineEcran - marimeProiectata.height()));

    const QSize marime(marimeProiectata.width(), marimeProiectata.height() + plus);
    if (size() != marime) {
        // Around the same middle, and never past the screen's top or bottom.
        QPoint pozitie = pos() - QPoint(0, (marime.height() - height()) / 2);
        if (ecran.isValid()) {
            // QRect::bottom() is the last row inside the rectangle, hence the + 1. The top limit
            // comes second, so it wins when both cannot hold.
            pozitie.setY(qMin(pozitie.y(), ecran.bottom() + 1 - kMargineEcran - marime.height()));
            pozitie.setY(qMax(pozitie.y(), ecran.top() + kMargineEcran));
        }
        // Must follow the position computed above, which needs the old height.
        setFixedSize(marime);
        setMask(RegiuneRotunjita(marime.width(), marime.height()));
        move(pozitie);
    }
    // The label takes the same extra height as the box, keeping the margin below it; text still
    // too tall is left to the scroll bar.
    lblMessage->resize(proiectat.width(), proiectat.height() + plus);
    lblMessage->ActualizeazaDerularea();

    setWindowTitle(lblCaption->text());
    setAccessibleDescription(lblMessage->text());
}

bool CutieDialog::event(QEvent* e)
{
    // A label whose text changed asks its window for a new layout.
    if (e->type() == QEvent::Show || e->type() == QEvent::LayoutRequest)
        PotrivesteMesajul();
    return Fereastra::event(e);
}
