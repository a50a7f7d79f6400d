#pragma once
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

// How the file an ADIF text came from stored its characters. Writers disagree
// on whether a length counts characters or bytes; the bytes are needed to tell.
enum class Codificacion { Cp1252, Utf8, Utf16 };

struct CampoAdif
{
    enum Estado { Ausente, Leido, Error };
    Estado estado = Ausente;
    QString valor; // as it stands in the text
};

// The field of an ADIF-style text found by its first "<" + name + ":" (letter
// case ignored). The length runs to the first ">" and must be digits, optionally
// followed by ":" and a one-letter data type; anything else is an error of the
// field. The value is that many characters, fewer when the text ends first. When
// the characters do not end where a tag, a blank or a line end begins and the
// same count of bytes in the file's encoding does, the bytes are taken; so are
// they when the characters only add the blanks before the next tag, or the tag.
CampoAdif leeCampoAdif(QStringView texto, QLatin1StringView nombre, Codificacion codificacion = Codificacion::Cp1252);

// The fields of one record, read as leeCampoAdif reads them, with the tags
// found in one pass: for records read field after field.
class RegistroAdif
{
public:
    RegistroAdif(QStringView texto, Codificacion codificacion);

    struct Vista
    {
        CampoAdif::Estado estado = CampoAdif::Ausente;
        QStringView valor; // within the record's text
    };
    Vista campo(QLatin1StringView nombre) const;

private:
    struct Etiqueta
    {
        QStringView nombre;
        qsizetype inicio; // its "<"
    };
    QStringView m_texto;
    Codificacion m_codificacion;
    QVarLengthArray<Etiqueta, 32> m_etiquetas;
};
