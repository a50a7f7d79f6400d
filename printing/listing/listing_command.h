#pragma once
class GridModel;
class QWidget;

// "Imprimir &Log": the listing of the log's rows, kept in lista.rtf and shown in its print window.
void imprimeLog(const GridModel &log, QWidget *parent);
