#include "shell/Traducere.h"

#include <QCoreApplication>
#include <QTranslator>

bool IncarcaTraducerea()
{
    static QTranslator* traducere = nullptr;
    if (traducere != nullptr)
        return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral(":/traduceri/qt_ro.qm")) || !QCoreApplication::installTranslator(t)) {
        delete t;
        return false;
    }
    traducere = t;
    return true;
}
