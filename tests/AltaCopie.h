#pragma once

// Another running copy of the program working on an evaluation: a live process holding the
// evaluation's lock file beside the archive, as a copy does while the evaluation is open in it.

#include <QFile>
#include <QProcess>
#include <QSysInfo>

class AltaCopie
{
public:
    explicit AltaCopie(QString lacat) : m_lacat(std::move(lacat)) {}
    ~AltaCopie() { Opreste(); }
    AltaCopie(const AltaCopie&) = delete;
    AltaCopie& operator=(const AltaCopie&) = delete;

    // The process started and its lock written, as QLockFile writes it.
    bool Porneste()
    {
        m_proces.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        if (!m_proces.waitForStarted())
            return false;
        QFile f(m_lacat);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        const QByteArray text = QByteArray::number(m_proces.processId()) + "\nsleep\n" +
                                QSysInfo::machineHostName().toUtf8() + '\n';
        return f.write(text) == text.size();
    }

    // Killed, as a copy that ends without cleaning up: its lock file stays, and holds no more.
    void Opreste()
    {
        if (m_proces.state() == QProcess::NotRunning)
            return;
        m_proces.kill();
        m_proces.waitForFinished();
    }

private:
    QString m_lacat;
    QProcess m_proces;
};
