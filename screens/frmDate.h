#pragma once

#include "evaluare/Evaluare.h"
#include "shell/ButonImagine.h"
#include "shell/Fereastra.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <vector>

// The person data form: the evaluated person's and the evaluator's data, copied into
// the person strings by OK, which asks first when boxes were left empty.
class Program;

class frmDate : public Fereastra
{
    Q_OBJECT
public:
    explicit frmDate(Program& program);

    QLabel* lblCaption;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    ButonImagine* imgOK;
    ButonImagine* imgX;
    ButonImagine* imgArhiva;

    QLineEdit* txtNume;
    QLineEdit* txtPrenume;
    QLineEdit* txtVarsta;
    QPlainTextEdit* txtAdresa;
    QPlainTextEdit* txtTipHandicap;
    QLineEdit* txtNumePrenumeComp;
    QLineEdit* txtFuncLocMunca;
    QLineEdit* txtData;

    // The keys of the empty boxes, each followed by a carriage return, in the form's order.
    QString ListaCaseteGoale() const;

    // The form on the person texts of the evaluation on screen, to correct them: OK writes
    // them back as on a new sheet; the exit button only closes the form and puts back the
    // texts it was opened with.
    void PregatesteModificarea();
    // The form of a re-evaluation: a new evaluation of the same child, its person texts
    // copied and today's date, to be corrected; the exit button keeps them as copied.
    void PregatesteReevaluarea();

    void Activare() override;

private slots:
    void imgOK_Click();
    void imgX_Click();
    void imgArhiva_Click();

private:
    Program& m_program;
    struct Caseta {
        QWidget* control;
        QString cheie;
        CampPersoana camp;
    };
    void pregateste(const QString& titlu);
    static QString TextCaseta(const QWidget* control);
    static void SeteazaTextCaseta(QWidget* control, const QString& text);
    QLineEdit* casetaSimpla(const QString& nume, int stanga, int sus, int latime, int inaltime);
    QPlainTextEdit* casetaMultipla(const QString& nume, int stanga, int sus, int latime, int inaltime);
    QLabel* etichetaDate(const QString& nume, const QString& text, int stanga, int sus, int latime,
                         int inaltime, Qt::Alignment aliniere, bool dupaText);

    std::vector<Caseta> m_casete;
    bool m_modificare = false;
    DatePersoana m_originale; // what the form was opened with, for correcting
};
