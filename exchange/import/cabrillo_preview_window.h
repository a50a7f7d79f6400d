#pragma once
#include "exchange/import/import_preview_window.h"

// "Importar desde Cabrillo": the 9 columns of each QSO line read. It stays on
// top of its importing window, which is shown modally, so it is modal too.
class TForm10 : public ImportPreviewWindow
{
    Q_OBJECT
public:
    explicit TForm10(QWidget *parent = nullptr);

    void SpeedButton1Click() override;
    void SpeedButton2Click() override;

protected:
    void FormCloseQuery() override;
    void FormClose() override {}
    void showEvent(QShowEvent *event) override;
};

extern TForm10 *Form10;
