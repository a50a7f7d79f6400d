#include "platform/rtf/rtf_reader.h"

#include "platform/text_decode.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <array>
#include <cctype>
#include <climits>
#include <vector>

namespace {

// Deeper nesting than any editor writes; it only guards the stack.
constexpr int kMaxDepth = 100;

enum class Dest { Text, FontTable, ColorTable, Skip };

struct State
{
    Dest dest = Dest::Text;
    int font = -1;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int color = 0;
    int background = 0;
    int uc = 1;
    Qt::Alignment align = Qt::AlignLeft;
};

struct Font
{
    QString family;
    bool fixedPitch = false;
};

// Destinations whose text is never shown.
const QSet<QByteArray> &skippedDestinations()
{
    static const QSet<QByteArray> set{
        "stylesheet", "info",      "pict",      "header",    "headerl",   "headerr",   "headerf",
        "footer",     "footerl",   "footerr",   "footerf",   "footnote",  "object",    "fldinst",
        "listtable",  "listoverridetable",      "revtbl",    "rsidtbl",   "generator", "themedata",
        "colorschememapping",      "latentstyles",           "datastore", "xmlnstbl",  "filetbl",
        "pn",         "template",  "author",    "operator",  "title",     "subject",   "keywords",
        "comment",    "doccomm",   "company",   "nonshppict", "shppict",  "shpinst",   "bkmkstart",
        "bkmkend",    "field",     "mmathPr",   "pgdsctbl",  "xe",        "tc",        "txe",
        "atnid",      "annotation", "private",  "userprops", "objdata",   "blipuid",   "creatim",
        "revtim",     "printim",   "buptim",
    };
    return set;
}

class Reader
{
public:
    Reader(const QByteArray &bytes, QTextDocument *doc) : m_in(bytes), m_cursor(doc) { setCodePage(1252); }

    bool run(QString *error)
    {
        const qsizetype n = m_in.size();
        qsizetype i = 0;
        while (i < n) {
            const char c = m_in[i];
            if (c == '{') {
                if (m_stack.size() >= size_t(kMaxDepth))
                    return fail(error, QString::fromUtf8("los grupos están anidados a más de %1 niveles").arg(kMaxDepth));
                m_stack.push_back(m_state);
                m_skipChars = 0;
                ++i;
            } else if (c == '}') {
                if (m_stack.empty())
                    return fail(error, QString::fromUtf8("hay una llave de cierre sin su llave de apertura"));
                endGroup();
                ++i;
                if (m_stack.empty())
                    break;
            } else if (c == '\\') {
                if (!controlWord(i, error))
                    return false;
            } else if (c == '\r' || c == '\n') {
                ++i;
            } else {
                text(m_bytes[uchar(c)]);
                ++i;
            }
        }
        if (!m_stack.empty())
            return fail(error, QString::fromUtf8("faltan llaves de cierre al final del fichero"));
        finish();
        return true;
    }

private:
    bool fail(QString *error, const QString &why)
    {
        if (error)
            *error = why;
        m_cursor.document()->clear();
        return false;
    }

    void setCodePage(int cp)
    {
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        QString decoded;
        if (cp != 1252) {
            QStringDecoder dec(QByteArray("windows-" + QByteArray::number(cp)).constData());
            if (dec.isValid())
                decoded = dec.decode(all);
        }
        if (decoded.size() != 256)
            decoded = decodeCp1252(all);
        for (int b = 0; b < 256; ++b)
            m_bytes[size_t(b)] = decoded[b];
    }

