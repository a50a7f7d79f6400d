// Files read, written back and read again give the same cells.
#include "exchange/fields/adif_field_reader.h"
#include "exchange/fields/command_fields.h"
#include "exchange/ports/datagram_text.h"
#include "platform/grid_model.h"
#include "platform/text_decode.h"
#include "platform/text_file.h"
#include "printing/labels/label_queue.h"
#include "radio/digital/macro_set.h"
#include "support/qstring_print.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

QByteArray utf16le(const QString &text)
{
    QByteArray out("\xFF\xFE");
    for (const QChar c : text) {
        out += char(c.unicode() & 0xFF);
        out += char(c.unicode() >> 8);
    }
    return out;
}

// The macro set's cells: captions and texts of the twelve macros, then their colours.
QStringList loadMacros(const QString &path)
{
    const QStringList lines = readLines(path);
    QStringList cells;
    for (int i = 0; i < kLineasMacros; ++i)
        cells << (i < 2 * kMacros && i % 2 == 1 ? macroDeLinea(lines.value(i)) : lines.value(i));
    return cells;
}

void saveMacros(const QString &path, const QStringList &cells)
{
    MacroSet set;
    for (int k = 0; k < kMacros; ++k) {
        set.captions << cells[2 * k];
        set.textos << cells[2 * k + 1];
        set.paneles << cells[2 * kMacros + 2 * k];
        set.fuentes << cells[2 * kMacros + 2 * k + 1];
    }
    ASSERT_TRUE(writeLines(path, lineasDeMacros(set)));
}

QStringList macroFile(const QString &text)
{
    QStringList lines;
    for (int k = 1; k <= kMacros; ++k)
        lines << "M" + QString::number(k) << (k == 1 ? text : QString());
    for (int k = 1; k <= kMacros; ++k)
        lines << "clRed" << "$00FFFFFF";
    return lines;
}

// The queue's cells row after row.
QStringList loadQueue(const QString &path)
{
    GridModel grid(kQueueColumns, 1);
    QString error;
    EXPECT_TRUE(loadQueueFile(path, &grid, &error)) << error.toStdString();
    QStringList cells;
    for (int r = 0; r < grid.RowCount(); ++r)
        cells += grid.Rows(r);
    return cells;
}

void saveQueue(const QString &path, const QStringList &cells)
{
    GridModel grid(kQueueColumns, int(cells.size() / kQueueColumns));
    for (int r = 0; r < grid.RowCount(); ++r)
        grid.SetRowCells(r, cells.mid(r * kQueueColumns, kQueueColumns));
    QString error;
    ASSERT_TRUE(saveQueueFile(path, grid, QList<int>(kQueueColumns, 64), &error)) << error.toStdString();
}

// A queue file of these rows (the last one empty), column by column, lines ended by CR LF.
QString queueFile(const QList<QStringList> &rows)
{
    QStringList lines{QString::number(kQueueColumns), QString::number(rows.size()),
                      QString::number(kQueueColumns - 1)};
    for (int c = 0; c < kQueueColumns; ++c)
        lines << "64";
    for (int c = 0; c < kQueueColumns; ++c)
        for (const QStringList &row : rows)
            lines << row.value(c);
    return lines.join("\r\n") + "\r\n";
}

const QList<QStringList> kQueue{
    {"SI", "EA1\rABC", "EA1ZZ", "2024/03/16", "11:00", "20M", "SSB", "59", "PSE", "EA1\rOP"},
    {"NO", "EA2B", "", "2024/03/17", "12:00", "40M", "CW", "599", "TNX\r", ""},
    {},
};

// An ADIF-style record's COMMENT as the program ports read a datagram, and as
// the program itself sends it (Windows-1252, lengths in characters).
QStringList loadComment(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const AdifField comment = findAdifField(decodeDatagram(f.readAll()), QLatin1StringView("COMMENT"));
    return {comment.value};
}

void saveComment(const QString &path, const QStringList &cells)
{
    ASSERT_TRUE(writeFileAtomic(path, encodeCp1252(adifField("CALL", "EA1A") + adifField("COMMENT", cells[0]) + "<EOR>\r\n")));
}

TEST(FileRoundTrip, LoadSaveLoadGivesTheSameCells)
{
    const QString eightAndEor = QString::fromUtf8("ÁÉÍÓÚÑÜÇ <EOR>\r\n");
    const QString lone = QString(QChar(0xD83D));
    const struct
    {
        const char *name;
        QByteArray bytes;
        QStringList cells; // as first read
        std::function<QStringList(const QString &)> load;
        std::function<void(const QString &, const QStringList &)> save;
    } cases[] = {
        {".kqm in UTF-16 with an unpaired surrogate",
         utf16le(macroFile("CQ de <MIINDI> " + lone + " pse K<BR>73" + lone + "<br>").join("\r\n") + "\r\n"),
         macroFile("CQ de <MIINDI> ? pse K\n73?"), loadMacros, saveMacros},
        {".cie with CRs alone inside values", encodeCp1252(queueFile(kQueue)),
         kQueue[0].join('|').replace('\r', ' ').split('|') + kQueue[1].join('|').replace('\r', ' ').split('|')
             + QStringList(kQueueColumns),
         loadQueue, saveQueue},
        {".cie in UTF-16 with an unpaired surrogate", utf16le(queueFile({{"SI", "EA3" + lone + "C"}, {}})),
         QStringList{"SI", "EA3?C"} + QStringList(kQueueColumns - 2) + QStringList(kQueueColumns), loadQueue,
         saveQueue},
        {"ADIF-style value of 8 non-ASCII characters ending in \" <EOR>\\r\\n\", sent in UTF-8",
         (adifField("CALL", "EA1A") + adifField("COMMENT", eightAndEor) + "<EOR>\r\n").toUtf8(), {eightAndEor},
         loadComment, saveComment},
        {"the same value sent in Windows-1252",
         encodeCp1252(adifField("CALL", "EA1A") + adifField("COMMENT", eightAndEor) + "<EOR>\r\n"), {eightAndEor},
         loadComment, saveComment},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("file");
        ASSERT_TRUE(writeFileAtomic(path, c.bytes));
        const QStringList first = c.load(path);
        EXPECT_EQ(first, c.cells);
        c.save(path, first);
        EXPECT_EQ(c.load(path), first);
    }
}

} // namespace
