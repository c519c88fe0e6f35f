#pragma once

#include "printing/Paginare.h"

#include <QWidget>

class QTextDocument;

// One page of a laid-out sheet drawn as on paper: white, scaled to the widget's width, the text at
// its place inside the margins. It draws the layout it is given and owns none of it.
class VederePagina : public QWidget
{
    Q_OBJECT
public:
    explicit VederePagina(QWidget* parinte = nullptr);

    // Shows page index of the layout (nothing while there is no layout or no such page).
    void Arata(const QTextDocument* document, const AsezarePagini* asezare, qsizetype index);
    // The height of the page at the given width, paper's proportions kept.
    int InaltimePentru(int latime) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    const QTextDocument* m_document = nullptr;
    const AsezarePagini* m_asezare = nullptr;
    qsizetype m_index = -1;
};
