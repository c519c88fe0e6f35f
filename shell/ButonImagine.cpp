#include "shell/ButonImagine.h"

#include "shell/CatalogImagini.h"
#include "shell/FunctiiAPI.h"
#include "shell/Twips.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace
{

// A screen reader hears a picture button as a button with its own name and a press action.
class AccesibilButon : public QAccessibleWidget
{
public:
    explicit AccesibilButon(QWidget* w) : QAccessibleWidget(w, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked()"));
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& actiune) override
    {
        if (actiune == pressAction() && widget()->isEnabled())
            QMetaObject::invokeMethod(widget(), "clicked");
    }
};

QAccessibleInterface* FabricaAccesibil(const QString& clasa, QObject* obiect)
{
    if (clasa == QLatin1String("ButonImagine") && obiect && obiect->isWidgetType())
        return new AccesibilButon(static_cast<QWidget*>(obiect));
    return nullptr;
}

// The focus frame, in the colours of the skin: a white ring inside a navy one, so that it
// shows on the dark button faces and on the light panels alike.
const QColor kInelExterior(0x14, 0x26, 0x5a);
const QColor kInelInterior(0xff, 0xff, 0xff);

} // namespace

ButonImagine::ButonImagine(QWidget* parinte, const QString& cheieEliberat, const QString& cheieApasat,
                           int stanga, int sus, int latime, int inaltime)
    : QWidget(parinte), m_cheieEliberat(cheieEliberat), m_cheieApasat(cheieApasat)
{
    static const bool accesibil = (QAccessible::installFactory(FabricaAccesibil), true);
    Q_UNUSED(accesibil);

    setGeometry(RectTwips(stanga, sus, latime, inaltime));
    // Reached by Tab only: a click keeps the focus where the user was typing.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(NumeAccesibil(cheieEliberat));
    // The control's own starting picture looks like the released one; it is not a
    // request to the lists, so building a window does not load the splash.
    m_imagine = CatalogImagini::Imagine(ListaImagini::ilsData1, cheieEliberat);
}

QString ButonImagine::NumeAccesibil(const QString& cheieEliberat)
{
    static const QHash<QString, QString> nume = {
        {QStringLiteral("btnok1"), QStringLiteral("OK")},
        {QStringLiteral("btnx1"), QStringLiteral("Iesire")},
        {QStringLiteral("btnnext1"), QStringLiteral("Inainte")},
        {QStringLiteral("btnprev1"), QStringLiteral("Inapoi")},
        {QStringLiteral("btnda1"), QStringLiteral("Da")},
        {QStringLiteral("btnnu1"), QStringLiteral("Nu")},
        {QStringLiteral("btnsalveazafisa1"), QStringLiteral("Salveaza fisa")},
        {QStringLiteral("btntipareste1"), QStringLiteral("Tipareste")},
        {QStringLiteral("btnfisanoua1"), QStringLiteral("Fisa noua")},
        {QStringLiteral("btncompleteaza1"), QStringLiteral("Completeaza")},
        {QStringLiteral("btnnf1"), QStringLiteral("Folder nou")},
        {QStringLiteral("btninchide1"), QStringLiteral("Inchide")},
        {QStringLiteral("btnarhiva1"), QStringLiteral("Arhiva")},
        {QStringLiteral("btnarhivadate1"), QStringLiteral("Arhiva")},
        {QStringLiteral("btnmodificadatele1"), QStringLiteral("Modifica datele")},
        {QStringLiteral("btndeschide1"), QStringLiteral("Deschide")},
        {QStringLiteral("btnreevaluare1"), QStringLiteral("Reevaluare")},
        {QStringLiteral("btnleaga1"), QStringLiteral("Leaga")},
        {QStringLiteral("btnexportcsv1"), QStringLiteral("Export CSV")},
        {QStringLiteral("btnsterge1"), QStringLiteral("Sterge")},
        {QStringLiteral("btnstergetot1"), QStringLiteral("Sterge tot")},
        {QStringLiteral("btngraficpng1"), QStringLiteral("Grafic PNG")},
        {QStringLiteral("btngraficpdf1"), QStringLiteral("Grafic PDF")},
        {QStringLiteral("btnconflict1"), QStringLiteral("Conflict")},
        {QStringLiteral("btngolestecopia1"), QStringLiteral("Goleste copia")},
        {QStringLiteral("btncopiamea1"), QStringLiteral("Copia mea")},
        {QStringLiteral("btncopiaserver1"), QStringLiteral("Copia serverului")},
        {QStringLiteral("btnfisevechi1"), QStringLiteral("Fise vechi")},
    };
    return nume.value(cheieEliberat);
}

