#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

// What Qt's JSON parser lets through, taking it as something else, and the program never
// writes: a member named twice in one object (the parser keeps the last and drops the
// other) and a UTF-16 surrogate escaped without its pair ("\ud800", which it turns into
// another character).

// One step into a JSON value: a member by its name, or an element by its index.
struct PasJson {
    QString membru;
    qsizetype element = -1;
};

struct ProblemaJson {
    QList<PasJson> cale; // to the member named twice, or to the text with the surrogate
    QString motiv;       // in Romanian, the way the import's messages end
};

// The first such thing in json, one value the parser has already taken whole (anything
// else gives no problem). Whatever its depth, in a bounded stack.
std::optional<ProblemaJson> ProblemaJsonExact(QByteArrayView json);

// cale as the import's messages name a field: "sectiuni[1].titlu".
QString CampJson(const QList<PasJson>& cale);
