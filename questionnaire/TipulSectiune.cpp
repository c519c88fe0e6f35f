/*
 * Defines zero-initialised global storage for the section slots, a counter and eight texts.
 */
#include "questionnaire/TipulSectiune.h"

std::array<Sectiune, kMaxSectiuni> gSectiuni{};
qint16 gNrSectiuni = 0;

QString gNume;
QString gPrenume;
QString gVarsta;
QString gAdresa;
QString gTipHandicap;
QString gNumeCompletator;
QString gFunctiaLocMunca;
QString gDataCompletarii;
