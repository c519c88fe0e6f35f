/*
 * Builds and fills the panel that shows one evaluation of the archive: its details, its saved
 * versions, its child's progress chart and a notice about evaluations of the same name that are
 * not linked. Arata drives it: it empties what the previous row left, then fills each part in turn
 * from the row, the list's model and the local archive. The versions, the old sheet, the child's
 * evaluations and the namesakes it finds stay in members, and the choice in the versions list is
 * resolved against them. The standing with the shared archive is separate: ArataTrimiterea sets
 * it, so it has to be called for each newly chosen row as well.
 */
#include "screens/PanouDetalii.h"

#include "app/ArhivaProgramului.h"
#include "app/DenumireFisa.h"
#include "app/Program.h"
#include "archive/Arhiva.h"
#include "archive/records/SeriiProgres.h"
#include "scoring/Punctaj.h"
#include "screens/GraficProgres.h"
#include "screens/ModelArhiva.h"
#include "screens/SemnFocus.h"
#include "shell/Controale.h"
#include "shell/Twips.h"

#include <QFileInfo>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

// The panel's size in twips: from under the list to the window's last row of buttons.
constexpr int kLatime = 12900;
// Both sizes follow from the places below, in the window's twips: the chart ends at 6120 + 7080 =
// 13200, which is 300 + 12900, and the last buttons end at 8580 + 390 = 8970, which is 5520 +
// 3450. Moving a control past these edges needs the size changed too, or the panel cuts it off.
constexpr int kInaltime = 3450;

QString Moment(const QDateTime& moment)
{
    // An invalid moment gives an empty text, since QDateTime formats it so.
    return moment.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
}

// A line of the details: hidden while it has nothing to say.
void ArataLinia(QLabel* eticheta, const QString& text)
{
    eticheta->setText(text);
    // A hidden label gives up its space in the layout, so the lines under it move up.
    eticheta->setVisible(!text.isEmpty());
}

QString TextVersiune(const VersiuneFisa& v)
{
    // The number goes in first, then the moment and the file name together in one arg call, so
    // that a file name holding something like "%3" is not itself taken for a marker.
    return QStringLiteral("%1. salvata la %2 ca '%3'")
        .arg(v.nr)
        .arg(Moment(v.moment), QFileInfo(v.cale).fileName());
}

// A version's results, one line per section, for its tooltip.
QString RezultateVersiune(const FisaArhivata& f)
{
    QStringList linii;
    linii << QStringLiteral("%1, varsta %2, data %3")
                 .arg(NumeFisa(f.nume, f.prenume), f.varsta, f.dataCompletarii);
    // A section not scored still gets its line, with "-" in place of a percentage, so it is not
    // mistaken for one scored 0.
    for (const SectiuneArhivata& s : f.sectiuni)
        linii << QStringLiteral("%1: %2").arg(s.titlu,
                                              s.punctata ? TextProcent(s.procent) : QStringLiteral("-"));
    return linii.join(QLatin1Char('\n'));
}

} // namespace

