#pragma once
#include "exchange/import/importing_window.h"

// "Importando" of the Cabrillo import; it stays on screen under the preview.
class TForm40 : public ImportingWindow
{
    Q_OBJECT
public:
    explicit TForm40(QWidget *parent = nullptr);

protected:
    FormatoImportacion formato() const override { return FormatoImportacion::Cabrillo; }
    ImportPreviewWindow *vista() const override;
    void textosTabla(int marcadas) override;
    void muestraVista() override;
};

extern TForm40 *Form40;
