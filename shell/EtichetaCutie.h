#pragma once

#include <QLabel>

// The caption and message labels that frmMB and frmIB share.
QLabel* EtichetaTitluCutie(QWidget* cutie);
QLabel* EtichetaMesajCutie(QWidget* cutie);