// stanga and sus are the panel's own place in the window. They are kept because the children are
// given in the window's twips and each has them subtracted to land inside the panel.
PanouDetalii::PanouDetalii(Program& program, QWidget* parinte, int stanga, int sus)
    : QWidget(parinte), m_program(program), m_stanga(stanga), m_sus(sus)
{
    setObjectName(QStringLiteral("panDetalii"));
    setGeometry(RectTwips(stanga, sus, kLatime, kInaltime));

    construiesteDetaliile();
    // Under the details, which need five lines and a long name two: the list keeps four rows.
    lblVersiuni =
        eticheta(QStringLiteral("lblVersiuni"), QStringLiteral("Versiuni salvate:"), 300, 7170, 5580, 255);
    lstVersiuni = new QListWidget(this);
    lstVersiuni->setObjectName(QStringLiteral("lstVersiuni"));
    lstVersiuni->setGeometry(RectTwips(300 - m_stanga, 7440 - m_sus, 5580, 960));
    lstVersiuni->setFont(FontVB(QStringLiteral("Arial"), 9, false));
    lstVersiuni->setFrameShape(QFrame::NoFrame);
    lstVersiuni->setAccessibleName(QStringLiteral("Versiunile salvate ale fisei alese"));
    lblVersiuni->setBuddy(lstVersiuni);
    SemnFocus::Pune(lstVersiuni);
    connect(lstVersiuni, &QListWidget::currentRowChanged, this, &PanouDetalii::lstVersiuni_CurrentRowChanged);
    connect(lstVersiuni, &QListWidget::itemActivated, this, [this] {
        // Rows that only carry a message, such as the one for a sheet not yet saved, can be
        // activated too; they stand for nothing that could be opened, so no signal goes out for
        // them.
        if (VersiuneAleasa() != nullptr || FisaVecheAleasa() != nullptr)
            emit versiuneDeschisa();
    });

    // The chart ends level with the versions list: 5520 + 2880 and 7440 + 960 both give 8400,
    // which leaves the row at 8580 free for the notice and the buttons.
    picGrafic = new GraficProgres(this);
    picGrafic->setObjectName(QStringLiteral("picGrafic"));
    picGrafic->setGeometry(RectTwips(6120 - m_stanga, 5520 - m_sus, 7080, 2880));
    picGrafic->setAccessibleName(QStringLiteral("Progresul copilului"));
    // Its texts as large as the details beside it.
    picGrafic->setFont(FontVB(QStringLiteral("Arial"), 9, false));

    lblLegare = eticheta(QStringLiteral("lblLegare"), QString(), 300, 8580, 4020, 390);
    lblLegare->setFont(FontVB(QStringLiteral("Arial"), 8.25, true));
    lblLegare->setWordWrap(true);
    imgLeaga = buton(QStringLiteral("imgLeaga"), QStringLiteral("btnleaga"), 4425, 8580);
    imgGraficPng = buton(QStringLiteral("imgGraficPng"), QStringLiteral("btngraficpng"), 10140, 8580);
    imgGraficPdf = buton(QStringLiteral("imgGraficPdf"), QStringLiteral("btngraficpdf"), 11745, 8580);
    // Stays hidden until arataLegarea finds at least one evaluation to link.
    imgLeaga->hide();
}

PanouDetalii::~PanouDetalii() = default;

void PanouDetalii::construiesteDetaliile()
{
    scrDetalii = new QScrollArea(this);
    scrDetalii->setObjectName(QStringLiteral("scrDetalii"));
    scrDetalii->setGeometry(RectTwips(300 - m_stanga, 5520 - m_sus, 5580, 1620));
    scrDetalii->setFrameShape(QFrame::NoFrame);
    scrDetalii->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrDetalii->setWidgetResizable(true);
    // Tab goes from the list to the versions, not through text to read.
    scrDetalii->setFocusPolicy(Qt::NoFocus);
    // The window's skin shows through, as under any label.
    scrDetalii->setAutoFillBackground(false);
    scrDetalii->viewport()->setAutoFillBackground(false);
    auto* continut = new QWidget(scrDetalii);
    auto* linii = new QVBoxLayout(continut);
    linii->setContentsMargins(0, 0, 0, 0);
    linii->setSpacing(1);
    // Makes one wrapping line and adds it under the previous ones, so the order of the calls is
    // the order on screen. The place passed is of no account, as the layout sets it.
    const auto linie = [&](const QString& nume, bool aldin) {
        QLabel* l = EtichetaPanou(continut, nume, QString(), 0, 0, 5580, 255, Qt::AlignLeft | Qt::AlignTop);
        l->setFont(FontVB(QStringLiteral("Arial"), 9, aldin));
        l->setWordWrap(true);
        linii->addWidget(l);
        return l;
    };
    lblCopil = linie(QStringLiteral("lblCopil"), true);
    lblTipHandicap = linie(QStringLiteral("lblTipHandicap"), false);
    lblAdresa = linie(QStringLiteral("lblAdresa"), false);
    lblEvaluator = linie(QStringLiteral("lblEvaluator"), false);
    lblStare = linie(QStringLiteral("lblStare"), false);
    lblEditie = linie(QStringLiteral("lblEditie"), false);
    lblEditie->hide();
    lblTrimitere = linie(QStringLiteral("lblTrimitere"), false);
    lblVersiune = linie(QStringLiteral("lblVersiune"), false);
    imgConflict =
        ButonNou(continut, QStringLiteral("imgConflict"), QStringLiteral("btnconflict"), 0, 0, 1455, 390);
    // Fixed at the size it was made with, so that the layout neither stretches nor squeezes the
    // image.
    imgConflict->setFixedSize(imgConflict->size());
    imgConflict->setAccessibleName(QStringLiteral("Copiile fisei in conflict"));
    imgConflict->hide();
    linii->addWidget(imgConflict, 0, Qt::AlignLeft);
    // Takes up the height left over, which keeps the lines together at the top when few of them
    // are shown.
    linii->addStretch(1);
    scrDetalii->setWidget(continut);
    // Set after setWidget, which makes the widget opaque.
    continut->setAutoFillBackground(false);
}

