#include "exchange/callbooks/callbook_record.h"
#include "platform/net/network_routines.h"

#include <QXmlStreamReader>

namespace {

// A cell holds one line without control characters.
QString cleaned(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
            continue;
        if (c == '\r' || c == '\n')
            out += ' ';
        else if (c.category() != QChar::Other_Control)
            out += c;
    }
    return out.toUpper();
}

QString qslRoute(const QStringList &flags)
{
    static const char *const names[] = {"LoTW ", "Bureau ", "Directa ", "eQSL "};
    QString route;
    for (int i = 0; i < 4; ++i)
        if (flags[i] == QLatin1String("Y"))
            route += QLatin1String(names[i]);
    return route.trimmed().replace(' ', '+');
}

} // namespace

CallbookValues callbookValues(Callbook service, const QByteArray &reply)
{
    CallbookValues v;
    if (service == Callbook::Qrz) {
        // QRZ.com names the first address line addr1.
        const QStringList t = xmlElementTexts(reply, {"fname", "addr1", "addr2", "country"});
        v[0] = cleaned(t[0]);
        v[1] = cleaned(t[1]);
        v[2] = cleaned(t[2]);
        v[4] = cleaned(t[3]);
        return v;
    }
    const QStringList t = xmlElementTexts(reply, {"nick", "adr_street1", "adr_city", "adr_zip", "adr_country", "grid",
                                                  "email", "lotw", "qsl", "qsldirect", "eqsl"});
    for (int i = 0; i < 7; ++i)
        v[i] = cleaned(t[i]);
    v[7] = qslRoute(t.mid(7));
    return v;
}

QStringList callbookTexts(const QByteArray &reply, const QStringList &tags)
{
    QStringList texts = xmlElementTexts(reply, tags);
    for (QString &t : texts)
        t = cleaned(t);
    return texts;
}

QString callbookError(const QByteArray &reply)
{
    const QStringList t = xmlElementTexts(reply, {"error", "Error"});
    return t[0].isEmpty() ? t[1] : t[0];
}

bool isSessionError(Callbook service, const QString &error)
{
    return error == (service == Callbook::Qrz ? QLatin1String("Invalid session key")
                                              : QLatin1String("Session does not exist or expired"));
}

bool hasCallRecord(Callbook service, const QByteArray &reply)
{
    const QString tag = service == Callbook::Qrz ? QStringLiteral("Callsign") : QStringLiteral("search");
    QXmlStreamReader reader(reply);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == tag)
            return true;
    return false;
}

FillRule automaticRule(Callbook service)
{
    using F = Fill;
    if (service == Callbook::Qrz)
        return {F::EmptyOnly, F::EmptyOnly, F::EmptyOnly, F::Never, F::EmptyOnly, F::Never, F::Never, F::Never};
    return {F::EmptyOnly, F::EmptyOnly, F::EmptyOnly, F::EmptyOnly, F::EmptyOnly, F::EmptyOnly, F::EmptyOnly, F::Always};
}

// The row's columns are renewed from the reply as a whole; QRZ.com keeps the locator.
FillRule singleServiceRule(Callbook service)
{
    FillRule rule;
    rule.fill(Fill::Replace);
    if (service == Callbook::Qrz)
        rule[kLocatorColumn - kFirstCallbookColumn] = Fill::Never;
    return rule;
}

FillRule bulkRule(Callbook service)
{
    using F = Fill;
    if (service == Callbook::Qrz)
        return {F::Always, F::Always, F::Always, F::Never, F::Always, F::Never, F::Never, F::Never};
    return {F::EmptyOnly, F::EmptyOnly, F::EmptyOnly, F::EmptyOnly, F::EmptyOnly, F::Always, F::EmptyOnly, F::Always};
}

QStringList filledCells(QStringList cells, const CallbookValues &values, const FillRule &rule)
{
    cells.resize(kCallbookColumns);
    for (int i = 0; i < kCallbookColumns; ++i) {
        if (rule[i] == Fill::Replace)
            cells[i] = values[i];
        if (values[i].isEmpty() || rule[i] == Fill::Never)
            continue;
        if (rule[i] == Fill::Always || cells[i].isEmpty())
            cells[i] = values[i];
    }
    return cells;
}
