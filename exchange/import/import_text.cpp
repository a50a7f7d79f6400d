#include "exchange/import/import_text.h"

#include "platform/text_decode.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

TextoImportado decodificaImportacion(const QByteArray &bytes)
{
    TextoImportado t;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        t.codificacion = AdifEncoding::Utf8;
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        t.codificacion = AdifEncoding::Utf16;
    } else {
        const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
        if (!ascii) {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            QString texto = utf8.decode(bytes);
            if (!utf8.hasError()) {
                t.texto = std::move(texto);
                t.codificacion = AdifEncoding::Utf8;
                return t;
            }
        }
    }
    t.texto = decodeText(bytes);
    return t;
}

bool leeFicheroImportacion(const QString &ruta, QByteArray &bytes, QString &error)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        error = f.errorString();
        return false;
    }
    bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        error = f.errorString();
        return false;
    }
    return true;
}
