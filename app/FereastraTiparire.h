#pragma once

#include <QString>

class QTextDocument;

// The small window shown while the sheet is printed (the screens' frmPrint), as the print
// reaches it through the window registry: it names the printer and holds the sheet being printed.
class FereastraTiparire
{
public:
    virtual ~FereastraTiparire() = default;

    virtual void ArataImprimanta(const QString& nume) = 0;
    // The sheet being printed, never shown.
    virtual QTextDocument& FisaTiparita() = 0;

protected:
    FereastraTiparire() = default;
    FereastraTiparire(const FereastraTiparire&) = default;
    FereastraTiparire& operator=(const FereastraTiparire&) = default;
};
