#pragma once
#include "exchange/import/import_preview_window.h"

// "Importar desde ADIF": the 22 columns of each record read.
class TForm6 : public ImportPreviewWindow
{
    Q_OBJECT
public:
    explicit TForm6(QWidget *parent = nullptr);

    void SpeedButton1Click() override;
    void SpeedButton2Click() override;

protected:
    void FormCloseQuery() override;
    void FormClose() override;
};

extern TForm6 *Form6;
