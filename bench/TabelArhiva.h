#pragma once

#include "screens/DelegatProcent.h"
#include "screens/ModelArhiva.h"

#include <QHeaderView>
#include <QTableView>

// The archive window's table as the window sets it up, with fixed row heights, for the
// benchmarks of its list.
struct TabelArhiva {
    ModelArhiva model;
    DelegatProcent delegat;
    QTableView vedere;
    TabelArhiva()
    {
        vedere.resize(860, 292);
        vedere.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        vedere.verticalHeader()->setDefaultSectionSize(20);
        vedere.setModel(&model);
        vedere.setItemDelegate(&delegat);
    }
};
