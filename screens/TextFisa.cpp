/*
 * Builds the texts from the stored fields, with runs of blanks collapsed.
 */
#include "screens/TextFisa.h"

QString NumeFisa(const QString& nume, const QString& prenume)
{
    // trimmed drops the joining blank when one name is empty: '' and 'Ana' give 'Ana'.
    const QString tot = (nume.simplified() + QLatin1Char(' ') + prenume.simplified()).trimmed();
    return tot.isEmpty() ? QStringLiteral("fara nume") : tot;
}

QString DinData(const RandArhiva& r)
{
    const QString data = r.dataCompletarii.simplified();
    return data.isEmpty() ? QString() : QStringLiteral(" din ") + data;
}
