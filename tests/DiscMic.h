#pragma once

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// A small tmpfs mounted over a temporary folder, for real full and read-only disks.
// Mounting needs root (the tests run as root); elsewhere the cases that need it skip.
class DiscMic
{
public:
    // sursa: what the system lists as mounted there, so that two disks can be told apart.
    explicit DiscMic(const QString& optiuni, const QString& sursa = QStringLiteral("velmora-test"))
        : m_optiuni(optiuni)
    {
        monteaza(sursa);
    }
    ~DiscMic() { demonteaza(); }
    // As a stick unplugged: its mount point stays, an empty folder of the disk below.
    void demonteaza()
    {
        if (m_montat)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_dir.path()});
        m_montat = false;
    }
    // Another disk (or the same one again) mounted at the same point.
    bool monteaza(const QString& sursa)
    {
        demonteaza();
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                              QStringLiteral("-o"), m_optiuni, sursa, m_dir.path()});
        m_montat =
            mount.waitForFinished() && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
        m_eroare = QString::fromLocal8Bit(mount.readAllStandardError()).trimmed();
        return m_montat;
    }
    bool montat() const { return m_montat; }
    QString eroare() const { return m_eroare; }
    QString cale(const QString& nume) const { return m_dir.filePath(nume); }

    // Fills every free block with one file; true when the disk ended full.
    bool umple()
    {
        QFile f(cale(QStringLiteral("umplutura")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        const QByteArray bloc(4096, 'x');
        while (f.write(bloc) == bloc.size() && f.flush()) {
        }
        return f.error() != QFileDevice::NoError;
    }
    void elibereaza() { QFile::remove(cale(QStringLiteral("umplutura"))); }

private:
    QString m_optiuni;
    QTemporaryDir m_dir;
    bool m_montat = false;
    QString m_eroare;
};

#define CERE_DISC(disc)                                                                                      \
    if (!(disc).montat())                                                                                    \
    QSKIP(qPrintable(QStringLiteral("un tmpfs nu poate fi montat aici: ") + (disc).eroare()))
