#include "core/logbook/scoring.h"

#include <QSet>

namespace scoring {

namespace {

bool isAsciiDigit(QChar c, char from = '0')
{
    return c >= QChar(from) && c <= u'9';
}

bool isUsDistrict(const QString &call) // "W" and a digit
{
    return call.size() >= 2 && call[0] == u'W' && isAsciiDigit(call[1]);
}

bool isDxDistrict(const QString &call) // "VK", "VE" or "JA" and a digit
{
    if (call.size() < 3 || !isAsciiDigit(call[2]))
        return false;
    const QStringView p = QStringView(call).left(2);
    return p == u"VK" || p == u"VE" || p == u"JA";
}

bool isSpanishDistrict(const QString &call) // a Spanish prefix and a digit 1-9
{
    if (call.size() < 3 || !isAsciiDigit(call[2], '1'))
        return false;
    static const QStringList prefixes{"EA", "EB", "EC", "EH", "EG", "ED", "AO", "AM"};
    return prefixes.contains(call.left(2));
}

QString key(const QString &a, const QString &b)
{
    return a + QChar(0x1f) + b;
}

QString key(const QString &a, const QString &b, const QString &c)
{
    return a + QChar(0x1f) + b + QChar(0x1f) + c;
}

// The keys the rows after the one being scored offer.
struct RowKeys
{
    std::array<QSet<QString>, KeyKinds> seen;

    void add(const Qso &q)
    {
        const std::array<QString, KeyKinds> keys = offeredKeys(q);
        for (int k = 0; k < KeyKinds; ++k)
            seen[size_t(k)].insert(keys[size_t(k)]);
    }
};

// The blocks of one QSO, `later(kind, key)` telling whether a later row has the key.
template<class Later>
BlockValues blocks(const QString &indi, const QString &banda, const QString &fecha, const QString &matricula,
                   const QString &entity, const Params &p, Later later)
{
    BlockValues v;
    const bool spanish = isSpanish(entity);
    if (p.multidx != u"0")
        v.entity = later(EntityKey, key(entity, banda)) ? 0 : wholeNumber(p.multidx);
    if (p.multimatricula != u"0")
        v.registration = spanish && !later(RegistrationKey, key(matricula, banda)) ? wholeNumber(p.multimatricula) : 0;
    v.points = later(PointsKey, key(indi, fecha, banda)) ? 0 : wholeNumber(spanish ? p.puntosea : p.puntosdx);
    if (p.distritos == 1) {
        if (isUsDistrict(indi))
            v.districts = later(UsDistrictKey, key(indi.left(2), banda)) ? 0 : wholeNumber(p.multidx);
        else if (isDxDistrict(indi))
            v.districts = later(DxDistrictKey, key(indi.left(3), banda)) ? 0 : wholeNumber(p.multidx);
        else
            v.districts = 0;
    }
    if (p.distritosea == 1) {
        if (isSpanishDistrict(indi))
            v.spanishDistricts = later(SpanishDistrictKey, key(indi.mid(2, 1), banda)) ? 0 : wholeNumber(p.multiea);
        else
            v.spanishDistricts = 0;
    }
    return v;
}

} // namespace

std::array<QString, KeyKinds> offeredKeys(const Qso &q)
{
    return {key(q.entity, q.band),         key(damematri(q.report), q.band), key(q.call, q.date, q.band),
            key(q.call.left(2), q.band),   key(q.call.left(3), q.band),      key(q.call.mid(2, 1), q.band)};
}

QString damematri(const QString &dato)
{
    if (dato.isEmpty())
        return QString();
    return readsAsWholeNumber(QStringView(dato).left(3)) ? dato.mid(4) : dato.mid(3);
}

bool isSpanish(const QString &entity)
{
    return entity == u"EA" || entity == u"EA6" || entity == u"EA8" || entity == u"EA9";
}

BlockValues blocksByScan(const QList<Qso> &rows, int inicio, const QString &indi, const QString &banda,
                         const QString &fecha, const QString &matricula, const QString &entity,
                         const Params &params)
{
    // Row r of the grid is rows[r - 1]; the later rows are r + 1 up to the last.
    // The marker row has no row after it, so nothing of it ever counts.
    const auto later = [&](int kind, const QString &wanted) {
        if (inicio >= rows.size())
            return true;
        for (qsizetype i = rows.size() - 1; i >= inicio; --i) {
            const QString k = offeredKeys(rows[i])[size_t(kind)];
            if (k == wanted)
                return true;
        }
        return false;
    };
    return blocks(indi, banda, fecha, matricula, entity, params, later);
}

BlockValues blocksOf(const Qso &q, const QString &entity, const Params &params, const LaterKey &later)
{
    return blocks(q.call, q.band, q.date, damematri(q.report), entity, params,
                  [&later](int kind, const QString &key) { return later(KeyKind(kind), key); });
}

std::optional<BlockValues> markerBlocks(const Qso &marker, const EntityLookup &lookup, const Params &params)
{
    const std::optional<QString> entity = lookup(marker.call);
    if (!entity)
        return std::nullopt;
    return blocksOf(marker, *entity, params, [](KeyKind, const QString &) { return true; });
}

std::vector<std::optional<BlockValues>> scoreRows(const QList<Qso> &rows, const EntityLookup &lookup,
                                                  const Params &params, const CountedKey &counted)
{
    std::vector<std::optional<BlockValues>> values(static_cast<size_t>(rows.size()));
    if (rows.isEmpty())
        return values;
    values.back() = markerBlocks(rows.last(), lookup, params);
    RowKeys later;
    later.add(rows.last());
    for (qsizetype i = rows.size() - 2; i >= 0; --i) {
        const Qso &q = rows[i];
        if (const std::optional<QString> entity = lookup(q.call)) {
            const auto hasLater = [&](int kind, const QString &wanted) {
                const bool has = later.seen[size_t(kind)].contains(wanted);
                if (!has && counted)
                    counted(i, KeyKind(kind), wanted);
                return has;
            };
            values[size_t(i)] = blocks(q.call, q.band, q.date, damematri(q.report), *entity, params, hasLater);
        }
        later.add(q);
    }
    return values;
}

ScoreSheet rescore(const ScoreSheet &start, const QList<Qso> &rows, const EntityLookup &lookup,
                   const Params &params)
{
    // The marker row books only zeros, but still frees the columns left with
    // 0 points: a log whose last QSO went keeps no stale band.
    const std::vector<std::optional<BlockValues>> values = scoreRows(rows, lookup, params);
    Bands bands;
    Tally tally(start, bands);
    tally.zeroForRescoring();
    size_t last = values.size();
    while (last > 0 && !values[last - 1])
        --last;
    for (size_t i = 0; i < last; ++i) {
        if (values[i])
            tally.apply(bands.id(rows[qsizetype(i)].band), *values[i], i + 1 == last);
    }
    return tally.sheet(bands);
}

} // namespace scoring
