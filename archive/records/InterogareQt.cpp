#include "archive/records/InterogareQt.h"

InterogareQt::InterogareQt(const QSqlDatabase& bd, const char* sql) : m_q(bd)
{
    // Every reader here goes through its rows once; the driver then keeps none.
    m_q.setForwardOnly(true);
    m_pregatita = m_q.prepare(QString::fromLatin1(sql));
}

bool InterogareQt::exec(std::initializer_list<QVariant> valori)
{
    int i = 0;
    for (const QVariant& v : valori)
        m_q.bindValue(i++, v);
    return m_q.exec();
}
