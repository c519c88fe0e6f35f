#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QList>
#include <QTemporaryDir>

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <vector>

#include <pwd.h>
#include <unistd.h>

// What poppler-utils read back from a printed PDF, for checking a print the way a reader sees it.
namespace Pdf
{

struct Cuvant {
    QString text;
    QRectF chenar; // in points (1/72 inch) from the page's top-left corner
};

struct Pagina {
    QSizeF marime; // in points
    QList<Cuvant> cuvinte;
};

inline bool UneltePrezente()
{
    return !QStandardPaths::findExecutable("pdftotext").isEmpty() &&
           !QStandardPaths::findExecutable("pdfinfo").isEmpty();
}

inline QString Ruleaza(const QString& program, const QStringList& argumente)
{
    QProcess proces;
    proces.start(program, argumente);
    if (!proces.waitForFinished(60000) || proces.exitStatus() != QProcess::NormalExit ||
        proces.exitCode() != 0)
        return {};
    return QString::fromUtf8(proces.readAllStandardOutput());
}

inline QString DecodeazaEntitati(QString text)
{
    text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'");
    return text.replace("&amp;", "&");
}

// Every page with its words and their boxes (pdftotext -bbox).
inline QList<Pagina> Cuvinte(const QString& cale)
{
    const QString html = Ruleaza("pdftotext", {"-bbox", cale, "-"});
    static const QRegularExpression pagina(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
    static const QRegularExpression cuvant(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QList<Pagina> pagini;
    for (const QString& linie : html.split(u'\n')) {
        if (const auto m = pagina.match(linie); m.hasMatch()) {
            pagini.append({QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {}});
        } else if (const auto w = cuvant.match(linie); w.hasMatch() && !pagini.isEmpty()) {
            const QPointF colt(w.captured(1).toDouble(), w.captured(2).toDouble());
            const QPointF coltOpus(w.captured(3).toDouble(), w.captured(4).toDouble());
            pagini.last().cuvinte.append({DecodeazaEntitati(w.captured(5)), QRectF(colt, coltOpus)});
        }
    }
    return pagini;
}

// One page's text laid out as on paper (pdftotext -layout), or the whole document for pagina 0.
inline QString TextAsezat(const QString& cale, int pagina = 0)
{
    QStringList argumente = {"-layout", "-enc", "UTF-8"};
    if (pagina > 0)
        argumente << "-f" << QString::number(pagina) << "-l" << QString::number(pagina);
    return Ruleaza("pdftotext", argumente << cale << "-");
}

inline int NumarPagini(const QString& cale)
{
    static const QRegularExpression pagini(R"(^Pages:\s+(\d+))", QRegularExpression::MultilineOption);
    const auto m = pagini.match(Ruleaza("pdfinfo", {cale}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Every page rendered in shades of grey at the given resolution (pdftoppm).
inline QList<QImage> Imagini(const QString& cale, int puncteePeInch)
{
    QTemporaryDir dosar;
    if (!dosar.isValid())
        return {};
    QProcess proces;
    proces.start("pdftoppm", {"-r", QString::number(puncteePeInch), "-gray", cale, dosar.filePath("p")});
    if (!proces.waitForFinished(60000) || proces.exitCode() != 0)
        return {};
    QList<QImage> imagini;
    const QStringList fisiere = QDir(dosar.path()).entryList({"p-*.pgm"}, QDir::Files, QDir::Name);
    for (const QString& fisier : fisiere)
        imagini.append(QImage(dosar.filePath(fisier)).convertToFormat(QImage::Format_Grayscale8));
    return imagini;
}

// The smallest rectangle holding every dark pixel.
inline QRect Cerneala(const QImage& imagine)
{
    QRect chenar;
    for (int y = 0; y < imagine.height(); ++y) {
        const uchar* linie = imagine.constScanLine(y);
        for (int x = 0; x < imagine.width(); ++x) {
            if (linie[x] < 128)
                chenar |= QRect(x, y, 1, 1);
        }
    }
    return chenar;
}

// Pixels darker than this count as ink.
constexpr int kPragCerneala = 160;

inline std::vector<bool> Masca(const QImage& imagine, int raza)
{
    const int latime = imagine.width();
    const int inaltime = imagine.height();
    std::vector<bool> orizontal(std::size_t(latime) * inaltime, false);
    for (int y = 0; y < inaltime; ++y) {
        const uchar* linie = imagine.constScanLine(y);
        for (int x = 0; x < latime; ++x) {
            if (linie[x] >= kPragCerneala)
                continue;
            for (int dx = qMax(0, x - raza); dx <= qMin(latime - 1, x + raza); ++dx)
                orizontal[std::size_t(y) * latime + dx] = true;
        }
    }
    std::vector<bool> masca(orizontal.size(), false);
    for (int y = 0; y < inaltime; ++y) {
        for (int x = 0; x < latime; ++x) {
            if (!orizontal[std::size_t(y) * latime + x])
                continue;
            for (int dy = qMax(0, y - raza); dy <= qMin(inaltime - 1, y + raza); ++dy)
                masca[std::size_t(dy) * latime + x] = true;
        }
    }
    return masca;
}

// The share of a's ink that lies farther than raza pixels from any ink of b. Strokes drawn thinner
// or thicker by another renderer still match; text moved, missing or added does not.
inline double CernealaInPlus(const QImage& a, const QImage& b, int raza = 2)
{
    if (a.size() != b.size())
        return 1.0;
    const std::vector<bool> langaB = Masca(b, raza);
    qint64 cerneala = 0;
    qint64 inPlus = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* linie = a.constScanLine(y);
        for (int x = 0; x < a.width(); ++x) {
            if (linie[x] >= kPragCerneala)
                continue;
            ++cerneala;
            inPlus += !langaB[std::size_t(y) * a.width() + x];
        }
    }
    return cerneala == 0 ? 0.0 : double(inPlus) / double(cerneala);
}

// The folder CUPS-PDF writes the printing user's files to.
inline QString DosarCupsPdf()
{
    QString iesire = "${HOME}/PDF";
    QFile configurare("/etc/cups/cups-pdf.conf");
    if (configurare.open(QIODevice::ReadOnly)) {
        static const QRegularExpression out(R"(^\s*Out\s+(\S+))", QRegularExpression::MultilineOption);
        if (const auto m = out.match(QString::fromUtf8(configurare.readAll())); m.hasMatch())
            iesire = m.captured(1);
    }
    // CUPS-PDF writes in the home that the password database gives the printing user.
    const passwd* utilizator = getpwuid(getuid());
    if (utilizator == nullptr)
        return {};
    return iesire.replace("${HOME}", QString::fromLocal8Bit(utilizator->pw_dir))
        .replace("${USER}", QString::fromLocal8Bit(utilizator->pw_name));
}

// The PDF in dosar whose name holds marca (the job title), or "" while there is none.
inline QString CautaPdf(const QString& dosar, const QString& marca)
{
    QDirIterator it(dosar, {"*.pdf"}, QDir::Files);
    while (it.hasNext()) {
        const QString cale = it.next();
        if (it.fileName().contains(marca))
            return cale;
    }
    return {};
}

} // namespace Pdf
