/*
 * Runs the import of a folder of old sheets as a background job and shows how it goes. The
 * constructor builds the controls and then hands the job to m_fir; the job opens its own Arhiva
 * and sends each file's result to laFisa and the final report to laSfarsit. Both touch widgets, so
 * they are reached through inapoi and not called straight from the job. The request to stop
 * travels the other way, through the atomic m_opreste, while m_oprita is the window's own note of
 * it, used for choosing texts. The window can be closed with its button or Escape only after
 * laSfarsit has enabled imgInchide.
 */
#include "screens/frmFiseVechi.h"

#include "archive/Arhiva.h"
#include "archive/formats/ImportFise.h"
#include "archive/records/EroareArhiva.h"
#include "archive/records/LucratorFundal.h"
#include "rtf/ParagrafeRTF.h"
#include "shell/Controale.h"
#include "shell/FunctiiAPI.h"
#include "shell/Geometrie.h"
#include "shell/Twips.h"

#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>

namespace
{

const QString kCaptiune = QStringLiteral("Fise vechi");

// Refuzata leaves the switch and shares the last return with any value outside the enumeration.
// There is no default label, so a compiler that checks switches can point out a new enumerator.
QString TextSoarta(SoartaFisa soarta)
{
    switch (soarta) {
    case SoartaFisa::Importata:
        return QStringLiteral("adusa");
    case SoartaFisa::Sarita:
        return QStringLiteral("era deja in arhiva");
    case SoartaFisa::Refuzata:
        break;
    }
    return QStringLiteral("refuzata");
}

} // namespace

