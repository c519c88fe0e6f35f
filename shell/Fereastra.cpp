#include "shell/Fereastra.h"

#include "shell/CatalogImagini.h"
#include "shell/Twips.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDateTime>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <cmath>
#include <cstdio>
#include <limits>

namespace
{

qint16 Twips16(double pixeli)
{
    const double twips = std::nearbyint(pixeli * kTwipsPePixel);
    constexpr double minim = std::numeric_limits<qint16>::min();
    constexpr double maxim = std::numeric_limits<qint16>::max();
    return static_cast<qint16>(qBound(minim, twips, maxim));
}

// Some window systems (Wayland) do not let a program place its own windows; there the
// system moves the window for us.
bool MutareDeSistem()
{
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

// For the start-up measurement (bench/startup.sh): with VELMORA_TRACE_START set, the
// moment the first window has been painted goes to standard error, in milliseconds
// since the epoch. Nothing is written otherwise.
void NoteazaPrimaAfisare()
{
    static bool notat = false;
    if (notat)
        return;
    notat = true;
    if (qEnvironmentVariableIsSet("VELMORA_TRACE_START")) {
        std::fprintf(stderr, "VELMORA_TRACE_START shown %lld\n", QDateTime::currentMSecsSinceEpoch());
        std::fflush(stderr);
    }
}

} // namespace

Fereastra::Fereastra(IdFereastra id, int latimeTwips, int inaltimeTwips, quint32 culoareBGR,
                     PozitieStart pozitie)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool), m_id(id), m_inaltimeProiectata(Px(inaltimeTwips))
{
    setFixedSize(Px(latimeTwips), Px(inaltimeTwips));
    // Only the window registry decides when the program ends.
    setAttribute(Qt::WA_QuitOnClose, false);

    QPalette p = palette();
    p.setColor(QPalette::Window, CuloareBGR(culoareBGR));
    // While a box is up the other windows are disabled, but they keep their look.
    for (int rol = 0; rol < QPalette::NColorRoles; ++rol) {
        const auto r = static_cast<QPalette::ColorRole>(rol);
        p.setBrush(QPalette::Disabled, r, p.brush(QPalette::Active, r));
    }
    setPalette(p);
    setAutoFillBackground(true);
    setWindowTitle(QStringLiteral("Velmora"));
    setWindowIcon(CatalogImagini::ImagineFixa(QStringLiteral("icon")));

    if (pozitie == PozitieStart::CentruEcran) {
        if (const QScreen* ecran = QGuiApplication::primaryScreen())
            move(ecran->geometry().center() - rect().center());
    }
}

void Fereastra::SeteazaImagineFundal(const QPixmap& imagine)
{
    m_fundal = imagine;
    update();
}

void Fereastra::SeteazaEtichetaDeplasare(QLabel* lblCaption)
{
    if (m_lblCaption)
        m_lblCaption->removeEventFilter(this);
    m_lblCaption = lblCaption;
    // Moves without a held button still record the pointer position.
    m_lblCaption->setMouseTracking(true);
    m_lblCaption->installEventFilter(this);
}

bool Fereastra::event(QEvent* e)
{
    const bool rezultat = QWidget::event(e);
    if (e->type() == QEvent::WindowActivate)
        Activare();
    else if (e->type() == QEvent::Paint)
        NoteazaPrimaAfisare();
    return rezultat;
}

void Fereastra::closeEvent(QCloseEvent* e)
{
    // The windows close only through their own pictures: a close asked by the window
    // system would leave a loaded window hidden, or another window disabled.
    if (e->spontaneous())
        e->ignore();
    else
        QWidget::closeEvent(e);
}

bool Fereastra::eventFilter(QObject* obiect, QEvent* e)
{
    if (obiect != m_lblCaption)
        return QWidget::eventFilter(obiect, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        lblCaption_MouseDown(static_cast<QMouseEvent*>(e));
        break;
    case QEvent::MouseMove:
        lblCaption_MouseMove();
        break;
    case QEvent::MouseButtonRelease:
        lblCaption_MouseUp();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(obiect, e);
}

void Fereastra::lblCaption_MouseDown(QMouseEvent* e)
{
    Deplasare = true;
    PozitieX = Twips16(e->position().x());
    PozitieY = Twips16(e->position().y());
    if (MutareDeSistem() && windowHandle())
        windowHandle()->startSystemMove();
}

void Fereastra::lblCaption_MouseMove()
{
    const QPoint cursor = QCursor::pos();
    Cursor.x = cursor.x();
    Cursor.y = cursor.y();
    if (!Deplasare || MutareDeSistem())
        return;
    const int stangaEticheta = m_lblCaption->x() * kTwipsPePixel;
    const float stanga = float(double(Cursor.x) * kTwipsPePixel - stangaEticheta - PozitieX);
    const qint32 sus = Cursor.y * kTwipsPePixel - PozitieY;
    move(Px(stanga), Px(sus));
}

void Fereastra::lblCaption_MouseUp()
{
    Deplasare = false;
}

void Fereastra::paintEvent(QPaintEvent*)
{
    if (m_fundal.isNull())
        return;
    QPainter p(this);
    const int plus = height() - m_inaltimeProiectata;
    if (plus <= 0) {
        p.drawPixmap(0, 0, m_fundal);
        return;
    }
    // A box grown to a long message: the picture's upper and lower halves keep their
    // look and its middle row fills the extra height.
    const int latime = m_fundal.width();
    const int mijloc = m_fundal.height() / 2;
    p.drawPixmap(0, 0, m_fundal, 0, 0, latime, mijloc);
    p.drawPixmap(QRect(0, mijloc, latime, plus), m_fundal, QRect(0, mijloc, latime, 1));
    p.drawPixmap(0, mijloc + plus, m_fundal, 0, mijloc, latime, m_fundal.height() - mijloc);
}
