#include "app/main_window.h"
#include "core/qso/qso_messages.h"
#include "exchange/fields/command_fields.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

TEST(QsoMessages, EveryMessageAsTheTablesWriteIt)
{
    QStringList fila(30);
    const QMap<int, QString> cells{{1, "EA1A"},  {2, "10:07"}, {3, "2024/03/05"}, {4, "20M"},    {5, "CW"},
                                   {6, "599"},   {7, "579"},   {12, "PEPE"},      {24, "IN80"},  {25, "a@b.es"},
                                   {27, "HOLA"}, {28, "DME+"}, {29, "14.074"}};
    for (auto it = cells.begin(); it != cells.end(); ++it)
        fila[it.key()] = it.value();
    EXPECT_EQ(mensajeEditar(fila, 7),
              "<COMMAND:6>EDITAR <parameters:220><BAND:3>20M <CALL:4>EA1A <FREQ:6>14.074 <MODE:2>CW "
              "<QSO_DATE:8>20240305 <TIME_ON:4>1007 <RST_SENT:3>599 <RST_RCVD:3>579 <GRIDSQUARE:4>IN80 "
              "<OPERATOR:4>PEPE <EMAIL:6>a@b.es <COMMENT:4>HOLA <UNDIPLOM:4>DME+ <ESTE:1>7 <EOR> ");
    EXPECT_EQ(mensajeDiploma({"DME", "IOTA"}), "<COMMAND:7>DIPLOMA <parameters:26><DIPLOMAS:8>DME|IOTA <EOR> ");
    // The worked example: a delete of grid row 12.
    EXPECT_EQ(eliminarMessage(12), "<COMMAND:8>ELIMINAR <parameters:19><elimina:2>12 <EOR> ");
    // One writer: the main window's and the messages' fields are the same text.
    EXPECT_EQ(TForm1::adif("MATRI", "007"), adifField("MATRI", "007"));
    EXPECT_EQ(TForm1::adif("COMMENT", QString::fromUtf8("ñú")), QString::fromUtf8("<COMMENT:2>ñú "));
}

} // namespace
