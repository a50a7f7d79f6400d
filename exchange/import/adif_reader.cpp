#include "exchange/import/adif_reader.h"

#include <algorithm>
#include <limits>

namespace {

char16_t mayuscula(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}

// Where "<" + name + ":" first begins; -1 when nowhere.
qsizetype buscaEtiqueta(QStringView texto, QLatin1StringView nombre)
{
    const qsizetype largo = nombre.size();
    for (qsizetype p = texto.indexOf(u'<'); p >= 0; p = texto.indexOf(u'<', p + 1)) {
        if (p + largo + 1 >= texto.size())
            return -1;
        bool igual = texto[p + largo + 1] == u':';
        for (qsizetype i = 0; igual && i < largo; ++i)
            igual = mayuscula(texto[p + 1 + i].unicode()) == mayuscula(char16_t(nombre[i].unicode()));
        if (igual)
            return p;
    }
    return -1;
}

bool esDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool esLetra(QChar c)
{
    const char16_t u = mayuscula(c.unicode());
    return u >= u'A' && u <= u'Z';
}

// "8", or "8:D" with a data type.
bool leeLongitud(QStringView texto, qsizetype &longitud)
{
    qsizetype i = 0;
    qsizetype n = 0;
    constexpr qsizetype kTope = std::numeric_limits<int>::max();
    while (i < texto.size() && esDigito(texto[i])) {
        n = qMin(n * 10 + (texto[i].unicode() - u'0'), kTope);
        ++i;
    }
    if (i == 0)
        return false;
    const bool conTipo = i + 2 == texto.size() && texto[i] == u':' && esLetra(texto[i + 1]);
    if (i != texto.size() && !conTipo)
        return false;
    longitud = n;
    return true;
}

bool finBueno(QStringView texto, qsizetype fin)
{
    if (fin >= texto.size())
        return true;
    const QChar c = texto[fin];
    return c == u'<' || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The end of a value of `bytes` bytes from `inicio`; -1 when no character boundary falls there.
qsizetype finPorBytes(QStringView texto, qsizetype inicio, qsizetype bytes, Codificacion codificacion)
{
    qsizetype cuenta = 0;
    qsizetype i = inicio;
    while (cuenta < bytes && i < texto.size()) {
        const char16_t c = texto[i].unicode();
        if (codificacion == Codificacion::Utf16) {
            cuenta += 2;
            ++i;
        } else if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && QChar::isLowSurrogate(texto[i + 1].unicode())) {
            cuenta += 4;
            i += 2;
        } else {
            cuenta += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
            ++i;
        }
    }
    return cuenta == bytes ? i : -1;
}

// What the characters read beyond the bytes: only the blanks before the next
// tag, or the next tag itself.
bool sobranBlancosOEtiqueta(QStringView sobra)
{
    return sobra.contains(u'<') || std::all_of(sobra.begin(), sobra.end(), [](QChar c) { return c.isSpace(); });
}

} // namespace

namespace {

// The field whose tag begins at `etiqueta`, its name `largo` characters long.
RegistroAdif::Vista leeEn(QStringView texto, qsizetype etiqueta, qsizetype largo, Codificacion codificacion)
{
    RegistroAdif::Vista campo;
    const qsizetype dosPuntos = etiqueta + largo + 1;
    const qsizetype cierre = texto.indexOf(u'>', dosPuntos);
    qsizetype longitud = 0;
    if (cierre < 0 || !leeLongitud(texto.sliced(dosPuntos + 1, cierre - dosPuntos - 1), longitud)) {
        campo.estado = CampoAdif::Error;
        return campo;
    }
    const qsizetype inicio = cierre + 1;
    qsizetype fin = inicio + qMin(longitud, texto.size() - inicio);
    if (codificacion != Codificacion::Cp1252) {
        const qsizetype finBytes = finPorBytes(texto, inicio, longitud, codificacion);
        if (finBytes >= 0 && finBytes != fin && finBueno(texto, finBytes)
            && (!finBueno(texto, fin) || sobranBlancosOEtiqueta(texto.sliced(finBytes, fin - finBytes))))
            fin = finBytes;
    }
    campo.estado = CampoAdif::Leido;
    campo.valor = texto.sliced(inicio, fin - inicio);
    return campo;
}

// Field names are ASCII: letter case folded by hand, as this runs for every tag of every record.
template<class Nombre>
bool mismoNombre(QStringView a, const Nombre &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (mayuscula(a[i].unicode()) != mayuscula(char16_t(QChar(b[i]).unicode())))
            return false;
    return true;
}

bool caracterDeNombre(QChar c)
{
    const char16_t u = mayuscula(c.unicode());
    return (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

} // namespace

CampoAdif leeCampoAdif(QStringView texto, QLatin1StringView nombre, Codificacion codificacion)
{
    CampoAdif campo;
    const qsizetype etiqueta = buscaEtiqueta(texto, nombre);
    if (etiqueta < 0)
        return campo;
    const RegistroAdif::Vista v = leeEn(texto, etiqueta, nombre.size(), codificacion);
    campo.estado = v.estado;
    campo.valor = v.valor.toString();
    return campo;
}

RegistroAdif::RegistroAdif(QStringView texto, Codificacion codificacion)
    : m_texto(texto), m_codificacion(codificacion)
{
    for (qsizetype p = texto.indexOf(u'<'); p >= 0; p = texto.indexOf(u'<', p + 1)) {
        qsizetype i = p + 1;
        while (i < texto.size() && caracterDeNombre(texto[i]))
            ++i;
        if (i == p + 1 || i >= texto.size() || texto[i] != u':')
            continue;
        const QStringView nombre = texto.sliced(p + 1, i - p - 1);
        // Only the first tag of a name counts.
        if (std::none_of(m_etiquetas.begin(), m_etiquetas.end(),
                         [nombre](const Etiqueta &e) { return mismoNombre(e.nombre, nombre); }))
            m_etiquetas.append({nombre, p});
    }
}

RegistroAdif::Vista RegistroAdif::campo(QLatin1StringView nombre) const
{
    for (const Etiqueta &e : m_etiquetas)
        if (mismoNombre(e.nombre, nombre))
            return leeEn(m_texto, e.inicio, nombre.size(), m_codificacion);
    return {};
}