// Places are given in the window's twips, as the window was drawn.
QLabel* PanouDetalii::eticheta(const QString& nume, const QString& text, int stanga, int sus, int latime,
                               int inaltime, Qt::Alignment aliniere)
{
    return EtichetaPanou(this, nume, text, stanga - m_stanga, sus - m_sus, latime, inaltime, aliniere);
}

ButonImagine* PanouDetalii::buton(const QString& nume, const QString& cheie, int stanga, int sus)
{
    return ButonNou(this, nume, cheie, stanga - m_stanga, sus - m_sus, 1455, 390);
}

// Shows the row r, or a hint when none is chosen. The members are emptied before anything is read:
// arataProgresul only appends to m_copil, and arataLegarea leaves m_aceleasiNume as it is when
// there is no local id. Pointers got earlier from VersiuneAleasa or FisaVecheAleasa are no longer
// valid after this call.
void PanouDetalii::Arata(const std::optional<RandArhiva>& r, const ModelArhiva& model)
{
    for (ButonImagine* b : {imgGraficPng, imgGraficPdf})
        b->setEnabled(r.has_value());
    // Emptied before the list widget, whose clearing can report a change of row:
    // lstVersiuni_CurrentRowChanged then finds nothing chosen.
    m_versiuni.clear();
    m_fisaVeche.reset();
    lstVersiuni->clear();
    ArataLinia(lblVersiune, QString());
    m_copil.clear();
    m_aceleasiNume.clear();
    if (!r) {
        ArataLinia(lblCopil, model.NumarTotal() == 0 ? QStringLiteral("Arhiva nu are inca nicio evaluare.")
                                                     : QStringLiteral("Alegeti o evaluare din lista."));
        for (QLabel* l : {lblTipHandicap, lblAdresa, lblEvaluator, lblStare, lblTrimitere, lblEditie})
            ArataLinia(l, QString());
        imgConflict->hide();
        picGrafic->seteazaSerii({});
        arataLegarea(0);
        return;
    }
    // Its edition named, as on the main window, when it is not the program's own.
    arataDetaliile(*r, model.AltaEditie(*r) ? model.NumeEditie(*r) : QString());
    arataVersiunile(*r);
    arataProgresul(*r, model);
    // 0 stands for a row held only on the server; no database gives it as an id.
    arataLegarea(r->idLocal.value_or(0));
}

void PanouDetalii::ArataTrimiterea(std::optional<StareTrimitere> stare, const QString& refuz,
                                   const QString& inceputaDe)
{
    // An empty optional equals no state, so the button is hidden here too before the early return
    // below.
    imgConflict->setVisible(stare == StareTrimitere::InConflict);
    if (!stare) {
        ArataLinia(lblTrimitere, QString());
        return;
    }
    QString text = QStringLiteral("Arhiva comuna: %1").arg(TextStareTrimitere(*stare));
    // A refusal is told only while the evaluation is still unsent; in another state the text
    // passed in is ignored.
    if (*stare == StareTrimitere::Netrimisa && !refuz.isEmpty())
        text += QStringLiteral(" (refuzata de server: %1)").arg(refuz);
    const SesiuneServer& sesiune = m_program.Sesiune();
    // Who began it is said only when it was another login than the session's own. The note that it
    // can only be read follows for those who are not coordinators.
    if (!inceputaDe.isEmpty() && inceputaDe != sesiune.Rol()) {
        text += QStringLiteral(", inceputa de '%1'").arg(inceputaDe);
        if (!sesiune.Coordonator())
            text += QStringLiteral("; se poate doar citi, o corecteaza coordonatorul");
    }
    ArataLinia(lblTrimitere, text);
    // The button is the last line of the details: scrolled into view once they are laid out.
    if (*stare == StareTrimitere::InConflict)
        QTimer::singleShot(0, this, [this] {
            // Checked again because another row may have been shown before the timer fires, with
            // the button hidden since.
            if (imgConflict->isVisible())
                scrDetalii->ensureWidgetVisible(imgConflict, 0, 0);
        });
}

