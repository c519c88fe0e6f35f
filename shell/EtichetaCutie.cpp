/*
 * Makes the caption and message labels of a box in two independent calls, each placing its label
 * in twips with its own font and colour. The box passed in becomes the parent, so Qt deletes the
 * label with it.
 */
#include "shell/EtichetaCutie.h"

#include "shell/Eticheta.h"

#include "shell/Mesaje.h"
#include "shell/Twips.h"

QLabel* EtichetaTitluCutie(QWidget* cutie)
{
    auto* l = new Eticheta(QStringLiteral("Eroare"), cutie);
    l->setObjectName(QStringLiteral("lblCaption"));
    l->setGeometry(RectTwips(840, 0, 2655, 255));
    l->setFont(FontVB(QStringLiteral("Arial"), 11.25, true));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, CuloareBGR(0x00FFFFFF));
    l->setPalette(p);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return l;
}

QLabel* EtichetaMesajCutie(QWidget* cutie)
{
    auto* l = new Eticheta(QStringLiteral("Label1"), cutie);
    l->setObjectName(QStringLiteral("lblMessage"));
    l->setGeometry(RectTwips(480, 630, 2895, 2070));
    l->setFont(FontVB(QStringLiteral("Arial"), 9, true));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, CuloareBGR(0x00000080));
    l->setPalette(p);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A long message wraps within the fixed width, but the label's height does not follow it.
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    return l;
}
