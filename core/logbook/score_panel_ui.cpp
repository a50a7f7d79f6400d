#include "app/main_window.h"

#include "platform/fixed_label.h"
#include "platform/guard.h"
#include "platform/label_slot.h"
#include "platform/string_grid.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

void TForm1::buildScorePanel()
{
    Panel11 = new QFrame(this);
    Panel11->setObjectName("Panel11");
    auto *layout = new QHBoxLayout(Panel11);
    layout->setContentsMargins(0, 0, 0, 0);
    StringGrid2 = new TStringGrid(Panel11, 10, 3);
    StringGrid2->Model()->SetFixedRows(0);
    StringGrid2->horizontalHeader()->hide();
    StringGrid2->verticalHeader()->hide();
    StringGrid2->SetDefaultRowHeight(18);
    // Every band name, and scores of five digits, are read whole.
    const QFontMetrics fm(StringGrid2->font());
    const int ancho = qMax(fm.horizontalAdvance("1.5CM"), fm.horizontalAdvance("00000")) + 12;
    for (int c = 0; c < 10; ++c)
        StringGrid2->SetColWidths(c, ancho);
    layout->addWidget(StringGrid2, 1);
    Label67 = new QLabel("PUNTOS: 000", Panel11);
    Label67->setObjectName("Label67");
    Label67->setStyleSheet("color: olive; font-weight: bold;");
    // The score changes with every QSO: each new score repaints its label only.
    layout->addWidget(new LabelSlot(Label67));
    Panel11->setFixedHeight(3 * 18 + 6);
    // Shown with the score panel, when a contest log book is open.
    Panel11->hide();
    Label67->hide();
    Label68->hide();

    // The log book's own labels in the entry panel.
    auto *grid = qobject_cast<QGridLayout *>(Edit2->parentWidget()->layout());
    // They take the width of the boxes above them, so a long name moves nothing.
    Label40 = new TFixedLabel("--", Panel3);
    Label49 = new TFixedLabel("--", Panel3);
    Label50 = new TFixedLabel("--", Panel3);
    grid->addWidget(Label40, 4, 0, 1, 2);
    grid->addWidget(Label49, 4, 2, 1, 3);
    grid->addWidget(Label50, 4, 5, 1, 2);
}

void TForm1::connectLogBookMenu()
{
    onEvent(RecalcularPuntos1, &QAction::triggered, this, [this] { RecalcularPuntos1Click(); });
}