    // One control word or symbol starting at the backslash at i.
    bool controlWord(qsizetype &i, QString *error)
    {
        const qsizetype n = m_in.size();
        ++i;
        if (i >= n)
            return fail(error, QString::fromUtf8("el fichero acaba en una barra invertida"));
        const char c = m_in[i];
        if (std::isalpha(uchar(c))) {
            const qsizetype start = i;
            while (i < n && std::isalpha(uchar(m_in[i])) && i - start < 32)
                ++i;
            const QByteArray word = m_in.mid(start, i - start);
            bool hasParam = false;
            long long param = 0;
            bool negative = false;
            if (i < n && m_in[i] == '-') {
                negative = true;
                ++i;
            }
            const qsizetype digits = i;
            while (i < n && std::isdigit(uchar(m_in[i])) && i - digits < 10) {
                param = param * 10 + (m_in[i] - '0');
                ++i;
            }
            hasParam = i > digits;
            if (negative)
                param = -param;
            if (i < n && m_in[i] == ' ')
                ++i;
            word_(word, hasParam, int(qBound<long long>((long long)INT_MIN, param, (long long)INT_MAX)));
            return true;
        }
        ++i;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            text(QChar::fromLatin1(c));
            break;
        case '~':
            text(QChar(0x00A0));
            break;
        case '_':
            text(QChar(0x2011));
            break;
        case '*':
            m_state.dest = Dest::Skip;
            break;
        case '\r':
        case '\n':
            paragraph();
            break;
        case '\'': {
            if (i + 2 > n)
                return fail(error, QString::fromUtf8("una secuencia \\' está incompleta"));
            // Exactly two hex digits: a sign or a blank would make a number outside the table.
            if (!std::isxdigit(uchar(m_in[i])) || !std::isxdigit(uchar(m_in[i + 1])))
                return fail(error, QString::fromUtf8("una secuencia \\' no es hexadecimal"));
            const int b = m_in.mid(i, 2).toInt(nullptr, 16);
            i += 2;
            text(m_bytes[size_t(b)]);
            break;
        }
        default:
            break;
        }
        return true;
    }

    void word_(const QByteArray &w, bool hasParam, int p)
    {
        if (m_state.dest == Dest::Skip)
            return;
        if (w == "u") {
            // A Unicode character, followed by uc characters for older readers.
            if (m_skipChars > 0)
                --m_skipChars;
            else
                emitChar(QChar(char16_t(p < 0 ? p + 65536 : p)));
            m_skipChars = m_state.uc;
            return;
        }
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        if (m_state.dest == Dest::FontTable) {
            if (w == "f")
                m_fontIndex = p;
            else if (w == "fmodern")
                m_fonts[m_fontIndex].fixedPitch = true;
            else if (skippedDestinations().contains(w) || w == "panose" || w == "falt")
                m_state.dest = Dest::Skip;
            return;
        }
        if (m_state.dest == Dest::ColorTable) {
            if (w == "red")
                m_color.setRed(qBound(0, p, 255));
            else if (w == "green")
                m_color.setGreen(qBound(0, p, 255));
            else if (w == "blue")
                m_color.setBlue(qBound(0, p, 255));
            m_colorSet = true;
            return;
        }
        const bool on = !hasParam || p != 0;
        if (w == "par" || w == "page" || w == "sect" || w == "row") {
            paragraph();
        } else if (w == "line") {
            text(QChar(QChar::LineSeparator));
        } else if (w == "tab" || w == "cell") {
            text(QChar('\t'));
        } else if (w == "fonttbl") {
            m_state.dest = Dest::FontTable;
        } else if (w == "colortbl") {
            m_state.dest = Dest::ColorTable;
            m_colors.clear();
            m_color = QColor(0, 0, 0);
            m_colorSet = false;
        } else if (skippedDestinations().contains(w)) {
            m_state.dest = Dest::Skip;
        } else if (w == "ansicpg") {
            setCodePage(p);
        } else if (w == "deff") {
            m_defaultFont = p;
        } else if (w == "uc") {
            m_state.uc = qBound(0, p, 10);
        } else if (w == "pard") {
            m_state.align = Qt::AlignLeft;
        } else if (w == "ql") {
            m_state.align = Qt::AlignLeft;
        } else if (w == "qr") {
            m_state.align = Qt::AlignRight;
        } else if (w == "qc") {
            m_state.align = Qt::AlignHCenter;
        } else if (w == "qj") {
            m_state.align = Qt::AlignJustify;
        } else if (w == "plain") {
            const State keep = m_state;
            m_state = State();
            m_state.dest = keep.dest;
            m_state.uc = keep.uc;
            m_state.align = keep.align;
        } else if (w == "b") {
            m_state.bold = on;
        } else if (w == "i") {
            m_state.italic = on;
        } else if (w == "ul") {
            m_state.underline = on;
        } else if (w == "ulnone") {
            m_state.underline = false;
        } else if (w == "f") {
            m_state.font = p;
        } else if (w == "fs") {
            m_state.halfPoints = qBound(2, hasParam ? p : 24, 3276);
        } else if (w == "cf") {
            m_state.color = p;
        } else if (w == "cb" || w == "highlight") {
            m_state.background = p;
        } else if (w == "lquote") {
            text(QChar(0x2018));
        } else if (w == "rquote") {
            text(QChar(0x2019));
        } else if (w == "ldblquote") {
            text(QChar(0x201C));
        } else if (w == "rdblquote") {
            text(QChar(0x201D));
        } else if (w == "bullet") {
            text(QChar(0x2022));
        } else if (w == "endash") {
            text(QChar(0x2013));
        } else if (w == "emdash") {
            text(QChar(0x2014));
        }
    }

