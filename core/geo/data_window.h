#pragma once
#include "core/geo/cb_divisions.h"
#include "core/geo/prefix_table.h"
#include "core/geo/text_table.h"

#include <QDialog>
#include <QString>
#include <stdexcept>

// A lookup met a table cell or an offset it cannot read. Callers catch it per
// call, so one bad row never stops a whole scoring run or panel.
class LookupError : public std::runtime_error
{
public:
    explicit LookupError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The hidden data window: the prefix, CB-division and DX-cluster tables, read
// once at start from the program folder and read-only afterwards, so the
// lookups may run on any thread.
class TForm2 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);

    // Loads dxfile.dat and divisiones.csv, then the server list. Each file on
    // its own: a file that cannot be read leaves its table empty, and one
    // warning names every such file.
    void FormCreate();
    // Loads dxclist.qdx; false when it cannot be read (error in *error).
    bool cargadxcluster(QString *error = nullptr);

    // The tables as read, by column and row.
    const TextTable *StringGrid1 = nullptr; // prefixes (dxfile.dat)
    const TextTable *StringGrid2 = nullptr; // DX-cluster servers; its last row is an extra empty one
    const TextTable *StringGrid3 = nullptr; // CB divisions (divisiones.csv)

    const PrefixTable &prefijos() const { return m_prefijos; }
    const DivisionTable &divisiones() const { return m_divisiones; }

    // Entity of the longest matching prefix, position converted (east positive)
    // with its locator; all fields empty when no prefix matches. Throws
    // LookupError naming the row when the entity's latitude or longitude cell
    // is not a number. On the user-interface thread, pending events are
    // processed once before a found entity is returned.
    datosindi DatosPrefijo(const QString &callsign) const;
    // The matched row's cells as stored; never throws.
    datosindi DatosPrefijoRaw(const QString &callsign) const;
    datosindi DatosDivisionCB(const QString &callsign) const;
    static int NumeroDivision(const QString &callsign);
    // Local time "hh:nn" at the contact from a huso of DatosPrefijo or
    // DatosDivisionCB. Throws LookupError when huso is not a number.
    static QString HoraLocalDX(const QString &huso);

private:
    PrefixTable m_prefijos;
    DivisionTable m_divisiones;
    TextTable m_servidores;
};

extern TForm2 *Form2;
