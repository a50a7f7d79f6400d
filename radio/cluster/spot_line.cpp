/*
 * Splits a cluster "DX de" line into its fields. After the colon that closes the spotter, the line
 * is cut into whitespace-separated words: the first two are the frequency and the call, and the
 * last word shaped like hhmmZ gives the time. The comment is cut by column instead. It starts at
 * column 39, or at the end of the call if that is later, runs for up to 30 characters, and never
 * reaches into the time.
 */
#include "radio/cluster/spot_line.h"

#include "core/geo/text_table.h"

#include <QList>

namespace {

struct Word
{
    qsizetype start;
    qsizetype end; // one past the last character
};

// Each run of non-space characters becomes one Word holding its bounds in the line, so later steps
// can still cut by column.
QList<Word> wordsFrom(const QString &line, qsizetype from)
{
    QList<Word> words;
    qsizetype i = from;
    while (i < line.size()) {
        while (i < line.size() && line.at(i).isSpace())
            ++i;
        const qsizetype start = i;
        while (i < line.size() && !line.at(i).isSpace())
            ++i;
        if (i > start)
            words.append({start, i});
    }
    return words;
}

bool isTime(QStringView word)
{
    if (word.size() != 5 || word.at(4) != u'Z')
        return false;
    for (int i = 0; i < 4; ++i)
        if (!word.at(i).isDigit())
            return false;
    return true;
}

// 0-based column where the node's comment starts.
constexpr qsizetype kCommentColumn = 39;
constexpr qsizetype kCommentWidth = 30;

} // namespace

std::optional<SpotLine> parseSpotLine(const QString &line)
{
    if (!line.startsWith(QLatin1String("DX DE"), Qt::CaseInsensitive))
        return std::nullopt;
    SpotLine spot;
    // The search starts at 6, past "DX de ". With no colon, a spot with every field empty comes
    // back rather than nothing.
    const qsizetype colon = line.indexOf(u':', 6);
    if (colon < 0)
        return spot;
    spot.spotter = withoutBlanks(line.mid(6, colon - 6));
    const QList<Word> words = wordsFrom(line, colon + 1);
    const auto text = [&line](const Word &w) { return line.mid(w.start, w.end - w.start); };
    if (!words.isEmpty())
        spot.frequency = text(words[0]);
    if (words.size() < 2)
        return spot;
    spot.call = text(words[1]);

    qsizetype timeStart = -1;
    // Searched from the end and never among words 0 and 1, so the last time-shaped word wins and
    // the frequency or call is never taken as the time.
    for (qsizetype i = words.size() - 1; i >= 2; --i) {
        if (isTime(QStringView(line).mid(words[i].start, words[i].end - words[i].start))) {
            timeStart = words[i].start;
            spot.time = line.mid(words[i].start, 4);
            break;
        }
    }
    // Example: a call ending at 25 starts the comment at 39, and a time at 70 gives width min(30,
    // 31) = 30. A call ending at 45 with a time at 70 gives start 45 and width 25. A time at or
    // before the start gives no comment.
    const qsizetype commentStart = words[1].end > kCommentColumn ? words[1].end : kCommentColumn;
    qsizetype width = kCommentWidth;
    if (timeStart >= 0)
        width = qMin(width, timeStart - commentStart);
    if (width > 0)
        spot.comment = line.mid(commentStart, width);
    return spot;
}
