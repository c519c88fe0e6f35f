#pragma once

#include <QLabel>

// A label in which a carriage return (CR or CR LF) starts a new line, as in every label of
// the program; text() keeps the text exactly as it was set.
class Eticheta : public QLabel
{
    Q_OBJECT
public:
    explicit Eticheta(const QString& text = QString(), QWidget* parinte = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
};
