#pragma once
#include "printing/labels/label_models.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QTextDocument;

// Where labels go on the sheets of a model, in tenths of a millimetre.
class LabelPlacer
{
public:
    explicit LabelPlacer(const LabelModel &model);
    QSize paper() const;
    // The current label.
    QRect label() const { return m_label; }
    // Moves to the next place: right, else the next row, else the top of a
    // new sheet. True when that place is on a new sheet.
    bool advance();

private:
    LabelModel m_model;
    QRect m_label;
};

// One element of a label template (.lab).
struct LabelElement
{
    QString file; // relative to the "etiquetas" folder, "/" as separator
    int x = 0;
    int y = 0;
    bool logo = false; // a name ending in ".bmp": the logo picture is drawn
};

// Reads a template: the element count, then name, x and y of each element.
// Names stay inside "etiquetas": ".." and absolute paths are refused. False
// with the reason when the file cannot be read or does not follow the format.
bool readLabelTemplate(const QString &path, std::vector<LabelElement> &elements, QString *error);

// The QSOs and texts of one label.
struct LabelQso
{
    QString mode, date, time, band, report, qsl;
};
struct LabelValues
{
    QList<LabelQso> qsos;
    QString own;     // the queue window's own callsign
    QString call;    // of the label's last QSO
    QString comment;
    QString route;   // QSL route of the label's last QSO
};

// The replacements in their order: each QSO's mode, date, time, band,
// report and QSL; the calls, comment and route; then the placeholders of
// QSOs 2 to 7 left over, removed.
QList<QPair<QString, QString>> labelReplacements(const LabelValues &values);
// Replaces every occurrence of search, without regard to case, in the text of
// the document (never in its source, so any value prints as itself).
void RearchAndReplace(QTextDocument *doc, const QString &search, const QString &replacement);
