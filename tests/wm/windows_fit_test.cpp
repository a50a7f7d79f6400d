// Every window of the program, opened as its menu item or button opens it,
// fits a 1280 x 800 screen with the window manager's frame.
#include "wm_fixture.h"

#include "app/main_window.h"
#include "printing/labels/label_queue_window.h"
#include "radio/digital/digital_window.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

struct WindowRow
{
    const char *title;
    std::function<void()> open;
};

std::function<void()> item(QAction *TForm1::*action)
{
    return [action] { choose(Form1->*action); };
}

const WindowRow kWindows[] = {
    {"Abrir Libro de Guardia", [] { click([] { return Form1->SpeedButton2; }); }},
    {"Información de la Estación", item(&TForm1::Estacion1)},
    {"Acceso a eQSL", item(&TForm1::AccesoeQSL1)},
    {"Acceso Remoto KJZ", item(&TForm1::AccesoKJZ1)},
    {"Configuración Correo", item(&TForm1::Correo1)},
    {"Transceptor", item(&TForm1::ConfigurarCAT1)},
    {"Configuración de Macros", item(&TForm1::Macros1)},
    {"Control DXCC", item(&TForm1::ControlDXCC1)},
    {"Estadísticas CB27", item(&TForm1::ControlDivisionesCB1)},
    {"Locator Calculator 1.0", item(&TForm1::LocatorCalculator1)},
    {"KJZ Desktop", item(&TForm1::Acercade1)},
    {"DX Clúster", item(&TForm1::DXSpiderCluster1)},
    {"Exportar Log", item(&TForm1::ExportarLog1)},
    {"Impimir Log", item(&TForm1::ImprimirLog1)},
    {"Configuración PrintQSL", item(&TForm1::ConfirmarPrintQSL1)},
    {"Vista Previa PrintQSL", item(&TForm1::ConfirmarPrintQSL1)},
    {"Panel de Control de Promoción de la Radio", item(&TForm1::Control1)},
    {"Pantalla de Promoción de la Radio", item(&TForm1::Pantalla1)},
    {"Cola de Impresión de Etiquetas", item(&TForm1::AbrirEtiquetado1)},
    {"Documento de etiquetas",
     [] {
         choose(Form1->AbrirEtiquetado1);
         waitForWindow(QString::fromUtf8("Cola de Impresión de Etiquetas"));
         click([] { return Form28->SpeedButton4; });
     }},
    {"Columnas visibles", item(&TForm1::VerColumnas1)},
    {"Modos digitales", [] { click([] { return Form1->SpeedButton4; }); }},
};

} // namespace

class WindowsFit : public WmFixture
{
};

TEST_F(WindowsFit, EveryWindowFitsTheScreen)
{
    openLogBook();
    cardAndQso(true);

    for (const WindowRow &row : kWindows) {
        const QString title = QString::fromUtf8(row.title);
        EXPECT_EQ(act([&] {
                      row.open();
                      expectFits(waitForWindow(title), title, XView());
                  }),
                  "")
            << row.title;
    }
}
