#include "app/main_window.h"

#include "platform/guard.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

void TForm1::connectPrinting()
{
    onEvent(ImprimirLog1, &QAction::triggered, this, [this] { ImprimirLog1Click(); });
    onEvent(EtiquetarTodo1, &QAction::triggered, this, [this] { GeneraretiquetasdeQSL1Click(); });
    onEvent(GeneraretiquetasdeQSL1, &QAction::triggered, this, [this] { GeneraretiquetasdeQSL1Click(); });
    onEvent(AbrirEtiquetado1, &QAction::triggered, this, [this] { AbrirEtiquetado1Click(); });
    onEvent(EnviaraColadeImpresin1, &QAction::triggered, this, [this] { EnviaraColadeImpresin1Click(); });

    PopupMenuEtiquetas = new QMenu(this);
    Etiquetartodoellibroactual2 = PopupMenuEtiquetas->addAction("&Etiquetar todo el libro actual");
    AbrirColadeImpresin1 = PopupMenuEtiquetas->addAction(QString::fromUtf8("&Abrir Cola de Impresión"));
    LimiparColadeImpresin1 = PopupMenuEtiquetas->addAction(QString::fromUtf8("&Limipar Cola de Impresión"));
    onEvent(Etiquetartodoellibroactual2, &QAction::triggered, this, [this] { GeneraretiquetasdeQSL1Click(); });
    onEvent(AbrirColadeImpresin1, &QAction::triggered, this, [this] { AbrirEtiquetado1Click(); });
    onEvent(LimiparColadeImpresin1, &QAction::triggered, this, [this] { LimiparColadeImpresin1Click(); });
    onEvent(SpeedButton9, &QToolButton::clicked, this, [this] { SpeedButton9Click(); });
}
