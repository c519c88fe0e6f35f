#pragma once

// The questionnaire's limits: the fixed slots of the model, what the main window can show and the
// longest text a questionnaire file may store. The reader of resc.dat, the JSON codec of
// velmora-resc and the screens all count on these.

// Section slots of the model.
constexpr int kMaxSectiuni = 11;
// Sections the main window has rows for; a questionnaire with more cannot be used.
constexpr int kMaxSectiuniAfisate = 8;
// Question slots of a section.
constexpr int kMaxIntrebari = 21;
// Variant slots of a question, and variant rows of the questionnaire screen.
constexpr int kMaxVariante = 8;
// Characters of a stored text (title, question or variant).
constexpr int kLungimeMaximaText = 500;
