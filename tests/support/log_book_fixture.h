#pragma once
#include "app_fixture.h"

#include <QStringList>

class QComboBox;

// The items of a selector in order.
QStringList selectorItems(const QComboBox *c);

// A log book as the user types it into the configuration window.
struct NewLog
{
    QString name = "PRUEBA";
    QString callsign = "EA1ABC";
    QString dme = "33001";
    QStringList operators{"PEPE", "LUIS"};
    bool contest = false;
    QString puntosEa = "0", puntosDx = "0", multiDx = "0", multiMatricula = "0", multiEa = "0";
    QString exchange;
    bool numeral = false, multiOperador = false, multiBanda = false, distritos = false, distritosEa = false;
};

// The contest log book "CONCURSO" the scoring tests start from: 1 point a Spanish QSO, 3 a
// foreign one, DX entities multiplying by 1 and provinces by 2, exchange "LE".
NewLog scoredContest();

class LogBookTest : public AppFixture
{
protected:
    void SetUp() override;
    // Fills the configuration window (as shown by "C&rear nuevo log").
    void fillDialog(const NewLog &log);
    // "C&rear nuevo log", the dialog filled, "C&rear" with the questions it asks answered in order.
    void createLog(const NewLog &log, const std::vector<int> &answers = {});
    // Selects the entry in the chooser and presses "&Abrir Log".
    void openFromChooser(const QString &entry);
    QStringList logsFolder() const;
    QStringList fileLines(const QString &relative) const;
    // A grid file with the given QSO rows (columns 0-29), then the marker row.
    void writeGrid(const QString &relative, const QList<QStringList> &qsos);
    // `log` created with `qsos` in its grid, opened from the chooser after a restart, the window shown.
    void openWithQsos(const NewLog &log, const QList<QStringList> &qsos);
};
