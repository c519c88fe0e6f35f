#pragma once

#include "questionnaire/Limite.h"

#include <QString>
#include <array>

// The in-memory questionnaire with the evaluator's answers and the person data.
// Plain records with fixed-size arrays, read directly by the program; the evaluation's
// part of them is written through Evaluare.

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

extern std::array<Sectiune, kMaxSectiuni> gSectiuni;
extern qint16 gNrSectiuni;
// The open section and its current question: read-only here, written by Evaluare
// (evaluare/Evaluare.h), which is also the only writer of the person texts, the answers
// and the results below.
extern const qint16& gSectiuneCurenta;
extern const qint16& gIntrebareCurenta;

extern QString gNume;
extern QString gPrenume;
extern QString gVarsta;
extern QString gAdresa;
extern QString gTipHandicap;
extern QString gNumeCompletator;
extern QString gFunctiaLocMunca;
extern QString gDataCompletarii;