void ButonImagine::mousePressEvent(QMouseEvent* e)
{
    // Any mouse button shows the pressed look.
    m_dubluClic = false;
    m_apasat = true;
    arataImagine(m_cheieApasat);
    emit apasat();
    e->accept();
}

void ButonImagine::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double click looks pressed, but its release is not a second
    // click (one Next, one answer).
    m_dubluClic = true;
    if (!m_apasat) {
        // Some platforms deliver the double click in place of the second press.
        arataImagine(m_cheieApasat);
        emit apasat();
    }
    e->accept();
}

void ButonImagine::mouseReleaseEvent(QMouseEvent* e)
{
    const bool clic =
        !m_dubluClic && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_dubluClic = false;
    m_apasat = false;
    arataImagine(m_cheieEliberat);
    emit eliberat();
    e->accept();
    if (clic)
        emit clicked();
}

bool ButonImagine::TastaDeApasare(int tasta)
{
    return tasta == Qt::Key_Space || tasta == Qt::Key_Return || tasta == Qt::Key_Enter;
}

void ButonImagine::keyPressEvent(QKeyEvent* e)
{
    if (!TastaDeApasare(e->key())) {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    // A held key repeats its press: still one click.
    if (e->isAutoRepeat() || m_tastaApasata)
        return;
    m_tastaApasata = e->key();
    arataImagine(m_cheieApasat);
    emit apasat();
}

void ButonImagine::keyReleaseEvent(QKeyEvent* e)
{
    if (!TastaDeApasare(e->key())) {
        QWidget::keyReleaseEvent(e);
        return;
    }
    e->accept();
    // Only the release of the key pressed here clicks: a key pressed on another window
    // (the Enter that closed a message) and released over this button does nothing.
    if (e->isAutoRepeat() || e->key() != m_tastaApasata)
        return;
    m_tastaApasata = 0;
    arataImagine(m_cheieEliberat);
    emit eliberat();
    emit clicked();
}

void ButonImagine::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    update();
}

void ButonImagine::focusOutEvent(QFocusEvent* e)
{
    // A key held while the focus leaves does not click.
    if (m_tastaApasata) {
        m_tastaApasata = 0;
        arataImagine(m_cheieEliberat);
        emit eliberat();
    }
    QWidget::focusOutEvent(e);
    update();
}

void ButonImagine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Disabled on its own, not only along with its window under a message box: faded.
    if (!isEnabledTo(window()))
        p.setOpacity(0.4);
    if (!m_imagine.isNull())
        p.drawPixmap(0, 0, m_imagine);
    if (!hasFocus())
        return;
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal raza = qMin(r.width(), r.height()) / 2;
    p.setPen(QPen(kInelExterior, 2));
    p.drawRoundedRect(r, raza, raza);
    p.setPen(QPen(kInelInterior, 1.5));
    const QRectF interior = r.adjusted(1.75, 1.75, -1.75, -1.75);
    const qreal razaInterior = qMax<qreal>(raza - 1.75, 0);
    p.drawRoundedRect(interior, razaInterior, razaInterior);
}

void ButonImagine::arataImagine(const QString& cheie)
{
    m_cheieAfisata = cheie;
    m_imagine = CerereImagine(ListaImagini::ilsData1, cheie);
    update();
}
