#pragma once
#include "core/logbook/scoring_sheet.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

// Contest scoring: the five rule blocks that decide what each QSO books into the score sheet.
namespace scoring {

// The registration part of a received report ("59 LE" -> "LE", "599 M" -> "M").
QString damematri(const QString &dato);

// The contest fields of the open log book.
struct Params
{
    QString puntosea = "0", puntosdx = "0", multidx = "0", multimatricula = "0", multiea = "0";
    int distritos = 0, distritosea = 0;
    bool operator==(const Params &) const = default;
};

// The log-grid cells that scoring reads from one row.
struct Qso
{
    QString call;   // column 1
    QString date;   // column 3
    QString band;   // column 4
    QString report; // column 7
    QString entity; // column 8
};

// Entity code (dxcc) of a call; no value when the lookup fails for it.
using EntityLookup = std::function<std::optional<QString>(const QString &call)>;

bool isSpanish(const QString &entity);

// The kinds of key a row offers to the QSOs before it, one per rule block
// (R4 has two: "W" and a digit, or a three-character district).
enum KeyKind { EntityKey, RegistrationKey, PointsKey, UsDistrictKey, DxDistrictKey, SpanishDistrictKey, KeyKinds };

// The key of each kind that row q offers to the rows before it.
std::array<QString, KeyKinds> offeredKeys(const Qso &q);

// Told, for a QSO row (index into the rows), each key that made one of its blocks count.
using CountedKey = std::function<void(qsizetype row, KeyKind kind, const QString &key)>;

// Whether a row after the one being scored offers the key.
using LaterKey = std::function<bool(KeyKind kind, const QString &key)>;
// The blocks of QSO q, whose call has the entity E.
BlockValues blocksOf(const Qso &q, const QString &entity, const Params &params, const LaterKey &later);

// The blocks of the marker row: no row comes after it, so each of its keys is
// taken by itself and it books zeros. No value when its entity could not be looked up.
std::optional<BlockValues> markerBlocks(const Qso &marker, const EntityLookup &lookup, const Params &params);

// The blocks of every row of `rows`, the marker row last (as markerBlocks
// gives them); no value for a row whose entity could not be looked up.
std::vector<std::optional<BlockValues>> scoreRows(const QList<Qso> &rows, const EntityLookup &lookup,
                                                  const Params &params, const CountedKey &counted = {});

// The blocks of the QSO `indi`/`banda`/`fecha`/`matricula` with entity E, scored
// as row `inicio` of `rows` (rows[i] is grid row i + 1; the last is the marker row):
// a key counts when no later row has it.
BlockValues blocksByScan(const QList<Qso> &rows, int inicio, const QString &indi, const QString &banda,
                         const QString &fecha, const QString &matricula, const QString &entity,
                         const Params &params);

// Every row of `rows`, the marker row last, scored in one pass with the same
// results as blocksByScan and booked into the sheet `start` after its counts
// start again at zero; the rows whose entity could not be looked up are left out.
ScoreSheet rescore(const ScoreSheet &start, const QList<Qso> &rows, const EntityLookup &lookup,
                   const Params &params);

} // namespace scoring
