#include "app/main_window.h"

#include "core/logbook/log_book_window.h"
#include "platform/memo.h"
#include "platform/string_grid.h"

void TForm1::guardaPuntuacionEnParametros()
{
    // Bands in lines 26-32, points in 34-41, multipliers in 43-50 (counted from 0).
    TMemo *memo = Form4->Memo1;
    for (int c = 1; c <= 7; ++c)
        memo->SetLine(25 + c, StringGrid2->Cells(c, 0));
    for (int c = 1; c <= 8; ++c) {
        memo->SetLine(33 + c, StringGrid2->Cells(c, 1));
        memo->SetLine(42 + c, StringGrid2->Cells(c, 2));
    }
    Form4->guardaParametros();
}
