#pragma once
#include "exchange/export/export_range.h"

#include <QString>

class GridModel;

struct CabeceraAdif
{
    QString version;            // GetAppVersion
    QString indicativoLibro;    // the log book's station callsign
    QString fecha;              // when exported, in the system's format
    QString indicativoEstacion; // STATION_CALLSIGN of every record
};

// QSL_SENT_VIA of a QSL route: "Directa" and "En Mano" D, "Bureau" B, "Eurao" U,
// "Digital" and "Email" E, any other text as it is.
QString viaQslAdif(const QString &ruta);

// FREQ in MHz: by the band's digits, or the column itself for a band outside
// that list when it reads as a number; empty for an empty or unreadable one.
QString frecuenciaAdif(const QString &banda, const QString &frecuencia);

// The four header lines and one line of fields and "<EOR>" per row, lines
// separated by "\n"; ADDRESS only when the address columns hold something, a
// comment's line breaks as CR LF, a mode that ADIF lists as a submode as its
// ADIF mode followed by SUBMODE. Values lose every ":" and hold only what
// Windows-1252 can ("?" for the rest), so each length counts the bytes saved.
QString generaAdif(const GridModel &log, RangoExportacion rango, const CabeceraAdif &cabecera);