void PanouDetalii::arataDetaliile(const RandArhiva& r, const QString& editie)
{
    // simplified() turns line breaks and runs of spaces into single spaces, so an age of blanks
    // counts as empty and " 7 " reads "7 ani" after the name.
    const QString varsta = r.varsta.simplified();
    ArataLinia(lblCopil, varsta.isEmpty()
                             ? NumeFisa(r.nume, r.prenume)
                             : QStringLiteral("%1, %2 ani").arg(NumeFisa(r.nume, r.prenume), varsta));
    ArataLinia(lblTipHandicap, r.tipHandicap.simplified());
    const QString adresa = r.adresa.simplified();
    ArataLinia(lblAdresa, adresa.isEmpty() ? QString() : QStringLiteral("Adresa: %1").arg(adresa));
    ArataLinia(lblEvaluator, QStringLiteral("Evaluator: %1 (%2), data: %3")
                                 .arg(r.numeCompletator.simplified(), r.functiaLocMunca.simplified(),
                                      r.dataCompletarii.simplified()));
    ArataLinia(lblStare, QStringLiteral("Inceputa: %1, ultima modificare: %2, %3")
                             .arg(Moment(r.creata), Moment(r.modificata), TextStare(r)));
    ArataLinia(lblEditie, editie.isEmpty() ? QString() : QStringLiteral("Chestionar: %1").arg(editie));
    // Back to the top, since the previous row may have left the details scrolled to its version
    // line or conflict button.
    scrDetalii->verticalScrollBar()->setValue(0);
}

void PanouDetalii::arataVersiunile(const RandArhiva& r)
{
    // Held only on the server: its versions are there too.
    if (!r.idLocal) {
        // The list owns the item through the parent given. With m_versiuni and m_fisaVeche empty,
        // choosing this row yields neither a version nor an old sheet.
        new QListWidgetItem(QStringLiteral("Versiunile ei sunt in arhiva comuna."), lstVersiuni);
        return;
    }
    const qint64 id = *r.idLocal;
    QList<VersiuneFisa> versiuni;
    std::optional<FisaVeche> veche;
    ExecutaInArhiva(
        m_program,
        [&](Arhiva& arhiva) {
            versiuni = arhiva.versiuni(id);
            veche = arhiva.fisaVeche(id);
        },
        QStringLiteral("Versiunile fisei nu pot fi citite."));
    // Set before the rows are added, because a row is turned into a version by its place in these
    // members.
    m_versiuni = versiuni;
    m_fisaVeche = veche;
    // The sheet it was read back from comes before anything saved since.
    if (veche) {
        auto* rand = new QListWidgetItem(
            QStringLiteral("Fisa veche, din '%1'").arg(QFileInfo(veche->cale).fileName()), lstVersiuni);
        rand->setToolTip(QStringLiteral("Fisa asa cum era in '%1' (%2): Enter o salveaza.")
                             .arg(veche->cale, Moment(veche->modificat)));
    }
    // Added in the order of m_versiuni, which VersiuneAleasa relies on; sorting the widget alone
    // would open the wrong version.
    for (const VersiuneFisa& v : versiuni) {
        auto* rand = new QListWidgetItem(TextVersiune(v), lstVersiuni);
        rand->setToolTip(RezultateVersiune(v.continut));
    }
    if (versiuni.isEmpty() && !veche)
        new QListWidgetItem(QStringLiteral("Fisa nu a fost salvata inca."), lstVersiuni);
}