frmFiseVechi::frmFiseVechi(QWidget* parinte, const QString& folder, const QString& caleArhiva,
                           std::optional<ChestionarArhivat> curent)
    : Fereastra(IdFereastra::frmFiseVechi, Geometrie::kFrmConflict, PozitieStart::CentruEcran)
{
    // Tied to the archive window: closed with it, disabled with it under a box.
    setParent(parinte, windowFlags());
    setWindowModality(Qt::WindowModal);
    setObjectName(QStringLiteral("frmFiseVechi"));
    setWindowTitle(kCaptiune);
    AplicaAspectLaAfisare(this, ListaImagini::ilsData1, QStringLiteral("frmconflict"));

    lblCaption = EtichetaTitlu(this, kCaptiune, 840, 6720, Geometrie::kInaltimeTitlu, 11.25);
    SeteazaEtichetaDeplasare(lblCaption);

    lblStare =
        EtichetaPanou(this, QStringLiteral("lblStare"),
                      QStringLiteral("Se cauta fisele din %1...").arg(QDir::toNativeSeparators(folder)), 405,
                      540, 7590, 300, Qt::AlignLeft | Qt::AlignVCenter);
    lblStare->setFont(FontVB(QStringLiteral("Arial"), 9, true));

    prgFise = new QProgressBar(this);
    prgFise->setObjectName(QStringLiteral("prgFise"));
    prgFise->setGeometry(RectTwips(405, 885, 7590, 240));
    prgFise->setTextVisible(false);
    // A range of 0 to 0 makes the bar show a busy animation: the number of files is not known
    // until the first report reaches laFisa.
    prgFise->setRange(0, 0);
    prgFise->setAccessibleName(QStringLiteral("Fisele citite"));

    tblRezultate = new QTableWidget(0, 3, this);
    tblRezultate->setObjectName(QStringLiteral("tblRezultate"));
    tblRezultate->setGeometry(RectTwips(405, 1200, 7590, 3060));
    tblRezultate->setFont(FontVB(QStringLiteral("Arial"), 8.25, false));
    tblRezultate->setHorizontalHeaderLabels(
        {QStringLiteral("Fisier"), QStringLiteral("Rezultat"), QStringLiteral("Motiv")});
    tblRezultate->horizontalHeader()->setStretchLastSection(true);
    tblRezultate->verticalHeader()->hide();
    tblRezultate->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblRezultate->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblRezultate->setWordWrap(false);
    tblRezultate->setColumnWidth(0, Px(2700));
    tblRezultate->setColumnWidth(1, Px(1200));
    tblRezultate->setAccessibleName(QStringLiteral("Ce s-a intamplat cu fiecare fisier"));

    lblTotal = EtichetaNoua(this, QStringLiteral("lblTotal"), QString(), 405, 4335, 7590, 900,
                            FontVB(QStringLiteral("Arial"), 8.25, false), Qt::AlignLeft | Qt::AlignTop);
    SeteazaCuloareText(lblTotal, CuloareBGR(0x00800000));
    lblTotal->setWordWrap(true);

    imgRenunta = ButonNou(this, QStringLiteral("imgRenunta"), QStringLiteral("btnx"), 405, 5280, 735, 720);
    imgRenunta->setAccessibleName(QStringLiteral("Opreste aducerea fiselor"));
    imgInchide =
        ButonNou(this, QStringLiteral("imgInchide"), QStringLiteral("btninchide"), 6540, 5430, 1455, 390);
    // While the import runs only imgRenunta can be used. After it is pressed both buttons are off,
    // until laSfarsit enables this one.
    imgInchide->setEnabled(false);

    setTabOrder(tblRezultate, imgRenunta);
    setTabOrder(imgRenunta, imgInchide);
    connect(imgRenunta, &ButonImagine::clicked, this, &frmFiseVechi::imgRenunta_Click);
    connect(imgInchide, &ButonImagine::clicked, this, &frmFiseVechi::imgInchide_Click);
    imgRenunta->setFocus();

    // Its own connection to the file the program writes, which never waits for this one's sheets.
    m_fir = std::make_unique<LucratorFundal>(QStringLiteral("fise-vechi"));
    // Queued last, when the controls its reports write to exist. The paths are captured by value,
    // because the constructor's references are gone by the time the job runs, and curent is moved
    // in, so it must not be used below. The plain pointer fir stands in for m_fir, a unique_ptr
    // that can't be copied into the job.
    m_fir->adauga([this, fir = m_fir.get(), folder, caleArhiva, curent = std::move(curent)] {
        RaportFiseVechi raport;
        QString eroare;
        try {
            // The archive and the importer live inside the try block, so both are destroyed before
            // the final report is sent.
            Arhiva arhiva(caleArhiva, OptiuniArhiva::Fereastra());
            ImportFise import(arhiva, ParagrafeRTF, curent);
            raport =
                import.importaFolder(folder, [this, fir](const RezultatFisaVeche& r, int facute, int total) {
                    // The result is copied into the closure, which runs later than this callback.
                    // The value returned tells the import whether to go on: it turns false once
                    // m_opreste is set, so the stop is looked at once per reported file.
                    fir->inapoi([this, r, facute, total] { laFisa(r, facute, total); });
                    return !m_opreste.load();
                });
        } catch (const EroareArhiva& e) {
            // The error crosses over as text, and laSfarsit takes an empty text as success. The
            // report stays as it was default-made, since the assignment from importaFolder never
            // took place.
            eroare = e.mesaj();
        }
        fir->inapoi([this, raport, eroare] { laSfarsit(raport, eroare); });
    });
}

frmFiseVechi::~frmFiseVechi()
{
    // The sheet being read is finished in its transaction; none after it is begun.
    m_opreste = true;
    // Let go by hand while the other members still exist. Members are destroyed in reverse order
    // of declaration, so otherwise m_opreste would go before m_fir, although the job reads it
    // through this window.
    m_fir.reset();
}

void frmFiseVechi::Activare()
{
    AplicaAspect(this, ListaImagini::ilsData1, QStringLiteral("frmconflict"));
}

