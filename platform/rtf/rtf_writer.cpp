#include "platform/rtf/rtf_writer.h"

#include "platform/text_decode.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <vector>

namespace {

struct FontKey
{
    QString family;
    bool fixedPitch = false;
    bool operator==(const FontKey &o) const { return family == o.family && fixedPitch == o.fixedPitch; }
};

size_t qHash(const FontKey &k, size_t seed = 0)
{
    return ::qHash(k.family, seed) ^ size_t(k.fixedPitch);
}

class Writer
{
public:
    explicit Writer(const QTextDocument &doc) : m_doc(doc)
    {
        const QFont base = doc.defaultFont();
        m_defaultPoints = base.pointSizeF() > 0 ? base.pointSizeF() : 12.0;
        m_defaultFamily = base.family();
    }

    QByteArray run()
    {
        QByteArray body;
        body.reserve(m_doc.characterCount() * 2);
        for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
            body += "\\pard";
            switch (block.blockFormat().alignment() & Qt::AlignHorizontal_Mask) {
            case Qt::AlignRight:
                body += "\\qr";
                break;
            case Qt::AlignHCenter:
                body += "\\qc";
                break;
            case Qt::AlignJustify:
                body += "\\qj";
                break;
            default:
                body += "\\ql";
                break;
            }
            body += ' ';
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment frag = it.fragment();
                if (frag.isValid())
                    fragment(body, frag);
            }
            // Every paragraph ends with its mark; a reader drops the last one's, as a rich edit does.
            body += "\\par\r\n";
        }
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
        for (size_t i = 0; i < m_fonts.size(); ++i) {
            out += "{\\f" + QByteArray::number(qulonglong(i)) + (m_fonts[i].fixedPitch ? "\\fmodern" : "\\fnil")
                + "\\fcharset0 ";
            escape(out, m_fonts[i].family);
            out += ";}";
        }
        out += "}{\\colortbl ;";
        for (const QColor &c : m_colors)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
                + QByteArray::number(c.blue()) + ';';
        out += "}\r\n";
        out += body;
        out += "}\r\n";
        return out;
    }

private:
    int fontIndex(const QTextCharFormat &f)
    {
        const QStringList families = f.fontFamilies().toStringList();
        FontKey key{families.isEmpty() ? m_defaultFamily : families.first(), f.fontFixedPitch()};
        const auto it = m_fontIndex.constFind(key);
        if (it != m_fontIndex.constEnd())
            return *it;
        const int index = int(m_fonts.size());
        m_fonts.push_back(key);
        m_fontIndex.insert(key, index);
        return index;
    }

    int colorIndex(const QColor &c)
    {
        const QRgb rgb = c.rgb();
        const auto it = m_colorIndex.constFind(rgb);
        if (it != m_colorIndex.constEnd())
            return *it;
        m_colors.push_back(c);
        const int index = int(m_colors.size());
        m_colorIndex.insert(rgb, index);
        return index;
    }

    void fragment(QByteArray &out, const QTextFragment &frag)
    {
        const QTextCharFormat f = frag.charFormat();
        const double points = f.fontPointSize() > 0 ? f.fontPointSize() : m_defaultPoints;
        out += "{\\f" + QByteArray::number(fontIndex(f)) + "\\fs" + QByteArray::number(qRound(points * 2));
        if (f.fontWeight() >= QFont::DemiBold)
            out += "\\b";
        if (f.fontItalic())
            out += "\\i";
        if (f.fontUnderline())
            out += "\\ul";
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            out += "\\cf" + QByteArray::number(colorIndex(f.foreground().color()));
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            out += "\\cb" + QByteArray::number(colorIndex(f.background().color()));
        out += ' ';
        escape(out, frag.text());
        out += '}';
    }

    static void escape(QByteArray &out, const QString &text)
    {
        for (const QChar ch : text) {
            const char16_t c = ch.unicode();
            if (c == '\\' || c == '{' || c == '}') {
                out += '\\';
                out += char(c);
            } else if (c == '\t') {
                out += "\\tab ";
            } else if (c == QChar::LineSeparator) {
                out += "\\line ";
            } else if (c == 0x00A0) {
                out += "\\~";
            } else if (c < 0x20) {
                // No RTF symbol stands for these; as a Unicode escape they read back as they were.
                out += "\\u" + QByteArray::number(c) + '?';
            } else if (c < 0x80) {
                out += char(c);
            } else {
                const QByteArray b = encodeCp1252(QString(ch));
                if (b.size() == 1 && b[0] != '?') {
                    out += "\\'";
                    out += QByteArray::number(uchar(b[0]), 16).rightJustified(2, '0');
                } else {
                    out += "\\u" + QByteArray::number(qint16(c)) + '?';
                }
            }
        }
    }

    const QTextDocument &m_doc;
    double m_defaultPoints = 12.0;
    QString m_defaultFamily;
    std::vector<FontKey> m_fonts;
    QHash<FontKey, int> m_fontIndex;
    std::vector<QColor> m_colors;
    QHash<QRgb, int> m_colorIndex;
};

} // namespace

QByteArray writeRtf(const QTextDocument &doc)
{
    return Writer(doc).run();
}
