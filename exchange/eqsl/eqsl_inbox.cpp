/*
 * Text helpers for the eQSL panel, with no network access of their own. They build the box and
 * card queries, sort the service's pages into cases, pull the ADIF link and the card image path
 * out of pages and check those addresses against the service root. They also turn the downloaded
 * ADIF records into six-column panel rows and set "Y" in column 18 of matching log QSOs.
 */
#include "exchange/eqsl/eqsl_inbox.h"

#include "exchange/fields/adif_field_reader.h"
#include "platform/grid_model.h"

#include <QRegularExpression>
#include <QUrl>

namespace eqsl {

namespace {

QString enc(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString usDate(QDate d)
{
    return d.toString(u"MM/dd/yyyy");
}

bool allDigits(QStringView text)
{
    // Only the ASCII characters 0 to 9 count, and an empty view is not all digits.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return !text.isEmpty();
}

// The panel's match of a log row: call, date, band and mode as exact text.
bool matches(const GridModel &log, int r, const QString &call, QStringView date, const QString &band,
             const QString &mode)
{
    // Each of the four cells must equal its value exactly; there is no case folding or trimming.
    return log.CellView(1, r) == call && log.CellView(3, r) == date && log.CellView(4, r) == band
           && log.CellView(5, r) == mode;
}

} // namespace

QString boxQuery(const QString &user, const QString &password, QDate from, QDate to, Box box)
{
    // The dates go out as MM/dd/yyyy and are percent-encoded like the rest, so their slashes
    // become %2F.
    QString q = "?UserName=" + enc(user) + "&Password=" + enc(password) + "&LimitDateLo=" + enc(usDate(from))
                + "&LimitDateHi=" + enc(usDate(to));
    // Salida adds no option; only Entrada and Confirmadas narrow the box.
    if (box == Box::Entrada)
        q += "&UnconfirmedOnly=1";
    else if (box == Box::Confirmadas)
        q += "&ConfirmedOnly=1";
    return q;
}

BoxPage boxPage(const QString &page)
{
    // The login error is checked first; any page that is neither case counts as a file page, and
    // one without a link is caught later when adiLink returns empty.
    if (page.contains(QLatin1String("No such Username/Password found")))
        return BoxPage::WrongLogin;
    if (page.contains(QLatin1String("<H3>You have no log entries</H3>")))
        return BoxPage::NoEntries;
    return BoxPage::File;
}

QString adiLink(const QString &page)
{
    const qsizetype text = page.indexOf(QLatin1String(".ADI file"));
    if (text < 0)
        return QString();
    // The link is the last "downloadedfiles/" before the first ".ADI file", and its closing quote
    // must come before that text. Example: <a href="downloadedfiles/x.adi">.ADI file</a> gives
    // "downloadedfiles/x.adi".
    const qsizetype start = page.lastIndexOf(QLatin1String("downloadedfiles/"), text);
    if (start < 0)
        return QString();
    const qsizetype quote = page.indexOf(u'"', start);
    if (quote < 0 || quote > text)
        return QString();
    return page.mid(start, quote - start);
}

QString pageAddress(const QString &root, const QString &path)
{
    if (path.isEmpty() || path.contains(QLatin1String("..")) || path.contains(u'\\'))
        return QString();
    // The trailing slash makes a relative path resolve under the root's own path instead of
    // replacing its last segment.
    const QUrl base(root + '/');
    const QUrl resolved = base.resolved(QUrl(path, QUrl::StrictMode));
    // An address that parses but leaves the root's scheme, host or port, or carries user info, is
    // refused.
    if (!resolved.isValid() || resolved.scheme() != base.scheme() || resolved.host() != base.host()
        || resolved.port() != base.port() || !resolved.userInfo().isEmpty())
        return QString();
    return resolved.toString(QUrl::FullyEncoded);
}

QList<QStringList> boxRecords(const QString &file)
{
    QList<QStringList> rows;
    // The whole file is upper-cased first, so tags match whatever their case and the values,
    // comments included, come out upper case.
    const QString text = asciiUpper(file);
    qsizetype b = text.indexOf(QLatin1String("<EOH>"));
    if (b < 0)
        return rows;
    qsizetype c = text.indexOf(QLatin1String("<EOR>"), b);
    while (c >= 0) {
        const QStringView record = QStringView(text).mid(b, c - b);
        const AdifRecord fields(record, AdifEncoding::Windows1252);
        const AdifRecord::Value call = fields.field(QLatin1StringView("CALL"));
        if (call.status == AdifField::Ok) {
            const auto value = [&fields](const char *name, const QString &fallback) {
                const AdifRecord::Value v = fields.field(QLatin1StringView(name));
                return v.status == AdifField::Ok ? v.value.toString() : fallback;
            };
            QString date = QStringLiteral("00000000");
            const AdifRecord::Value qsoDate = fields.field(QLatin1StringView("QSO_DATE"));
            // Only eight leading digits are needed, and they are not checked as a calendar date.
            // Example: QSO_DATE "12345678" and TIME_ON "0930" give "1234/56/78 09:30".
            if (qsoDate.status == AdifField::Ok && qsoDate.value.size() >= 8 && allDigits(qsoDate.value.left(8)))
                date = qsoDate.value.left(8).toString();
            QString time = value("TIME_ON", QStringLiteral("000000"));
            if (time.size() < 4 || !allDigits(QStringView(time).left(4)))
                time = QStringLiteral("000000");
            // The six columns are call, "yyyy/mm/dd hh:nn", band, mode (SSB by default), the
            // "sent/received" report (59 each by default) and QSLMSG.
            rows << QStringList{call.value.toString(),
                                date.left(4) + '/' + date.mid(4, 2) + '/' + date.mid(6, 2) + ' ' + time.left(2) + ':'
                                    + time.mid(2, 2),
                                value("BAND", QString()),
                                value("MODE", QStringLiteral("SSB")),
                                value("RST_SENT", QStringLiteral("59")) + '/' + value("RST_RCVD", QStringLiteral("59")),
                                value("QSLMSG", QString())};
        }
        // The next record starts just past the five characters of "<EOR>".
        b = c + 5;
        c = text.indexOf(QLatin1String("<EOR>"), b);
    }
    return rows;
}

QString cardQuery(const QString &user, const QString &password, const QStringList &row)
{
    // The date and time parts are digits by this pattern, so they go out unencoded, while call,
    // band and mode are percent-encoded. A row with fewer than two entries gives an empty value,
    // hence no match and an empty query.
    static const QRegularExpression when(QStringLiteral("^(\\d{4})/(\\d{2})/(\\d{2}) (\\d{2}):(\\d{2})"));
    const QRegularExpressionMatch m = when.match(row.value(1));
    if (!m.hasMatch())
        return QString();
    return "?Username=" + enc(user) + "&Password=" + enc(password) + "&CallsignFrom=" + enc(row.value(0))
           + "&QSOYear=" + m.captured(1) + "&QSOMonth=" + m.captured(2) + "&QSODay=" + m.captured(3)
           + "&QSOHour=" + m.captured(4) + "&QSOMinute=" + m.captured(5) + "&QSOBand=" + enc(row.value(2))
           + "&QSOMode=" + enc(row.value(3));
}

CardPage cardPage(const QString &page)
{
    // The order matters: a page mentioning "Overload" anywhere counts as an overload, and any page
    // matching none of the texts is taken as an image page.
    if (page.contains(QLatin1String("Overload")))
        return CardPage::Overload;
    if (page.contains(QLatin1String("Error: I cannot find that log entry")))
        return CardPage::NotFound;
    if (page.contains(QLatin1String("Error: That QSO has been Rejected by")))
        return CardPage::Rejected;
    return CardPage::Image;
}

QString cardImagePath(const QString &page)
{
    const qsizetype img = page.indexOf(QLatin1String("<img src="), 0, Qt::CaseInsensitive);
    if (img < 0)
        return QString();
    const qsizetype quote = page.indexOf(u'"', img);
    if (quote < 0)
        return QString();
    const qsizetype start = quote + 1;
    // The PNG end is tried before the JPG end, and end + 3 keeps the extension. Example: <img
    // src="pics/card.png" alt=""> gives "pics/card.png".
    for (const char *kind : {"PNG\" alt=\"\"", "JPG\" alt=\"\""}) {
        const qsizetype end = page.indexOf(QLatin1String(kind), start, Qt::CaseInsensitive);
        if (end >= 0)
            return page.mid(start, end + 3 - start);
    }
    return QString();
}

int markAllReceived(GridModel &log, const QList<QStringList> &panelRows)
{
    int count = 0;
    for (const QStringList &p : panelRows) {
        const QString call = p.value(0), band = p.value(2);
        const QString date = p.value(1).left(10);
        const QString mode = p.value(3) == u"MFSK" ? QStringLiteral("FT4") : p.value(3);
        // Row 0 and the last row of the log are never compared.
        for (int r = 1; r < log.RowCount() - 1; ++r) {
            if (!matches(log, r, call, date, band, mode))
                continue;
            // Every matching log row is set, but each is counted once: a later panel row matching
            // the same QSO finds "Y" already there.
            if (log.CellView(18, r) != u"Y")
                ++count;
            log.SetCells(18, r, QStringLiteral("Y"));
        }
    }
    return count;
}

MarkOne markReceived(GridModel &log, const QStringList &panelRow)
{
    const QString date = panelRow.value(1).left(10);
    // Only the first matching row is looked at; if it already holds "Y", the search stops there.
    for (int r = 1; r < log.RowCount() - 1; ++r) {
        if (!matches(log, r, panelRow.value(0), date, panelRow.value(2), panelRow.value(3)))
            continue;
        if (log.CellView(18, r) == u"Y")
            return MarkOne::Already;
        log.SetCells(18, r, QStringLiteral("Y"));
        return MarkOne::Marked;
    }
    return MarkOne::NotFound;
}

} // namespace eqsl
