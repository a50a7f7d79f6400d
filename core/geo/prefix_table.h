#pragma once
#include "core/geo/text_table.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// What a lookup tells about a callsign. longi and huso are east positive.
struct datosindi {
    QString prefijo;
    QString nombre;
    QString itu;
    QString cq;
    QString conti;
    QString locator;
    QString lati;
    QString longi;
    QString huso;
    QString dxcc;
};

// The record, or the message naming a bad position cell (then datos is empty).
struct DatosPrefijoResult {
    datosindi datos;
    QString error;
};

// "-" removed wherever it is, or put in front when there is none ("0" -> "-0").
QString invertSign(const QString &text);

// The prefix table of dxfile.dat, columns: 0 name, 1 CQ zone, 2 ITU zone,
// 3 continent, 4 latitude, 5 longitude (west positive), 6 UTC offset (west
// positive), 7 DXCC entity code, 8 prefix. Read-only once built, so any thread
// may look up.
class PrefixTable {
public:
    PrefixTable();
    // One row per line, in file order (one empty row for no lines).
    static PrefixTable fromLines(const QStringList &lines);

    const TextTable &table() const { return table_; }

    // Row of the longest prefix among the callsign's first 5..1 characters,
    // letter case ignored, the first row among equal prefixes; -1 for none.
    int findPrefixRow(const QString &callsign) const;
    // First row whose entity name equals name, letter case and blanks ignored;
    // -1 for none.
    int findNameRow(const QString &name) const;

    // Entity data converted for display, with the six-character locator.
    DatosPrefijoResult DatosPrefijo(const QString &callsign) const;
    // The matched row's cells as stored, nothing converted or checked.
    datosindi DatosPrefijoRaw(const QString &callsign) const;

private:
    void buildIndex();
    // The nine cells of a row as stored.
    datosindi rowCells(int row) const;
    DatosPrefijoResult convertRow(int row) const;

    TextTable table_;
    QHash<quint64, int> asciiPrefixes_;
    QHash<QString, int> otherPrefixes_;
    QHash<QString, int> names_;
    // Each row's converted record (or its message), made once at load.
    QList<DatosPrefijoResult> converted_;
};
