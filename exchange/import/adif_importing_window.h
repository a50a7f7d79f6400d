#pragma once
#include "exchange/import/importing_window.h"

// "Importando" of the ADIF import, with its counter of records.
class TForm38 : public ImportingWindow
{
    Q_OBJECT
public:
    explicit TForm38(QWidget *parent = nullptr);

protected:
    FormatoImportacion formato() const override { return FormatoImportacion::Adif; }
    ImportPreviewWindow *vista() const override;
    void textosTabla(int marcadas) override;
    void muestraVista() override;
};

extern TForm38 *Form38;