void frmFiseVechi::keyPressEvent(QKeyEvent* e)
{
    // Escape follows the buttons: it closes when the import has ended and asks for a stop before
    // that. Pressed again during the stop, it only sets the same flags and text once more.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        if (imgInchide->isEnabled())
            imgInchide_Click();
        else
            imgRenunta_Click();
        return;
    }
    Fereastra::keyPressEvent(e);
}

// Adds one row per file and moves the bar. The first call also ends the busy animation by giving
// the bar a real range: for file 3 of 12 it stands at a quarter.
void frmFiseVechi::laFisa(const RezultatFisaVeche& rezultat, int facute, int total)
{
    prgFise->setRange(0, total);
    prgFise->setValue(facute);
    // Reports may still arrive after a stop was asked for; they must not overwrite the message
    // that says so.
    if (!m_oprita)
        lblStare->setText(QStringLiteral("Fisierul %1 din %2").arg(facute).arg(total));
    const int rand = tblRezultate->rowCount();
    tblRezultate->insertRow(rand);
    const QString cale = QDir::toNativeSeparators(rezultat.cale);
    // The cell shows only the file name; the full path in the tooltip tells apart files of the
    // same name in different folders.
    auto* fisier = new QTableWidgetItem(QFileInfo(rezultat.cale).fileName());
    fisier->setToolTip(cale);
    tblRezultate->setItem(rand, 0, fisier);
    tblRezultate->setItem(rand, 1, new QTableWidgetItem(TextSoarta(rezultat.soarta)));
    auto* motiv = new QTableWidgetItem(rezultat.motiv);
    motiv->setToolTip(rezultat.motiv);
    tblRezultate->setItem(rand, 2, motiv);
}

void frmFiseVechi::laSfarsit(const RaportFiseVechi& raport, const QString& eroare)
{
    // Its connection closed first.
    m_fir->goleste();
    // Fills the bar whatever happened before. With no file reported it would otherwise stay in the
    // busy state of the 0 to 0 range.
    prgFise->setRange(0, 1);
    prgFise->setValue(1);
    // A failure is told before a stop: if both happened, the text speaks of the failure.
    if (!eroare.isEmpty())
        lblStare->setText(QStringLiteral("Fisele nu au putut fi aduse."));
    else
        lblStare->setText(m_oprita ? QStringLiteral("Oprit: fisele aduse pana acum raman in arhiva.")
                                   : QStringLiteral("Gata."));
    // Each arg() fills the lowest marker still left, so the calls have to stay in the order of %1
    // to %6.
    QString total = QStringLiteral("Aduse: %1; erau deja in arhiva: %2; refuzate: %3; copii legati: %4 "
                                   "(%5 reevaluari). Editii noi ale chestionarului, citite din fise: %6.")
                        .arg(raport.numar(SoartaFisa::Importata))
                        .arg(raport.numar(SoartaFisa::Sarita))
                        .arg(raport.numar(SoartaFisa::Refuzata))
                        .arg(raport.copii)
                        .arg(raport.legaturi)
                        .arg(raport.editii);
    for (const QString& indoielnica : raport.indoielnice)
        total += QLatin1Char('\n') + indoielnica;
    // After a failure the counts come from an empty report and would mislead, so the error text
    // takes their place.
    if (!eroare.isEmpty())
        total = eroare;
    lblTotal->setText(total);
    imgRenunta->setEnabled(false);
    imgInchide->setEnabled(true);
    imgInchide->setFocus();
    // Sent last, when the job's archive is closed and the window already shows its final state.
    emit terminat();
}

// Only asks for the stop and leaves the window open; laSfarsit still comes, with the totals of
// what was done. m_opreste is what the job reads, m_oprita what the texts go by.
void frmFiseVechi::imgRenunta_Click()
{
    m_opreste = true;
    m_oprita = true;
    lblStare->setText(QStringLiteral("Se opreste dupa fisa de acum..."));
    imgRenunta->setEnabled(false);
}

void frmFiseVechi::imgInchide_Click()
{
    hide();
    deleteLater();
}
