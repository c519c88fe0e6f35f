#pragma once

#include "archive/records/ChestionareArhiva.h"
#include "archive/records/FisaArhivata.h"
#include "archive/records/JsonArhiva.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QSet>
#include <vector>

// The export format of JsonArhiva read and written one evaluation at a time, so that
// an archive of any size moves through a file in the memory of one evaluation.

// Writes {"format", "versiune", ["chestionare",] "fise": [...]} to iesire: the head (with
// the editions of the questionnaire the evaluations use) at once, each evaluation as it is
// given, the end at incheie(). False when iesire refuses a write (its errorString() says why).
class ScriitorFluxArhiva
{
public:
    explicit ScriitorFluxArhiva(QIODevice& iesire, const QList<ChestionarArhivat>& chestionare = {});
    // The evaluation with its versions. Throws EroareArhiva, writing nothing of it, when
    // it would be larger than an import takes (kMarimeMaximaFisaImport).
    bool scrie(const FisaArhivata& fisa, const QList<VersiuneFisa>& versiuni = {});
    bool incheie();
    bool reusit() const { return m_reusit; }
    int scrise() const { return m_scrise; }

private:
    bool trimite(const QByteArray& octeti);

    QIODevice& m_iesire;
    bool m_reusit = true;
    int m_scrise = 0;
};

// Reads an export from intrare as a stream: the top-level object's members in any
// order (members it does not know, such as those of later versions, are passed over
// unread), and the records of "fise" one at a time, each taken as CitesteJsonArhiva
// takes it (FisaCuVersiuniDinJson, archive/records/LimiteArhiva.h, and no member named twice nor
// lone surrogate anywhere: VerificaJsonExact). Never holds more than one record with its
// versions:
// a record, a member name or "format"/"versiune" past its bound is refused, whatever
// the file's size. Throws EroareArhiva naming the record (counted from 1) and the field
// that is wrong, never the data in it.
class CititorFluxArhiva
{
public:
    explicit CititorFluxArhiva(QIODevice& intrare);
    // The next evaluation into fisa, true; false after the last one, once the rest of
    // the file was read and found whole: the format and version stated, nothing after
    // the object, and no link naming its own record or closing a circle.
    bool urmatoarea(FisaCuVersiuni& fisa);
    // The editions of the questionnaire the file carried (member "chestionare", checked as
    // ChestionareDinJson checks them), read so far: all of them once urmatoarea returned
    // false.
    const QList<ChestionarArhivat>& chestionare() const { return m_chestionare; }

private:
    enum class Stare { Inceput, InLista, Gata };

    int octet();
    int priveste();
    void spatii();
    [[noreturn]] void gresit(const QString& motiv) const;
    void asteapta(char c, const char* ce);
    void valoare(QByteArray* captura, qint64 maxim, int nrFisa);
    void sirul(QByteArray* captura, qint64 maxim, int nrFisa);
    void adauga(QByteArray* captura, char c, qint64 maxim, int nrFisa);
    int copiaza(QByteArray* captura, qint64 maxim, int nrFisa, const char* lipsa);
    void alearga(QByteArray* captura, const char* oprire, qint64 maxim);
    QByteArray cheie();
    QJsonValue valoareMica(const char* camp);
    QJsonValue valoareMare(const char* camp, qint64 maxim);
    bool membruUrmator();
    bool membri();
    void incheieFisierul();
    bool elementUrmator();

    QIODevice& m_intrare;
    QByteArray m_buffer;
    qsizetype m_poz = 0;
    qint64 m_octet = 0; // of the file, for the messages
    Stare m_stare = Stare::Inceput;
    bool m_primulMembru = true;
    bool m_primulElement = true;
    bool m_areFormat = false;
    bool m_areVersiune = false;
    bool m_areFise = false;
    QSet<QByteArray> m_membri; // of the top-level object, each once
    QList<ChestionarArhivat> m_chestionare;
    int m_fise = 0;
    QList<LegaturaFisier> m_legaturi;
};