const VersiuneFisa* PanouDetalii::VersiuneAleasa() const
{
    // The old sheet, when there is one, takes row 0 and pushes the versions down by one: row 1 is
    // then m_versiuni[0], while row 0 gives -1 and so no version. With no current row the result
    // is negative as well, and on a message row the empty list fails the upper bound.
    const int rand = lstVersiuni->currentRow() - (m_fisaVeche ? 1 : 0);
    return rand >= 0 && rand < m_versiuni.size() ? &m_versiuni[rand] : nullptr;
}

const FisaVeche* PanouDetalii::FisaVecheAleasa() const
{
    return m_fisaVeche && lstVersiuni->currentRow() == 0 ? &*m_fisaVeche : nullptr;
}

// Writes the chosen row's results among the details. The same lines as in the tooltip are joined
// with "; " to run on as one wrapped paragraph.
void PanouDetalii::lstVersiuni_CurrentRowChanged(int)
{
    const VersiuneFisa* v = VersiuneAleasa();
    const FisaVeche* veche = FisaVecheAleasa();
    ArataLinia(
        lblVersiune,
        veche != nullptr ? QStringLiteral("Fisa veche: '%1', %2; Enter o salveaza asa cum era.")
                               .arg(veche->cale, Moment(veche->modificat))
        : v == nullptr
            ? QString()
            : QStringLiteral("Versiunea %1: %2")
                  .arg(v->nr)
                  .arg(RezultateVersiune(v->continut).replace(QLatin1Char('\n'), QStringLiteral("; "))));
    // Put off until the layout has placed the label, whose height changes with the text just set.
    // If the choice is cleared meanwhile, the label is hidden and nothing is scrolled.
    if (v != nullptr || veche != nullptr)
        QTimer::singleShot(0, this, [this] {
            if (!lblVersiune->isHidden())
                scrDetalii->ensureWidgetVisible(lblVersiune, 0, 0);
        });
}

// Gathers the child's evaluations into m_copil and draws the series computed from them. With the
// service's rows they are found by uid through the model, otherwise by local id through the
// archive. A row with no local id, when the service's rows are not in the list, leaves the chart
// empty.
void PanouDetalii::arataProgresul(const RandArhiva& r, const ModelArhiva& model)
{
    // With the service's rows the child's evaluations made by colleagues count too; the
    // links between them are in the rows.
    if (model.CuServiciul()) {
        for (const QUuid& e : model.EvaluariCopil(r.uid)) {
            if (std::optional<RandArhiva> rand = model.FisaDupaUid(e))
                m_copil.append(std::move(*rand));
        }
    } else if (r.idLocal) {
        QList<qint64> ids;
        ExecutaInArhiva(
            m_program, [&](Arhiva& arhiva) { ids = arhiva.evaluariCopil(*r.idLocal); },
            QStringLiteral("Evaluarile copilului nu pot fi citite."));
        for (qint64 e : std::as_const(ids)) {
            // An id the model does not hold is left out of the chart.
            if (std::optional<RandArhiva> rand = model.Fisa(e))
                m_copil.append(std::move(*rand));
        }
    }
    picGrafic->seteazaSerii(CalculeazaProgres(m_copil));
}

// Counts the evaluations with the same name that are not linked to this child. With id 0 the
// archive is not asked, and the list emptied by Arata gives a count of 0, which clears the notice
// and hides the button.
void PanouDetalii::arataLegarea(qint64 id)
{
    if (id != 0) {
        ExecutaInArhiva(
            m_program, [&](Arhiva& arhiva) { m_aceleasiNume = arhiva.aceleasiNume(id); },
            QStringLiteral("Evaluarile cu acelasi nume nu pot fi citite."));
    }
    const int n = int(m_aceleasiNume.size());
    lblLegare->setText(
        n == 0 ? QString()
        : n == 1
            ? QStringLiteral("O evaluare cu acelasi nume si prenume nu este legata de acest copil.")
            : QStringLiteral("%1 evaluari cu acelasi nume si prenume nu sunt legate de acest copil.").arg(n));
    imgLeaga->setVisible(n > 0);
}
