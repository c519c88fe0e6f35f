#pragma once

#include <QWidget>

class QLabel;

// The archive window's lines about the archive's copies: when the last one was made and
// where, what keeps the second folder from taking one now, and the choice of that
// folder (a USB stick, a network share). Reads the folders each time it is shown; the
// copies themselves are made by the program's writer at the first write of a day.
class RandCopiiSiguranta : public QWidget
{
    Q_OBJECT

public:
    // At loc (pixels) in parinte, for the program's archive (CaleImplicitaArhiva).
    RandCopiiSiguranta(QWidget* parinte, const QRect& loc);

    // Reads the copies folders again and redraws both lines.
    void Reimprospateaza();

    QLabel* lblCopii = nullptr;
    QLabel* lblAlDoileaFolder = nullptr;

protected:
    // Enter or Space on the folder link chooses the folder, as on a picture button.
    bool eventFilter(QObject* obiect, QEvent* eveniment) override;

private:
    void lblAlDoileaFolder_LinkActivated(const QString& legatura);
    void alegeFolderul(const QString& folder);

    QString m_caleArhiva;
};
