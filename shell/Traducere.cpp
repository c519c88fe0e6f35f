#include "shell/Traducere.h"

#include <QCoreApplication>
#include <QTranslator>

bool IncarcaTraducerea()
{
    // The translator installed is the application's child: the application says whether it is
    // there, and takes it with it.
    const QString nume = QStringLiteral("traducereQt");
    QCoreApplication* aplicatie = QCoreApplication::instance();
    if (aplicatie->findChild<QTranslator*>(nume, Qt::FindDirectChildrenOnly) != nullptr)
        return true;
    auto* t = new QTranslator(aplicatie);
    if (!t->load(QStringLiteral(":/traduceri/qt_ro.qm")) || !QCoreApplication::installTranslator(t)) {
        delete t;
        return false;
    }
    t->setObjectName(nume);
    return true;
}