    void text(QChar c)
    {
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        emitChar(c);
    }

    void emitChar(QChar c)
    {
        switch (m_state.dest) {
        case Dest::Text:
            if (m_pendingParagraph) {
                flush();
                m_cursor.insertBlock();
                m_pendingParagraph = false;
            }
            if (m_runState.halfPoints != m_state.halfPoints || m_runState.font != m_state.font
                || m_runState.bold != m_state.bold || m_runState.italic != m_state.italic
                || m_runState.underline != m_state.underline || m_runState.color != m_state.color
                || m_runState.background != m_state.background || !m_runStarted) {
                flush();
                m_runState = m_state;
                m_runStarted = true;
            }
            m_run.append(c);
            m_lastAlign = m_state.align;
            break;
        case Dest::FontTable:
            if (c == u';')
                endFont();
            else
                m_fontName.append(c);
            break;
        case Dest::ColorTable:
            if (c == u';') {
                m_colors.push_back(m_colorSet ? m_color : QColor());
                m_color = QColor(0, 0, 0);
                m_colorSet = false;
            }
            break;
        case Dest::Skip:
            break;
        }
    }

    void endFont()
    {
        const QString name = m_fontName.trimmed();
        if (!name.isEmpty())
            m_fonts[m_fontIndex].family = name;
        m_fontName.clear();
    }

    void endGroup()
    {
        if (m_state.dest == Dest::FontTable && !m_fontName.isEmpty())
            endFont();
        m_skipChars = 0;
        m_state = m_stack.back();
        m_stack.pop_back();
    }

    void paragraph()
    {
        if (m_state.dest != Dest::Text)
            return;
        if (m_pendingParagraph) {
            flush();
            m_cursor.insertBlock();
        }
        flush();
        QTextBlockFormat f = m_cursor.blockFormat();
        f.setAlignment(m_state.align);
        m_cursor.setBlockFormat(f);
        m_pendingParagraph = true;
    }

    QTextCharFormat format(const State &s) const
    {
        QTextCharFormat f;
        const auto it = m_fonts.constFind(s.font < 0 ? m_defaultFont : s.font);
        if (it != m_fonts.constEnd() && !it->family.isEmpty()) {
            f.setFontFamilies({it->family});
            if (it->fixedPitch) {
                f.setFontFixedPitch(true);
                f.setFontStyleHint(QFont::TypeWriter);
            }
        }
        f.setFontPointSize(s.halfPoints / 2.0);
        f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.italic);
        f.setFontUnderline(s.underline);
        if (s.color > 0 && s.color < int(m_colors.size()) && m_colors[size_t(s.color)].isValid())
            f.setForeground(m_colors[size_t(s.color)]);
        if (s.background > 0 && s.background < int(m_colors.size()) && m_colors[size_t(s.background)].isValid())
            f.setBackground(m_colors[size_t(s.background)]);
        return f;
    }

    void flush()
    {
        if (m_run.isEmpty())
            return;
        m_cursor.insertText(m_run, format(m_runState));
        m_run.clear();
    }

    void finish()
    {
        flush();
        if (!m_pendingParagraph) {
            QTextBlockFormat f = m_cursor.blockFormat();
            f.setAlignment(m_lastAlign);
            m_cursor.setBlockFormat(f);
        }
    }

    const QByteArray &m_in;
    QTextCursor m_cursor;
    std::array<QChar, 256> m_bytes{};
    State m_state;
    std::vector<State> m_stack;
    int m_skipChars = 0;
    QHash<int, Font> m_fonts;
    int m_fontIndex = 0;
    int m_defaultFont = 0;
    QString m_fontName;
    std::vector<QColor> m_colors;
    QColor m_color;
    bool m_colorSet = false;
    QString m_run;
    State m_runState;
    bool m_runStarted = false;
    bool m_pendingParagraph = false;
    Qt::Alignment m_lastAlign = Qt::AlignLeft;
};

} // namespace

bool readRtf(const QByteArray &bytes, QTextDocument *doc, QString *error)
{
    doc->clear();
    if (!bytes.startsWith("{\\rtf")) {
        doc->setPlainText(decodeCp1252(bytes));
        return true;
    }
    Reader reader(bytes, doc);
    return reader.run(error);
}
