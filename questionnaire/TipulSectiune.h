#pragma once

#include "questionnaire/Limite.h"

#include <QString>
#include <array>

// The in-memory questionnaire with the evaluator's answers: plain records with fixed-size
// arrays. The one in use is the evaluation's (Evaluare::Sectiuni() in evaluare/Evaluare.h).

struct Varianta {
    QString text;
    qint16 puncte = 0;
};

struct Intrebare {
    qint16 variantaAleasa = 0;
    QString text;
    qint16 nrVariante = 0;
    std::array<Varianta, kMaxVariante> variante{};
};

struct Sectiune {
    qint16 nrIntrebari = 0;
    QString nume;
    std::array<Intrebare, kMaxIntrebari> intrebari{};
    qint16 punctaj = 0;
    qint16 punctajMaxim = 0;
    float procent = 0.0f;
};
